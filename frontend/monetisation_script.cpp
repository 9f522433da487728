#include "frontend/monetisation_script.h"

#include "escape/game_manager.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"

ph::Ref<MonetisationScript> MonetisationScript::instancee;

void MonetisationScript::start() {
    if (instancee && instancee.get() != this) {
        world().destroy(&object());
        return;
    }
    if (!object().parent()) world().keepAcrossLoads(&object());
    instancee = this;
}

void MonetisationScript::ShowInterstitial() { log("MonetisationScript: ShowInterstitial"); }

// No video is ever ready here: the retry runs at once, as when no source has one.
void MonetisationScript::showRewarded() {
    if (GameManager::instance)
        GameManager::instance->RetryAgainAfterWatchedVideo();
    else
        log("MonetisationScript: showRewarded: GameManager.instance is missing; skipped");
}

PH_COMPONENT(MonetisationScript, PH_FIELD(instancee), PH_OP(ShowInterstitial), PH_OP(showRewarded));
