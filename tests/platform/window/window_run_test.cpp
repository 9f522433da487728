// `prankhouse` in its window, run as a child process: on every scene of the build list
// under Xvfb (the picture must not be blank), a script's failed expect, and what is
// missing or wrong before the window opens. The Xvfb cases skip, saying so, where no X
// server can start; the others need none and run everywhere.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/content/content.h"
#include "platform/ui/texture.h"
#include "tests/platform/window/x_server.h"
#include "tests/support/run_prankhouse.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using ph::test::Outcome;
using ph::test::TempDir;

const std::string kAppFixtures = std::string(PH_TEST_DIR) + "/app/fixtures";

// Unlike runPrankhouse, env has no default here, so each test has to say which display the child
// may see.
Outcome prankhouse(std::vector<std::string> args, const fs::path& dir, std::vector<std::string> env) {
    return ph::test::runPrankhouse(std::move(args), dir, env);
}

// The spread of a picture's brightness (0..255 levels, squared): 0 for one flat colour.
double brightnessVariance(const ph::TextureData& t) {
    // One pass gathers the sum and the sum of squares of the brightness. The weights add up to 1,
    // so y stays within 0..255, and alpha is ignored.
    double sum = 0, sq = 0;
    const size_t n = size_t(t.width) * size_t(t.height);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = &t.rgba[i * 4];
        const double y = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
        sum += y;
        sq += y * y;
    }
    const double mean = sum / double(n);
    // Mean of the squares less the square of the mean. Half black and half white gives 32512.5 -
    // 127.5 * 127.5 = 16256.25. A picture without pixels gives NaN, which fails the EXPECT_GT
    // below as well.
    return sq / double(n) - mean * mean;
}

// A flat or nearly flat picture (a cleared screen, a sky alone) stays under this.
constexpr double kBlankFloor = 150;

TEST(WindowRun, EverySceneOfTheBuildListOpensAndDrawsAPicture) {
    // Has to come first: the macro's GTEST_SKIP returns from the test body, and without a running
    // server environment() would hand the child an empty DISPLAY.
    PH_NEED_X_SERVER();
    std::vector<std::string> errors;
    auto content = ph::Content::open(PH_CONTENT_DIR, errors);
    ASSERT_TRUE(content && errors.empty()) << (errors.empty() ? "" : errors[0]);
    // With an empty build list the loop would check nothing and the test would still pass.
    ASSERT_GT(content->sceneCount(), 0);
    for (int i = 0; i < content->sceneCount(); ++i) {
        const std::string scene = content->sceneName(i);
        SCOPED_TRACE(scene);
        // A new folder on every turn, so a picture left by one scene can't be taken for the next
        // one's.
        TempDir dir{"ph_window"};
        const fs::path shot = dir.path() / (scene + ".png");
        Outcome o = prankhouse({"--scene", scene, "--memory-store", "--fps", "60", "--frames", "5", "--screenshot",
                                shot.string()},
                               dir.path(), ph::test::XServer::get().environment());
        // An ASSERT ends the whole test, so the scenes after a failing one are not run; the
        // EXPECTs below let the loop go on.
        ASSERT_EQ(o.code, 0) << o.err;
        std::string error;
        const ph::TextureData* pixels = ph::textureFile(shot, &error);
        ASSERT_TRUE(pixels) << error;
        // The same size as the screen Xvfb is started with.
        EXPECT_EQ(pixels->width, 1280);
        EXPECT_EQ(pixels->height, 720);
        // A variance of 150 is a standard deviation of about 12 brightness levels.
        EXPECT_GT(brightnessVariance(*pixels), kBlankFloor);
    }
}

