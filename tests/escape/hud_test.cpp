// The escape HUD's own operations, pressed as its controls would press them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chase/enemy_controller.h"
#include "escape/game_manager.h"
#include "escape/ui_manager.h"
#include "platform/ui/image.h"
#include "tests/escape/escape_fixture.h"

using namespace ph;
using namespace ph::test;

namespace {

// Interstitials that came on the screen in the run.
int interstitialsShown(const EscapeRun& run) {
    int n = 0;
    // Each event adds 1 when both tests hold and 0 otherwise, so other kinds of ad, and
    // interstitial events other than "shown", do not count.
    for (auto& e : run.events("ad"))
        n += e.find("kind")->asString() == "interstitial" && e.find("what")->asString() == "shown";
    return n;
}

// The frame of the last load of scene `name` (-1: none).
int64_t sceneFrame(const EscapeRun& run, const std::string& name) {
    // Overwritten at each match, so the last load wins, where `frameOf` would give the first. It
    // matters for a restart, which loads a scene of the same name as the one being played.
    int64_t frame = -1;
    for (auto& e : run.events("scene"))
        if (e.find("name")->asString() == name) frame = int64_t(e.find("frame")->asNumber());
    return frame;
}

}  // namespace

TEST(EscapeHud, PauseResumeAndTheFailPanel) {
    // The two frames before the pause matter: with these settings an interstitial can come only
    // from the second frame on. The five frames after it pass at time scale 0, and the panel and
    // scale are then undone by Resume before the level is failed.
    EscapeRun run(R"({"frames": 2}, {"call": "UIManager.Pause"}, {"expect": "time.scale", "equals": 0},
        {"expect": "path:Canvas/Pause.active", "equals": true}, {"frames": 5},
        {"call": "UIManager.Resume"}, {"expect": "time.scale", "equals": 1},
        {"expect": "path:Canvas/Pause.active", "equals": false},
        {"call": "UIManager.LevelFail"}, {"expect": "path:Canvas/PlayerControls.active", "equals": false},
        {"expect": "path:Canvas/Fail.active", "equals": true}, {"expect": "Image@Canvas/Blood.enabled", "equals": false},
        {"frames": 1})", {}, {}, kSdkInterstitial);
    ASSERT_TRUE(run.ok()) << run.why();
    // Resume and LevelFail run under the same ad settings, so an interstitial shown by either
    // would make this 2.
    EXPECT_EQ(interstitialsShown(run), 1);  // the pause's, and only that
}

// Leaving sets the time scale to 1 first; the scene follows a frame later.
TEST(EscapeHud, HomeAndRestartLoadAFrameLaterAtRunningTime) {
    struct Row {
        const char* op;
        const char* scene;
        // Whether the operation brings up an interstitial: Restart and Restart1 load the same
        // scene and differ here.
        bool ad;
    };
    // The time scale is put to 0 before each call, as a pause leaves it, so that going back to 1
    // is a change the run records.
    for (const Row& r : {Row{"Home", "MM", true}, Row{"Restart", "GP", true}, Row{"Restart1", "GP", false}}) {
        SCOPED_TRACE(r.op);
        EscapeRun run(std::string(R"({"frames": 2}, {"set": "time.scale", "value": 0}, {"call": "UIManager.)") + r.op +
                          R"("}, {"expect": "time.scale", "equals": 1}, {"expect": "path:Canvas/Loading.active", "equals": true},
            {"frames": 3})",
                      {}, {}, kSdkInterstitial);
        ASSERT_TRUE(run.ok()) << run.why();
        // The operation sets the scale in the frame it is called, so this event dates the press.
        // `frameOf` compares values by their dumped text, so the 1 must be written as the event
        // writes it.
        const int64_t pressed = frameOf(run, "timescale", "value", JsonValue::integer(1));
        EXPECT_EQ(sceneFrame(run, r.scene), pressed + 1);
        EXPECT_EQ(run.world.activeScene() ? run.world.activeScene()->name() : "", r.scene);
        EXPECT_EQ(run.world.time().scale, 1);
        EXPECT_EQ(interstitialsShown(run), r.ad ? 1 : 0);
    }
}

