#include "frontend/menu.h"

#include "frontend/interstitial_ad_example.h"
#include "frontend/links.h"
#include "platform/app/application.h"
#include "platform/content/class_check.h"
#include "platform/core/world.h"

void Menu::wake() {
    if (MoreGamesLink.empty()) MoreGamesLink = frontend::moreGamesLink.in(world());
}

void Menu::StartGame() {
    loading->setActive(true);
    startRoutine(Wait());
    if (InterstitialAdExample::instance)
        InterstitialAdExample::instance->ShowAd();
    else
        log("no InterstitialAdExample in this scene: no interstitial over the loading");
}

ph::Routine Menu::Wait() {
    const std::shared_ptr<ph::AsyncLoad> load = world().loadSceneAsync("GP");
    // A load that cannot finish (no "GP" in the build list, or a later request of
    // its frame won) ends the wait too.
    while (!load->done && !load->superseded && load->sceneIndex >= 0) co_await ph::nextFrame();
}

// The opener takes http: and https: links only; any other is refused with a log line.
void Menu::MoreApps() { world().openUrl(MoreGamesLink); }

void Menu::RateUS() {
    world().openUrl(frontend::storeHost.in(world()) + "/store/apps/details?id=" + ph::applicationId(world()));
}

void Menu::checkContent(ph::ClassCheck& check) const {
    if (!check.target("loading")) check.fail("loading", "is required: the overlay shown while \"GP\" loads");
}

PH_COMPONENT(Menu, PH_FIELD(loading), PH_FIELD(MoreGamesLink), PH_OP(StartGame), PH_OP(MoreApps), PH_OP(RateUS),
             PH_CHECK(checkContent));
