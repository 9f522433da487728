// The escape mode's menu "MM" played headless: play loads "GP" behind the loading
// overlay and asks for an interstitial at once, the links, the way there from the
// main menu and back; and the menu's content errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/frontend/ad_runs.h"

using namespace ph;
using namespace ph::test;


// Play at frame 41, after the fallback's loads have come back (or failed): the overlay
// at once, the background load done in the next frame and "GP" there at its end, and
// the interstitial asked for whether one is ready or not.
TEST(EscapeMenu, PlayShowsTheLoadingLoadsGPAFrameLaterAndAsksForAnInterstitial) {
    // Both rows run the same press and the same scene change; they differ in whether the service
    // fills the interstitial. With a fill of 0 nothing is loaded by the press, so the show adds a
    // third log line, the NOT_READY error. With a fill there are two lines, and the ad stays up
    // over "GP" until the script closes it.
    struct Case {
        const char* name;
        std::string settings;
        // Spliced in as the last steps of the script's array, so it is one or more JSON steps with
        // no comma at the end.
        std::string afterSwitch;  // steps once "GP" is there
        // The log expected from the press on, in order: the show is logged before the next load is
        // asked for.
        std::vector<std::string> lines;
    } cases[] = {
        {"none ready", R"({"ads.service.interstitial.fill": 0})", R"({"expect": "ads.showing", "equals": "none"})",
         {"Showing Ad: Interstitial_Android", "Loading Ad: Interstitial_Android",
          "Error showing Ad Unit Interstitial_Android: NOT_READY - placement Interstitial_Android is not loaded"}},
        {"one ready", "",
         R"({"expect": "ads.showing", "equals": "service.interstitial"},
            {"frames": 30},
            {"expect": "ads.showing", "equals": "service.interstitial"},
            {"expect": "scene.name", "equals": "GP"},
            {"ad": "close"},
            {"expect": "ads.showing", "equals": "none"})",
         {"Showing Ad: Interstitial_Android", "Loading Ad: Interstitial_Android"}},
    };
    for (const Case& c : cases) {
        freshAdFlags();
        // The press itself takes no frame: the overlay is checked before the next frame runs. "MM"
        // must still be the scene after one more frame and "GP" after the second.
        GameRun run({.script = R"([
            {"frames": 40},
            {"click": "Canvas/Play"},
            {"expect": "path:Canvas/Loading.active", "equals": true},
            {"expect": "scene.name", "equals": "MM"},
            {"frames": 1},
            {"expect": "scene.name", "equals": "MM"},
            {"frames": 1},
            {"expect": "scene.name", "equals": "GP"},
            )" + c.afterSwitch + R"(
        ])", .scene = "MM", .settings = c.settings});
        // ASSERT_TRUE leaves the whole test body, so a row that fails here also keeps the later
        // rows from running.
        ASSERT_TRUE(run.ok()) << c.name << ": " << run.why();
        std::vector<JsonValue> scenes = run.events("scene");
        // The first event is the load of "MM" itself, the second the change to "GP". The count
        // must hold before scenes[1] is read.
        ASSERT_EQ(scenes.size(), 2u) << c.name;
        // 40 frames before the press, one that still ends in "MM" and one that ends in "GP": 40 +
        // 1 + 1 = 42.
        EXPECT_EQ(scenes[1].find("frame")->asNumber(), 42) << c.name;
        // From the press on, before "GP" starts its own ads.
        std::vector<std::string> lines = logLines(run, 41);
        // Cuts off what is logged after the expected lines: with two expected and five logged, the
        // first two are compared. The min keeps resize from padding a short log with empty
        // strings.
        lines.resize(std::min(lines.size(), c.lines.size()));
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

// A menu in a scene without the fallback's interstitial still loads "GP"; the ad it
// cannot ask for is one line.
TEST(EscapeMenu, PlayWithoutAnInterstitialPlacementSaysSoAndLoads) {
    freshAdFlags();
    // The overlay starts inactive, so seeing it active later proves that StartGame turned it on.
    // The added scene sits beside the shipped ones, which the run needs in order to reach "GP".
    Content& content = shippedContentWith("BareMenu", R"({ "objects": [
        { "name": "EscapeMenu", "components": [ { "type": "Menu", "loading": "Loading" } ] },
        { "name": "Loading", "active": false } ] })");
    // StartGame is called directly because this scene has no canvas or button to click.
    GameRun run({.script = R"([
        {"call": "Menu.StartGame"},
        {"expect": "path:Loading.active", "equals": true},
        {"frames": 2},
        {"expect": "scene.name", "equals": "GP"}
    ])", .scene = "BareMenu", .source = &content});
    ASSERT_TRUE(run.ok()) << run.why();
    // Exactly one line: neither silence nor a repeat passes.
    EXPECT_EQ(countOf(logLines(run), "no InterstitialAdExample in this scene: no interstitial over the loading"), 1);
}

