// The Yard in the real window, under Xvfb: two fingers pinching apart bring the camera
// closer, so the clown's colours (red hair and shoes, yellow shirt) cover more of the
// picture. Skips, saying so, where no X server can start.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/texture.h"
#include "tests/platform/window/x_server.h"
#include "tests/support/lines.h"
#include "tests/support/run_prankhouse.h"
#include "tests/support/temp_dir.h"

using namespace ph;
using namespace ph::test;

namespace {

// The Yard's frame 20 after `script` (tests/scripts/window/), as the window drew it.
TextureData yardPicture(const std::string& script, const TempDir& dir) {
    const std::string png = (dir.path() / (script + ".png")).string();
    Outcome o = runPrankhouse({"--memory-store", "--scene", "Yard", "--fps", "60", "--frames", "20", "--script",
                               std::string(PH_TEST_DIR) + "/scripts/window/" + script + ".json", "--screenshot", png},
                              dir.path(), XServer::get().environment());
    EXPECT_EQ(o.code, 0) << o.err;
    TextureData picture;
    std::string error;
    EXPECT_TRUE(decodeImage(readBytes(png), picture, error)) << error;
    return picture;
}

// Warm, strongly saturated pixels: the clown's red and yellow. The lawn, the sky, the
// fence, the ramp's wood and the BACK button are all far less so.
int clownPixels(const TextureData& p) {
    int n = 0;
    for (size_t i = 0; i + 3 < p.rgba.size(); i += 4) n += int(p.rgba[i]) - int(p.rgba[i + 2]) > 150;
    return n;
}

}  // namespace

TEST(YardWindow, APinchBringsTheCameraCloserSoTheClownFillsMoreOfThePicture) {
    PH_NEED_X_SERVER();
    TempDir dir{"ph_yard_window"};
    const int still = clownPixels(yardPicture("yard_still", dir));
    const int pinched = clownPixels(yardPicture("yard_pinch", dir));
    EXPECT_GT(still, 500);  // the clown is in the picture at 6 m
    // From 6 m to 2.5 m: the clown is over twice as tall, so over four times the area.
    EXPECT_GT(pinched, 3 * still) << "still " << still << ", pinched " << pinched;
}
