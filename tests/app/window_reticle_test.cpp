// The reticle in the real window, under Xvfb: after Play in the shipped "GamePlay" the
// default reticle sits at the picture's centre; in the rooms fixture, aiming at a tagged
// box turns it into the use reticle; in the shipped level 1, played as its plan plays it
// to the laptop, the use reticle is whole at the centre and the hammer is held low right.
// Skips, saying so, where no X server can start.
#include <gtest/gtest.h>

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

using Rgb = PictureRgb;
Rgb at(const TextureData& t, int x, int y) { return pixelAt(t, x, y); }
bool white(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool black(Rgb c) { return c.r < 50 && c.g < 50 && c.b < 50; }


}  // namespace

TEST(WindowReticle, TheDefaultReticleAtTheCentreAndTheUseReticleOnATarget) {
    PH_NEED_X_SERVER();
    TempDir dir{"ph_reticle"};
    // The picture is 1280 x 720: the 32 x 32 reticle rectangle is centred on (640, 360).
    {
        writeBytes(dir.path() / "play.json", R"([{"click": "Canvas/InstructionPanel/Play"}])");
        const fs::path shot = dir.path() / "default.png";
        Outcome o = runPrankhouse({"--scene", "GamePlay", "--memory-store", "--store", "Level=0", "--script",
                                   (dir.path() / "play.json").string(), "--frames", "20", "--screenshot", shot.string()},
                                  dir.path(), XServer::get().environment());
        ASSERT_EQ(o.code, 0) << o.err;
        std::string error;
        const TextureData* p = textureFile(shot, &error);
        ASSERT_TRUE(p) << error;
        EXPECT_TRUE(white(at(*p, 640, 360)));  // the dot
        EXPECT_TRUE(black(at(*p, 645, 360)));  // its rim
        EXPECT_FALSE(white(at(*p, 652, 360)));
    }
    {
        // The shipped content with the rooms fixture in its build list.
        const fs::path content = dir.path() / "content";
        fs::copy(PH_CONTENT_DIR, content, fs::copy_options::recursive);
        fs::copy_file(std::string(PH_TEST_DIR) + "/prank/prank_rooms.json", content / "scenes" / "PrankRooms.json");
        writeBytes(content / "build.json", R"({ "scenes": ["GUI", "GamePlay", "showcase", "PrankRooms"] })");
        writeBytes(dir.path() / "aim.json", R"([{"click": "Canvas/InstructionPanel/Play"}, {"frames": 2}, {"aim": "tag:hammer"}])");
        const fs::path shot = dir.path() / "use.png";
        Outcome o = runPrankhouse({"--content", content.string(), "--scene", "PrankRooms", "--memory-store", "--store",
                                   "Level=1", "--script", (dir.path() / "aim.json").string(), "--frames", "20",
                                   "--screenshot", shot.string()},
                                  dir.path(), XServer::get().environment());
        ASSERT_EQ(o.code, 0) << o.err;
        std::string error;
        const TextureData* p = textureFile(shot, &error);
        ASSERT_TRUE(p) << error;
        EXPECT_TRUE(white(at(*p, 640, 360)));   // the centre dot
        EXPECT_FALSE(black(at(*p, 645, 360)));  // no default rim
        EXPECT_TRUE(white(at(*p, 652, 360)));   // the ring, the 64 x 64 image drawn into 32 x 32
    }
}

// docs/screenshots/laptop.json, the README's picture: the plan's steps up to the laptop,
// ending near frame 450 and checking there the use reticle and the hand; the picture is
// taken with the player standing there a while after.
TEST(WindowReticle, AtLevelOnesLaptopTheUseReticleIsWholeAtTheCentreAndTheHammerLowRight) {
    PH_NEED_X_SERVER();
    TempDir dir{"ph_reticle"};
    const fs::path shot = dir.path() / "laptop.png";
    Outcome o = runPrankhouse({"--scene", "GamePlay", "--memory-store", "--store", "Level=1", "--fps", "60", "--script",
                               std::string(PH_TEST_DIR) + "/../docs/screenshots/laptop.json", "--frames", "600",
                               "--screenshot", shot.string()},
                              dir.path(), XServer::get().environment());
    ASSERT_EQ(o.code, 0) << o.err;
    ASSERT_EQ(o.err.find("not run"), std::string::npos) << "the picture came before the laptop:\n" << o.err;
    std::string error;
    const TextureData* p = textureFile(shot, &error);
    ASSERT_TRUE(p) << error;
    // 1280 x 720: the 64 x 64 use reticle round (640, 360), its ring 24 px out, at its
    // own size (squeezed into 32 x 32 the ring would sit 12 px out).
    EXPECT_TRUE(white(at(*p, 640, 360)));  // the centre dot
    EXPECT_FALSE(black(at(*p, 645, 360)));  // no default rim
    for (auto [x, y] : {std::pair{664, 360}, {616, 360}, {640, 336}, {640, 384}}) EXPECT_TRUE(white(at(*p, x, y))) << x << ", " << y;
    for (auto [x, y] : {std::pair{652, 360}, {628, 360}, {640, 348}, {640, 372}}) EXPECT_FALSE(white(at(*p, x, y))) << x << ", " << y;
    // The hammer's red handle, in the lower right quarter and nowhere else.
    int red[4] = {};
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            const Rgb c = at(*p, x, y);
            if (c.r > 90 && c.r > 2 * c.g && c.r > 2 * c.b) ++red[(x >= p->width / 2) + 2 * (y >= p->height / 2)];
        }
    EXPECT_GT(red[3], 1000) << "the lower right holds " << red[3] << " red pixels";
    EXPECT_LT(red[0] + red[1] + red[2], 50) << red[0] << " " << red[1] << " " << red[2];
}
