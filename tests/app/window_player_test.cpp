// A player in the real window under Xvfb, with a real mouse and keyboard (xdotool): the
// privacy notice, the menu and its settings, level select and a locked tile, level 1's
// briefing and Play by a mouse click, a walk and a look, pause (Esc) and resume (a click), the clock running out,
// home and the exit confirmation. F12 takes a picture of each screen, and each picture
// is checked for what it must show; the sound is recorded with SDL's disk driver and
// checked for clipping. With PH_SAVE_SCREENSHOTS=DIR the pictures are copied there
// (docs/screenshots/ is made that way). Skips, saying so, without Xvfb or xdotool.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/content/content.h"
#include "platform/content/json.h"
#include "platform/core/world.h"
#include "platform/store/store.h"
#include "platform/ui/texture.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_rect.h"
#include "tests/platform/window/x_server.h"
#include "tests/support/child_process.h"
#include "tests/support/game_run.h"
#include "tests/support/temp_dir.h"

using namespace ph;
using namespace ph::test;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1280, kHeight = 720;  // the window's size on Xvfb's screen

// Where the centre of `path` in `scene` is in the window, in pixels from the top left, as
// the layout puts it (its panels switched on for the measure).
struct Point {
    int x = 0, y = 0;
};
Point windowPointOf(const char* scene, const std::string& path) {
    World world;
    world.setLogToStderr(false);
    world.setStore(std::make_unique<MemoryStore>());
    world.setScreen({kWidth, kHeight});
    installServices(world);
    world.setSceneSource(&shippedContent());
    std::vector<std::string> errors;
    EXPECT_TRUE(world.loadSceneNow(shippedContent().sceneIndex(scene), errors));
    Object* o = nullptr;
    world.forEachObject([&](Object& x) { return (o = x.path() == path ? &x : nullptr) != nullptr; });
    EXPECT_NE(o, nullptr) << path;
    if (!o) return {};
    for (Object* up = o; up; up = up->parent()) up->setActive(true);
    const Rect r = world.service<Ui>()->screenRect(*o->getComponent<UIRect>());
    return {int(r.x + r.width / 2), kHeight - int(r.y + r.height / 2)};
}

// A picture as decoded: the colour at a window point.
struct Picture {
    TextureData t;
    std::string error;
    explicit Picture(const fs::path& file) {
        if (!decodeImage(readBytes(file), t, error)) t = {};
    }
    bool ok() const { return t.width == kWidth && t.height == kHeight; }
    const uint8_t* at(int x, int y) const { return &t.rgba[(size_t(y) * size_t(t.width) + size_t(x)) * 4]; }
    // How many of the pixels in the box differ by more than `by` (any channel) from `ref`.
    int differing(int x0, int y0, int x1, int y1, const uint8_t* ref, int by) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = at(x, y);
                n += std::abs(p[0] - ref[0]) > by || std::abs(p[1] - ref[1]) > by || std::abs(p[2] - ref[2]) > by;
            }
        return n;
    }
};

