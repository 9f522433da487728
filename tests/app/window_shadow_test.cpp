// The sun's shadow in the real window, under Xvfb, and `--no-shadows` turning it off: a
// box hung over a lit floor darkens a patch of the floor under it, and with the option
// the floor reads alike all the way down the picture. Skips, saying so, where no X
// server can start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ui/texture.h"
#include "tests/platform/window/x_server.h"
#include "tests/support/picture_pixels.h"
#include "tests/support/run_prankhouse.h"
#include "tests/support/temp_dir.h"

using namespace ph;
using namespace ph::test;
namespace fs = std::filesystem;

namespace {

// The eye 1.6 m up looking along +z over a white floor; a box 2.4 m up, 6 m ahead,
// above the eye's level, so the lower half of the picture is floor alone; the sun nearly
// overhead drops the box's shadow on the floor a little beyond it.
const char* kScene = R"({ "objects": [
  { "name": "Eye", "tag": "MainCamera", "position": [0, 1.6, 0], "components": [ { "type": "Camera", "near": 0.1 } ] },
  { "name": "Sun", "rotation": [80, 0, 0], "components": [
      { "type": "Light", "colour": [1, 1, 1], "ambient": [0.25, 0.25, 0.25] } ] },
  { "name": "Floor", "position": [0, -0.05, 10], "components": [ { "type": "Mesh", "size": [30, 0.1, 30] } ] },
  { "name": "Box", "position": [0, 2.4, 6], "components": [ { "type": "Mesh", "size": [1, 0.2, 1] } ] } ] })";

// The darkest and the brightest of the floor down the picture's middle column.
struct Range {
    int darkest = 255 * 3, brightest = 0;
};
Range floorColumn(const TextureData& p) {
    Range r;
    for (int y = p.height * 3 / 5; y < p.height; ++y) {  // rows from the top: the floor short of its far edge
        const PictureRgb c = pixelAt(p, p.width / 2, y);
        r.darkest = std::min(r.darkest, c.r + c.g + c.b);
        r.brightest = std::max(r.brightest, c.r + c.g + c.b);
    }
    return r;
}

}  // namespace

TEST(WindowShadow, ABoxDarkensTheFloorUnderItUnlessShadowsAreOff) {
    PH_NEED_X_SERVER();
    TempDir dir{"ph_shadow"};
    const fs::path content = dir.path() / "content";
    writeBytes(content / "build.json", R"({ "scenes": ["Shadow"] })");
    writeBytes(content / "scenes" / "Shadow.json", kScene);
    Range with, without;
    for (const bool off : {false, true}) {
        const fs::path shot = dir.path() / (off ? "off.png" : "on.png");
        std::vector<std::string> args{"--content", content.string(), "--memory-store", "--frames", "3",
                                      "--screenshot", shot.string()};
        if (off) args.push_back("--no-shadows");
        Outcome o = runPrankhouse(args, dir.path(), XServer::get().environment());
        ASSERT_EQ(o.code, 0) << o.err;
        std::string error;
        const TextureData* p = textureFile(shot, &error);
        ASSERT_TRUE(p) << error;
        (off ? without : with) = floorColumn(*p);
    }
    EXPECT_GT(with.brightest, 600);                 // the floor in the sun
    EXPECT_LT(with.darkest, with.brightest / 2);    // and the patch in the box's shadow
    EXPECT_LT(without.brightest - without.darkest, 12);
    EXPECT_NEAR(without.brightest, with.brightest, 12);
}