// No frame runs between the two presses, so "MM" and its button are still there when the second
// one comes, but the overlay raised by the first covers the button.
TEST(EscapeMenu, TheLoadingOverlayRefusesASecondPressOfPlay) {
    freshAdFlags();
    GameRun run({.script = R"([
        {"frames": 5},
        {"click": "Canvas/Play"},
        {"click": "Canvas/Play"}
    ])", .scene = "MM"});
    // The refused click ends the script with an error, so here a failed run is the passing result.
    EXPECT_EQ(run.result.status, RunStatus::ScriptError);
    // The message is searched for this part only. The point is the Play button's centre in the
    // "MM" layout, so moving the button changes the expected text.
    EXPECT_NE(run.result.message.find("refused: Canvas/Play is covered at its centre (960, 590) by Canvas/Loading"),
              std::string::npos)
        << run.result.message;
}

TEST(EscapeMenu, MoreAppsAndRateOpenTheDeveloperPageAndThisGamesDetailsPage) {
    freshAdFlags();
    GameRun run({.script = R"([
        {"click": "Canvas/MoreApps"},
        {"click": "Canvas/Rate"},
        {"frames": 1}
    ])", .scene = "MM", .settings = R"({"app.id": "org.example.escape", "links.storeHost": "https://store.example",
                                        "links.moreGames": "https://store.example/dev?id=Someone"})"});
    ASSERT_TRUE(run.ok()) << run.why();
    std::vector<std::string> urls;
    for (const JsonValue& e : run.events("url")) urls.push_back(e.find("url")->asString());
    // In the order of the clicks: the developer page is the moreGames setting as it stands, while
    // the details page joins storeHost, the path and app.id.
    EXPECT_EQ(urls, (std::vector<std::string>{"https://store.example/dev?id=Someone",
                                              "https://store.example/store/apps/details?id=org.example.escape"}));
}

// The main menu's escape button reaches "MM" and its back button returns; the menu
// music started once, in "GUI", and plays on throughout.
TEST(EscapeMenu, TheEscapeButtonAndBackMoveBetweenTheMainMenuAndTheEscapeMenu) {
    freshAdFlags();
    // With "PP" at 1 the privacy notice stays away and cannot cover the buttons. The way back is
    // taken twice, first by the Escape key, pressed for one frame and then released, and then by
    // the Back button.
    GameRun run({.script = R"([
        {"click": "Canvas/MainMenu/EscapeMode"},
        {"frames": 1},
        {"expect": "scene.name", "equals": "MM"},
        {"expect": "AudioSource@BackgroundMusic.playing", "equals": true},
        {"expect": "BackgroundMusic.enabled", "equals": true},
        {"frames": 1},
        {"key": "Escape"},
        {"frames": 1},
        {"key": "Escape", "held": false},
        {"expect": "scene.name", "equals": "GUI"},
        {"frames": 1},
        {"click": "Canvas/MainMenu/EscapeMode"},
        {"frames": 1},
        {"click": "Canvas/Back"},
        {"frames": 1},
        {"expect": "scene.name", "equals": "GUI"},
        {"expect": "AudioSource@BackgroundMusic.playing", "equals": true}
    ])", .store = {{"PP", 1}}});
    ASSERT_TRUE(run.ok()) << run.why();
    int musicStarts = 0, clicks = 0;
    for (const JsonValue& e : run.events("sound")) {
        musicStarts += e.find("clip")->asString() == "sounds/BackgroundMusic";
        clicks += e.find("clip")->asString() == "sounds/Click";
    }
    // "GUI" is loaded three times here, yet its music clip starts only on the first.
    EXPECT_EQ(musicStarts, 1);
    // Of the four moves, the two back to "GUI", by key and by button, add no click sound.
    EXPECT_EQ(clicks, 2);  // the escape button clicks as every menu button does, both times
    std::vector<std::string> scenes;
    for (const JsonValue& e : run.events("scene")) scenes.push_back(e.find("name")->asString());
    EXPECT_EQ(scenes, (std::vector<std::string>{"GUI", "MM", "GUI", "MM", "GUI"}));
}