TEST(EscapeHud, TheStunnedTeacherPanelComes3SecondsAfterTheStun) {
    EscapeRun run(R"({"frames": 1})");
    ASSERT_TRUE(run.ok()) << run.why();
    // The routine is started on the teacher's controller and not on the HUD, after one frame of
    // play so that both instances are there.
    EnemyController::instance->startRoutine(UIManager::instance->EnemyDown());
    // 179 frames at 60 a second are about 2.98 s, just short; the 180th completes the 3 s.
    // Checking both sides pins the delay to a single frame.
    run.step(179);
    EXPECT_FALSE(run.shown("Canvas/EnemyDown"));
    run.step(1);
    EXPECT_TRUE(run.shown("Canvas/EnemyDown"));
}

TEST(EscapeHud, TheStoneIconsAreWhiteForEachStoneCarried) {
    const Colour W{1, 1, 1, 1}, G{0.5f, 0.5f, 0.5f, 1};
    struct Row {
        int stones;
        std::vector<Colour> icons;
    };
    // Icon i is white when i is below the count: with 2 stones, icons 0 and 1 are white and 2 and
    // 3 grey. The rows with -1 and 9 show that a count outside 0 to 4 gives all grey or all white.
    const Row rows[] = {{-1, {G, G, G, G}}, {0, {G, G, G, G}}, {2, {W, W, G, G}}, {4, {W, W, W, W}}, {9, {W, W, W, W}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stones);
        EscapeRun run(R"({"set": "GameManager.Stone", "value": )" + std::to_string(r.stones) +
                      R"(}, {"call": "UIManager.StoneImagesUpdate"})");
        ASSERT_TRUE(run.ok()) << run.why();
        std::vector<Colour> got;
        for (int i = 0; i < 4; ++i) got.push_back(run.on<Image>("Canvas/StoneParent/Icon" + std::to_string(i)).colour);
        EXPECT_EQ(got, r.icons);
    }
}

// A second manager or HUD in the scene destroys its own object; the first stays.
TEST(EscapeHud, ASecondManagerOrHudDestroysItsOwnObject) {
    EscapeRun counted(R"({"frames": 2})", {}, [](JsonValue& scene) {
        auto& roots = scene.find("objects")->items();
        JsonValue hud = JsonValue::object(), gm = JsonValue::object();
        hud.set("name", JsonValue::string("HUD2"));
        gm.set("name", JsonValue::string("GameManager2"));
        JsonValue hudComps = JsonValue::array(), gmComps = JsonValue::array();
        // Taken by position: the HUD is the Canvas's second component and the manager is the first
        // on its object. Reordering the fixture's components would put the wrong one on the new
        // object.
        hudComps.push(rootOf(scene, "Canvas").find("components")->items()[1]);
        gmComps.push(rootOf(scene, "GameManager").find("components")->items()[0]);
        hud.set("components", std::move(hudComps));
        gm.set("components", std::move(gmComps));
        // The twins go at the end of the file so that the originals start before them. Adding a
        // root may move the others in memory, so what `rootOf` returned is used up before this
        // point.
        roots.push_back(std::move(hud));
        roots.push_back(std::move(gm));
    });
    ASSERT_TRUE(counted.ok()) << counted.why();
    // Looking up a path that is not there throws, which is how the test sees that the object is
    // gone.
    EXPECT_THROW(counted.at("/HUD2"), std::runtime_error);
    EXPECT_THROW(counted.at("/GameManager2"), std::runtime_error);
    // Addresses are compared, so a twin that replaced the instance before destroying itself would
    // be caught.
    EXPECT_EQ(UIManager::instance.get(), &counted.on<UIManager>("/Canvas"));
    EXPECT_EQ(GameManager::instance.get(), &counted.on<GameManager>("/GameManager"));
}
