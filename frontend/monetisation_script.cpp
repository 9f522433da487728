#include "frontend/monetisation_script.h"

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

// No video is ever ready here: the retry runs at once.
void MonetisationScript::showRewarded() {
    for (ph::Component* c : world().componentsOfClass("GameManager"))
        if (const ph::OpInfo* op = c->classInfo().op("RetryAgainAfterWatchedVideo")) {
            op->call(c, nullptr);
            return;
        }
    log("MonetisationScript: showRewarded: no GameManager to retry");
}

PH_COMPONENT(MonetisationScript, PH_FIELD(instancee), PH_OP(ShowInterstitial), PH_OP(showRewarded));