TEST(WindowRun, AFailedExpectIsExitOneInTheWindowAsHeadless) {
    PH_NEED_X_SERVER();
    const std::vector<std::string> common{"--content", kAppFixtures + "/content", "--memory-store", "--script",
                                          kAppFixtures + "/fail_expect.json"};
    TempDir dir{"ph_window"};
    // The two runs differ only in this flag and in the display they get, so a difference in result
    // comes from the mode.
    std::vector<std::string> headless = common;
    headless.insert(headless.begin(), "--headless");
    Outcome h = prankhouse(headless, dir.path(), ph::test::kNoDisplay);
    // Both runs capture into the same folder. This one overwrites the headless run's stdout.txt
    // and stderr.txt, whose text h already holds.
    Outcome w = prankhouse(common, dir.path(), ph::test::XServer::get().environment());
    EXPECT_EQ(h.code, 1) << h.err;
    EXPECT_EQ(w.code, 1) << w.err;
    // Looked for as a part of stderr, so other lines around it don't matter, but both modes must
    // word the failure alike, with the script's file and line.
    const char* line = "fail_expect.json:3: expect time.frame: expected 2, got 3";
    EXPECT_NE(h.err.find(line), std::string::npos) << h.err;
    EXPECT_NE(w.err.find(line), std::string::npos) << w.err;
}

TEST(WindowRun, AMissingDisplayOrFontIsExitFiveWithWhatToInstall) {
    // In env a bare name removes the variable and NAME=VALUE sets it. The font case has no display
    // either, yet must still name the font, so a check that stopped at the missing display first
    // would fail it.
    struct Case {
        const char* what;
        std::vector<std::string> env;
        const char* says;
        const char* fix;
    } cases[] = {
        {"no display", ph::test::kNoDisplay, "no display to open the window on", "--headless"},
        {"no font", {"XDG_DATA_DIRS=/nonexistent/share", "DISPLAY", "WAYLAND_DISPLAY"},
         "no DejaVu Sans font for the UI (looked for /nonexistent/share/fonts/truetype/dejavu/DejaVuSans.ttf)",
         "apt install fonts-dejavu-core, or run with --headless"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir{"ph_window"};
        // No --headless here, so the run has to go for the window and meet what is missing.
        Outcome o = prankhouse({"--memory-store", "--frames", "1"}, dir.path(), c.env);
        EXPECT_EQ(o.code, 5) << o.err;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        EXPECT_NE(o.err.find(c.fix), std::string::npos) << o.err;
    }
}

TEST(WindowRun, AScreenshotThatCannotBeWrittenIsExitTwoBeforeTheWindowOpens) {
    TempDir dir{"ph_window"};
    const std::string missing = (dir.path() / "no_such_folder" / "shot.png").string();
    // Here ok.json stands where a folder would have to be, and the message expected is the one for
    // a folder that isn't there.
    const std::string underAFile = kAppFixtures + "/ok.json/shot.png";
    struct Case {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--screenshot", missing, "--frames", "3"}, "the folder " + (dir.path() / "no_such_folder").string() +
                                                          " does not exist"},
        {{"--screenshot", underAFile, "--frames", "3"}, "the folder " + kAppFixtures + "/ok.json does not exist"},
        {{"--screenshot", dir.path().string(), "--frames", "3"}, dir.path().string() + " is a folder"},
        {{"--screenshot", (dir.path() / "shot.png").string()}, "needs --frames N"},
        {{"--screenshot", (dir.path() / "shot.png").string(), "--frames", "0"}, "needs --frames N (1 or more)"},
    };
    // The cases cover a missing parent folder, a parent that is no folder, a target that is itself
    // a folder, and a frame count that is absent or 0.
    for (auto& c : cases) {
        SCOPED_TRACE(c.says);
        std::vector<std::string> args{"--memory-store"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // No display either: the options are refused before anything would need one.
        Outcome o = prankhouse(args, dir.path(), ph::test::kNoDisplay);
        // With no display, reaching the window would end in exit 5, as the test above shows; 2
        // means the options were refused first.
        EXPECT_EQ(o.code, 2) << o.err;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    }
}

}  // namespace
