// The shipped "GUI" and "GamePlay" as they are built, before their first frame: what the
// game's components count on being there, once, and in which state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/content.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "platform/ui/ui.h"
#include "tests/support/game_run.h"

using namespace ph;
using namespace ph::test;

namespace {

struct Built {
    Trace trace;
    World world;
    explicit Built(const char* scene) {
        world.setLogToStderr(false);
        world.setTrace(&trace);
        world.setStore(std::make_unique<MemoryStore>());
        installServices(world);
        world.setSceneSource(&shippedContent());
        std::vector<std::string> errors;
        EXPECT_TRUE(world.loadSceneNow(shippedContent().sceneIndex(scene), errors)) << joinedLines(errors);
    }
    // Active in itself (not asking its parents), by path; fails the test when missing.
    bool activeSelf(const std::string& path) {
        Object* o = nullptr;
        world.forEachObject([&](Object& x) { return (o = x.path() == path ? &x : nullptr) != nullptr; });
        EXPECT_NE(o, nullptr) << path;
        return o && o->activeSelf();
    }
    // The object covers the whole screen with an image that takes touches.
    bool coversTheScreen(const std::string& path) {
        Object* o = world.find(path);
        if (!o) return false;
        auto* image = o->getComponent<Image>();
        auto* rect = o->getComponent<UIRect>();
        Rect r = world.service<Ui>()->screenRect(*rect);
        return image && image->touchTarget && r.x <= 0 && r.y <= 0 && r.x + r.width >= 1920 && r.y + r.height >= 1080;
    }
    int count(const char* cls) { return int(world.componentsOfClass(cls).size()); }
};

}  // namespace

TEST(ShippedScenes, TheMenuHoldsOneOfEachControllerInItsStartingState) {
    Built gui("GUI");
    for (const char* cls : {"UI", "SoundButton", "MusicButton", "SoundManager", "MusicManager", "InitialPreferences",
                            "BackgroundMusic"})
        EXPECT_EQ(gui.count(cls), 1) << cls;

    EXPECT_TRUE(gui.activeSelf("Canvas/MainMenu"));
    EXPECT_TRUE(gui.activeSelf("Canvas/PrivacyPanel"));
    EXPECT_TRUE(gui.coversTheScreen("Canvas/PrivacyPanel"));
    for (const char* off : {"MainMenuSFX", "Canvas/ExitPanel", "Canvas/LevelSelection", "Canvas/Loading"})
        EXPECT_FALSE(gui.activeSelf(off)) << off;
    for (int k = 0; k < 15; ++k) EXPECT_TRUE(gui.activeSelf("Canvas/LevelSelection/LevelLocks/Lock" + std::to_string(k)));
    for (const char* on : {"Canvas/MainMenu/Settings/SoundButton/Button", "Canvas/MainMenu/Settings/MusicButton/Button",
                           "Canvas/MainMenu/Settings/SoundSlider", "Canvas/MainMenu/Settings/MusicSlider"})
        EXPECT_NE(gui.world.find(on), nullptr) << on;

    // The first run's keys are written before the music player reads them; the player
    // is a root named for the controls that find it, before its own source.
    Object* music = gui.world.find("BackgroundMusic");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->parent(), nullptr);
    EXPECT_EQ(music->component(0)->className(), "BackgroundMusic");
    EXPECT_EQ(music->component(1)->className(), "AudioSource");
    EXPECT_LT(gui.world.componentsOfClass("InitialPreferences")[0]->creationOrder(), music->creationOrder());
}

TEST(ShippedScenes, TheLevelFrameHoldsOneOfEachControllerInItsStartingState) {
    Built gp("GamePlay");
    for (const char* cls : {"GamePlayUI", "TimeBar", "Dialough", "RunTimeChanges", "CrosshairGUI", "LevelStartPosition",
                            "MuteBackgroundMusic", "FirstPersonController"})
        EXPECT_EQ(gp.count(cls), 1) << cls;

    EXPECT_TRUE(gp.activeSelf("Canvas/InstructionPanel"));
    EXPECT_FALSE(gp.activeSelf("Canvas/Mobile"));
    for (int k = 0; k < 15; ++k) EXPECT_FALSE(gp.activeSelf("Levels/Level" + std::to_string(k)));
    // Hail is off in the file under a parent that is on.
    EXPECT_FALSE(gp.activeSelf("Environment/Hail"));
    EXPECT_NE(gp.world.find("Environment"), nullptr);
    for (const char* cls : {"GamePlayUI", "Dialough"})
        EXPECT_TRUE(gp.world.componentsOfClass(cls)[0]->object().activeInHierarchy()) << cls;
    // The clock and the pause button come with Play, on the play screen.
    EXPECT_FALSE(gp.activeSelf("Canvas/PlayScreen"));
    EXPECT_EQ(gp.world.componentsOfClass("TimeBar")[0]->object().path(), "Canvas/PlayScreen/TimeBar");
    // The briefing, like the other panels, takes the touches (and in the window the mouse).
    EXPECT_TRUE(gp.coversTheScreen("Canvas/InstructionPanel"));
    for (const char* panel : {"PausePanel", "FailPanel", "CompletePanel"}) {
        gp.world.forEachObject([&](Object& x) {
            if (x.path() == std::string("Canvas/") + panel) x.setActive(true);
        });
        EXPECT_TRUE(gp.coversTheScreen(std::string("Canvas/") + panel)) << panel;
    }

    // The bar counts whatever the controls and the level roots do: it sits outside both.
    Object* bar = &gp.world.componentsOfClass("TimeBar")[0]->object();
    for (Object* up = bar; up; up = up->parent())
        EXPECT_TRUE(up->name() != "PlayerControls" && up->name() != "Levels") << bar->path();
    // The typing goes on after Play hides the panel: the bar's component sits outside it.
    Object* typing = &gp.world.componentsOfClass("Dialough")[0]->object();
    for (Object* up = typing; up; up = up->parent()) EXPECT_NE(up->name(), "InstructionPanel") << typing->path();
    // Pausing works while a cut-scene has the controls off.
    gp.world.forEachObject([&](Object& x) {
        if (x.path() == "Canvas/PlayScreen") x.setActive(true);
    });
    Object* pause = gp.world.find("Canvas/PlayScreen/Pause");
    ASSERT_NE(pause, nullptr);
    for (Object* up = pause; up; up = up->parent()) EXPECT_NE(up->name(), "PlayerControls");
}