TEST(EscapeMenu, ContentErrorsNameFileLineObjectAndField) {
    // The first row is a valid scene and must give no error. The one-per-scene rows cover two
    // roots, a nested object and one object holding both; the error falls on the later component
    // and names the holder of the first.
    struct Case {
        std::string objects;
        std::vector<std::string> errors;
    } cases[] = {
        {R"({ "name": "M", "components": [ { "type": "Menu", "loading": "L" } ] }, { "name": "L" })", {}},
        {R"({ "name": "M", "components": [ { "type": "Menu" } ] })",
         {"scenes/S.json:2: M: Menu.loading: is required: the overlay shown while \"GP\" loads"}},
        {R"({ "name": "A", "components": [ { "type": "InterstitialAdExample", "AdUnitId": "" } ] })",
         {"scenes/S.json:2: A: InterstitialAdExample.AdUnitId: must not be empty: the placement id at the ads service"}},
        {R"({ "name": "A", "components": [ { "type": "RewardedAdsButton", "AdUnitId": "" } ] })",
         {"scenes/S.json:2: A: RewardedAdsButton.AdUnitId: must not be empty: the placement id at the ads service"}},
        {R"({ "name": "A", "components": [ { "type": "AdsInitializer" } ] },
{ "name": "B", "components": [ { "type": "AdsInitializer" } ] })",
         {"scenes/S.json:3: B: AdsInitializer: is already on A: one per scene, or the later one takes the place of the "
          "first"}},
        {R"({ "name": "A", "components": [ { "type": "InterstitialAdExample" } ] },
{ "name": "B", "children": [ { "name": "C", "components": [ { "type": "InterstitialAdExample" } ] } ] })",
         {"scenes/S.json:3: B/C: InterstitialAdExample: is already on A: one per scene, or the later one takes the place "
          "of the first"}},
        {R"({ "name": "A", "components": [ { "type": "RewardedAdsButton" }, { "type": "RewardedAdsButton" } ] })",
         {"scenes/S.json:2: A: RewardedAdsButton: is already on A: one per scene, or the later one takes the place of "
          "the first"}},
        {R"({ "name": "A", "children": [ { "name": "B", "components": [ { "type": "MonetisationScript" } ] } ] })",
         {"scenes/S.json:2: A/B: MonetisationScript: must sit on a root object, which alone can be kept across scene "
          "loads"}},
    };
    for (const Case& c : cases) {
        // A new Content for each row keeps one row's scene out of the next. It holds no "GP", and
        // the check does not ask for it.
        Content content;
        content.addScene("S", "{ \"objects\": [\n" + c.objects + " ] }", "scenes/S.json");
        std::vector<std::string> errors;
        content.check(0, errors);
        // Compares the whole list, so an extra error or another order fails too. The row's JSON
        // serves as its label.
        EXPECT_EQ(errors, c.errors) << c.objects;
    }
}
