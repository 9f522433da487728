// The reticle in the real window, under Xvfb: after Play in the shipped "GamePlay" the
// default reticle sits at the picture's centre; in the rooms fixture, aiming at a tagged
// box turns it into the use reticle. Skips, saying so, where no X server can start.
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

void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

}  // namespace

TEST(WindowReticle, TheDefaultReticleAtTheCentreAndTheUseReticleOnATarget) {
    PH_NEED_X_SERVER();
    TempDir dir{"ph_reticle"};
    // The picture is 1280 x 720: the 32 x 32 reticle rectangle is centred on (640, 360).
    {
        write(dir.path() / "play.json", R"([{"click": "Canvas/InstructionPanel/Play"}])");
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
        write(content / "build.json", R"({ "scenes": ["GUI", "GamePlay", "showcase", "PrankRooms"] })");
        write(dir.path() / "aim.json", R"([{"click": "Canvas/InstructionPanel/Play"}, {"frames": 2}, {"aim": "tag:hammer"}])");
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