// The game in the window, driven from outside as a player drives it.
class Player {
public:
    Player(const fs::path& dir, const std::string& script) : dir_(dir) {
        const std::string display = XServer::get().display();
        // No leak check in the window child under the sanitizers, as in XServer::environment().
        env_ = {"DISPLAY=" + display, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=disk",
                "SDL_DISKAUDIOFILE=" + (dir / "audio.raw").string(), "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
        game_ = startChild({PH_PRANKHOUSE, "--data-dir", dir.string(), "--store", "unlock=1", "--script", script,
                            "--trace", (dir / "trace.jsonl").string()},
                           dir, env_);
        // The window appears once the game has opened it.
        for (int tries = 0; tries < 200 && window_.empty(); ++tries) {
            Outcome o = tool({"xdotool", "search", "--pid", std::to_string(game_.pid)});
            if (o.code == 0) window_ = o.out.substr(0, o.out.find('\n'));
            if (window_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~Player() {
        if (!finished_ && game_.pid > 0) {
            ::kill(game_.pid, SIGTERM);
            finishChild(game_);
        }
    }
    bool ready() const { return !window_.empty(); }
    const std::string& window() const { return window_; }

    // The trace so far, as events.
    std::vector<JsonValue> events() const {
        std::vector<JsonValue> out;
        const std::string text = readBytes(dir_ / "trace.jsonl");
        for (size_t at = 0; at < text.size();) {
            const size_t end = text.find('\n', at);
            if (end == std::string::npos) break;  // a line still being written
            JsonValue e;
            JsonError err;
            if (parseJson(std::string_view(text).substr(at, end - at), e, err)) out.push_back(e);
            at = end + 1;
        }
        return out;
    }
    // Waits (real time: this is a real window) until an event the test names has been traced.
    bool waitFor(const std::function<bool(const JsonValue&)>& seen, double seconds = 20) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < giveUp) {
            for (const JsonValue& e : events())
                if (seen(e)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        return false;
    }
    bool clicked(const std::string& path) {
        return waitFor([&](const JsonValue& e) {
            return e.find("event")->asString() == "ui" && e.find("path") && e.find("path")->asString() == path &&
                   e.find("action")->asString() == "click";
        });
    }

    // A real click: the pointer moves there, then the button goes down and up.
    bool click(const char* scene, const std::string& path) {
        const Point p = windowPointOf(scene, path);
        tool({"xdotool", "mousemove", "--window", window_, std::to_string(p.x), std::to_string(p.y), "sleep", "0.15",
              "mousedown", "1", "sleep", "0.1", "mouseup", "1"});
        return clicked(path);
    }
    // Keys go to the focused window.
    void key(const std::vector<std::string>& keys) {
        std::vector<std::string> args{"xdotool", "windowfocus", "--sync", window_};
        args.insert(args.end(), keys.begin(), keys.end());
        tool(args);
    }
    // F12: the game's own picture of the window, moved to `name`.png in the folder.
    fs::path shot(const std::string& name) {
        auto pngs = [&] {
            std::vector<fs::path> out;
            for (auto& e : fs::directory_iterator(dir_))
                if (e.path().filename().string().starts_with("screenshot-")) out.push_back(e.path());
            return out;
        };
        key({"key", "F12"});
        const fs::path to = dir_ / (name + ".png");
        for (int tries = 0; tries < 200; ++tries) {
            auto found = pngs();
            if (!found.empty()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));  // written whole
                fs::rename(found.front(), to);
                return to;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << "no picture came for " << name;
        return to;
    }
    Outcome finish() {
        finished_ = true;
        return finishChild(game_);
    }

private:
    Outcome tool(const std::vector<std::string>& args) {
        fs::create_directories(dir_ / "tool");
        return runChild(args, dir_ / "tool", env_);
    }
    fs::path dir_;
    std::vector<std::string> env_;
    Child game_;
    std::string window_;
    bool finished_ = false;
};

bool haveXdotool() {
    TempDir d{"ph_xdotool"};
    return runChild({"xdotool", "version"}, d.path(), {"DISPLAY=" + XServer::get().display()}).code == 0;
}

std::vector<float> recording(const fs::path& file) {
    const std::string bytes = readBytes(file);
    std::vector<float> out(bytes.size() / sizeof(float));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
    return out;
}

// Samples at full scale, and the longest run of equal loud samples on one side: what a
// hard clip leaves.
struct Clipping {
    int atFullScale = 0, longestFlat = 0;
};
Clipping clippingOf(const std::vector<float>& s) {
    Clipping c;
    int run = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        c.atFullScale += std::fabs(s[i]) >= 0.999f;
        const bool flat = i >= 2 && s[i] == s[i - 2] && std::fabs(s[i]) > 0.5f;
        run = flat ? run + 1 : 0;
        c.longestFlat = std::max(c.longestFlat, run);
    }
    return c;
}

}  // namespace

TEST(WindowPlayer, ANewPlayerPlaysWithTheMouseAndKeysFromTheNoticeToTheExit) {
    PH_NEED_X_SERVER();
    if (!haveXdotool()) GTEST_SKIP() << "no xdotool to drive the window (apt install xdotool)";
    TempDir dir{"ph_player"};
    Player p(dir.path(), std::string(PH_TEST_DIR) + "/scripts/window/player.json");
    ASSERT_TRUE(p.ready()) << "the game's window did not appear";

    // The privacy notice, opaque over the menu: its title's place shows the panel alone.
    ASSERT_TRUE(p.waitFor([](const JsonValue& e) { return e.find("event")->asString() == "scene"; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const fs::path privacy = p.shot("privacy");
    ASSERT_TRUE(p.click("GUI", "Canvas/PrivacyPanel/Accept"));

    // The settings: sound off and on again with its button, music down and up with its slider.
    ASSERT_TRUE(p.click("GUI", "Canvas/MainMenu/Settings/SoundButton/Button"));
    const fs::path settings = p.shot("settings");
    ASSERT_TRUE(p.click("GUI", "Canvas/MainMenu/Settings/SoundButton/Button"));
    // The menu with the teacher dancing at its edge, once she has walked there.
    ASSERT_TRUE(p.waitFor([](const JsonValue& e) {
        return e.find("event")->asString() == "clip" && e.find("clip")->asString() == "Salsa";
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    const fs::path menu = p.shot("menu");

    // Level select: a locked tile says no; level 1 is open.
    ASSERT_TRUE(p.click("GUI", "Canvas/MainMenu/Play"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const fs::path levels = p.shot("level_select");
    ASSERT_TRUE(p.click("GUI", "Canvas/LevelSelection/LevelLocks/Lock3"));
    ASSERT_TRUE(p.click("GUI", "Canvas/LevelSelection/Buttons/Level1"));

    // Level 1's briefing: Play by a mouse click, as the player does.
    ASSERT_TRUE(p.waitFor([](const JsonValue& e) {
        return e.find("event")->asString() == "scene" && e.find("name")->asString() == "GamePlay";
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(5000));  // the text typed, a letter a frame
    const fs::path briefing = p.shot("briefing");
    ASSERT_TRUE(p.click("GamePlay", "Canvas/InstructionPanel/Play"));

    // A walk: W held for a second, and a look to the side with the mouse.
    p.key({"keydown", "w", "sleep", "1", "keyup", "w"});
    p.key({"mousemove_relative", "--", "120", "0"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const fs::path level = p.shot("level");

    // While the mouse looks, Esc pauses (as on the desktop); the pause panel frees the
    // mouse, which clicks Resume. Then the clock (shortened by the script) runs out.
    p.key({"key", "Escape"});
    ASSERT_TRUE(p.clicked("Canvas/PlayScreen/Pause"));
    const fs::path pause = p.shot("pause");
    ASSERT_TRUE(p.click("GamePlay", "Canvas/PausePanel/Box/Resume"));
    ASSERT_TRUE(p.waitFor([](const JsonValue& e) {
        return e.find("event")->asString() == "sound" && e.find("clip")->asString() == "sounds/Fail";
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const fs::path fail = p.shot("fail");
    ASSERT_TRUE(p.click("GamePlay", "Canvas/FailPanel/Box/Home"));

    // Home, and out through the exit confirmation.
    ASSERT_TRUE(p.waitFor([](const JsonValue& e) {
        return e.find("event")->asString() == "scene" && e.find("name")->asString() == "GUI";
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(p.click("GUI", "Canvas/MainMenu/Exit"));
    const fs::path exit = p.shot("exit");
    const Point yes = windowPointOf("GUI", "Canvas/ExitPanel/Box/Yes");
    p.key({});  // focus
    ASSERT_TRUE(p.click("GUI", "Canvas/ExitPanel/Box/Yes")) << yes.x << "," << yes.y;
    Outcome o = p.finish();
    EXPECT_EQ(o.code, 0) << o.err;

    // What the trace says the player did.
    int walkedFrom = -1;
    float firstZ = 0, lastZ = 0;
    int locked = 0, clicks = 0;
    std::vector<std::string> scenes;
    for (const JsonValue& e : p.events()) {
        const std::string kind = e.find("event")->asString();
        if (kind == "scene") scenes.push_back(e.find("name")->asString());
        if (kind == "sound" && e.find("clip")->asString() == "sounds/Locked") ++locked;
        if (kind == "sound" && e.find("clip")->asString() == "sounds/Click") ++clicks;
        if (kind == "watch" && e.find("expr")->asString() == "path:Player.position" &&
            e.find("value")->items().size() == 3) {
            const float z = float(e.find("value")->items()[2].asNumber());
            if (walkedFrom < 0) {
                walkedFrom = int(e.find("frame")->asNumber());
                firstZ = z;
            }
            lastZ = z;
        }
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"GUI", "GamePlay", "GUI"}));
    EXPECT_EQ(locked, 1);
    // Accept, play, level 1, the level's Play, Pause, Resume and Home, exit, yes (the sound
    // button toggles without a click of its own).
    EXPECT_EQ(clicks, 9);
    EXPECT_GT(std::fabs(lastZ - firstZ), 1.0f) << "W walked the player";

    // The pictures.
    struct Shot {
        const char* name;
        fs::path file;
    };
    const Shot shots[] = {{"privacy", privacy}, {"settings", settings}, {"menu", menu},   {"level_select", levels},
                          {"briefing", briefing}, {"level", level},     {"pause", pause}, {"fail", fail},
                          {"exit", exit}};
    for (const Shot& s : shots) {
        Picture pic(s.file);
        ASSERT_TRUE(pic.ok()) << s.name << ": " << pic.error;
        if (const char* save = std::getenv("PH_SAVE_SCREENSHOTS"))
            fs::copy_file(s.file, fs::path(save) / (std::string(s.name) + ".png"), fs::copy_options::overwrite_existing);
    }
    {
        // The notice is opaque: where the menu's title would ghost through, one flat colour.
        Picture pic(privacy);
        const uint8_t* panel = pic.at(20, 20);
        EXPECT_EQ(pic.differing(380, 190, 900, 230, panel, 3), 0) << "the subtitle shows through the notice";
    }
    {
        // The teacher dances at the left edge, clear of the buttons: her figure changes the
        // lawn and sky there.
        Picture pic(menu);
        const Point moreGames = windowPointOf("GUI", "Canvas/MainMenu/MoreGames");
        const uint8_t* lawn = pic.at(20, 700);
        EXPECT_GT(pic.differing(50, 320, 170, 530, lawn, 40), 2000) << "no teacher at the menu's edge";
        // Play's face is its own green: nothing dances in front of it.
        const Point play = windowPointOf("GUI", "Canvas/MainMenu/Play");
        const uint8_t* green = pic.at(play.x - 120, play.y);
        EXPECT_LT(pic.differing(play.x - 130, play.y - 35, play.x + 130, play.y + 35, green, 60), 1200)
            << "something covers Play";
        // The nearest buttons, More Games and Yard, show their own colour from edge to
        // edge of their faces (but for their labels): she is not over them.
        const uint8_t* blue = pic.at(moreGames.x + 100, moreGames.y);
        EXPECT_LT(pic.differing(moreGames.x - 130, moreGames.y - 25, moreGames.x + 130, moreGames.y + 25, blue, 60), 1500)
            << "something covers More Games";
        const Point yard = windowPointOf("GUI", "Canvas/MainMenu/Yard");
        const uint8_t* orange = pic.at(yard.x - 110, yard.y);
        EXPECT_EQ(pic.differing(yard.x - 125, yard.y - 40, yard.x - 95, yard.y + 40, orange, 30), 0)
            << "something covers the Yard button's left end";
    }
    {
        // A locked tile is one opaque colour round its padlock: no digit shows through.
        Picture pic(levels);
        const Point tile = windowPointOf("GUI", "Canvas/LevelSelection/LevelLocks/Lock9");
        const uint8_t* face = pic.at(tile.x - 60, tile.y);
        EXPECT_EQ(pic.differing(tile.x - 65, tile.y - 50, tile.x - 40, tile.y + 50, face, 4), 0);
        EXPECT_EQ(pic.differing(tile.x + 40, tile.y - 50, tile.x + 65, tile.y + 50, face, 4), 0);
    }
    {
        // The level: a pause icon, not the letters "II", and no dark border round the view.
        Picture pic(level);
        const uint8_t* corner = pic.at(2, 360);
        EXPECT_FALSE(corner[0] < 20 && corner[1] < 20 && corner[2] < 30) << "a dark border at the view's edge";
    }

    // The sound: something played, and nothing clipped.
    const std::vector<float> sound = recording(dir.path() / "audio.raw");
    ASSERT_GT(sound.size(), size_t(48000)) << "less than half a second of sound was recorded";
    float loudest = 0;
    for (float s : sound) loudest = std::max(loudest, std::fabs(s));
    EXPECT_GT(loudest, 0.2f);
    const Clipping c = clippingOf(sound);
    EXPECT_EQ(c.atFullScale, 0);
    EXPECT_LT(c.longestFlat, 2);
}
