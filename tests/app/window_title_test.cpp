// The menu's title reads on the roof and the wall alike: in the real window, under
// Xvfb, every edge of its letters is bordered by a band at least 4.5:1 against the
// letters' colour (the outline), so nowhere does the house show beside a letter at less.
// Where the house shows comes from the same frame drawn with the title's text cleared. Skips, saying so, where no X server can start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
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
bool near(Rgb a, Rgb b, int by) { return std::abs(a.r - b.r) <= by && std::abs(a.g - b.g) <= by && std::abs(a.b - b.b) <= by; }

// Relative luminance of an sRGB colour, 0..1.
double luminance(Rgb c) {
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double contrast(Rgb a, Rgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string readText(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const TextureData* shoot(const fs::path& content, const fs::path& dir, const std::string& name) {
    const fs::path shot = dir / (name + ".png");
    // A fixed step: both pictures show the same moment of the scene behind the title.
    Outcome o = runPrankhouse({"--content", content.string(), "--memory-store", "--store", "PP=1", "--fps", "60",
                               "--frames", "20", "--screenshot", shot.string()},
                              dir, XServer::get().environment());
    EXPECT_EQ(o.code, 0) << o.err;
    std::string error;
    const TextureData* p = o.code == 0 ? textureFile(shot, &error) : nullptr;
    EXPECT_TRUE(p) << error;
    return p;
}

}  // namespace

TEST(WindowTitle, TheMenuTitleStandsOutFromTheRoofAndTheWallAlongEveryEdge) {
    PH_NEED_X_SERVER();
    TempDir dir{"ph_title"};
    const fs::path plain = dir.path() / "plain";
    fs::copy(PH_CONTENT_DIR, plain, fs::copy_options::recursive);
    const fs::path gui = plain / "scenes" / "GUI.json";
    std::string text = readText(gui);
    const std::string title = "\"text\": \"PRANK HOUSE\"";
    ASSERT_NE(text.find(title), std::string::npos);
    text.replace(text.find(title), title.size(), "\"text\": \"\"");
    std::ofstream(gui, std::ios::binary) << text;

    const TextureData* with = shoot(PH_CONTENT_DIR, dir.path(), "title");
    const TextureData* without = shoot(plain, dir.path(), "plain");
    ASSERT_TRUE(with && without);
    ASSERT_EQ(with->width, 1280);
    ASSERT_EQ(without->height, 720);

    // The title's band of the 1280 x 720 picture; its letters are the fill colour.
    const Rgb fill{255, 217, 64};
    const int top = 60, bottom = 200;
    auto isFill = [&](int x, int y) { return near(at(*with, x, y), fill, 24); };
    // The letter with its anti-aliased rim: mostly the fill's yellow (red at 150 or more;
    // the outline's is about 30, the roof's, wall's and sky's 110 or less).
    auto isLetter = [&](int x, int y) {
        const Rgb c = at(*with, x, y);
        return c.r >= 150 && c.b * 2 < c.r;
    };
    // From each letter pixel beside its rim straight out (away from its letter neighbours),
    // over the six pixels past it: the reader sees the letter bordered there, so at least
    // two of them (a band, not an anti-aliased hairline) must be 4.5:1 or more against the
    // letter. Without an outline they are the wall or the sky, under 4:1 against this yellow.
    const int dirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    int letters = 0, edges = 0, weak = 0;
    double worst = 100;
    double darkestBehind = 1, lightestBehind = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 8; x < 1272; ++x) {
            if (!isFill(x, y)) continue;
            ++letters;
            double nx = 0, ny = 0;
            for (auto& d : dirs)
                if (!isLetter(x + d[0], y + d[1])) nx += d[0], ny += d[1];
            const double n = std::hypot(nx, ny);
            if (n < 1) continue;  // inside the letter, or a hairline's middle
            const int dx = int(std::lround(nx / n)), dy = int(std::lround(ny / n));
            ++edges;
            const Rgb letter = at(*with, x, y);
            int strong = 0;
            double best = 1;
            bool nextStroke = false, housePeeks = false;
            for (int k = 1; k <= 6; ++k) {
                const int bx = x + k * dx, by = y + k * dy;
                if ((nextStroke = isLetter(bx, by))) break;  // across a gap (the notch of an A): one pixel will do
                const double c = contrast(letter, at(*with, bx, by));
                best = std::max(best, c);
                strong += c >= 4.5;
                housePeeks |= c < 4.5 && near(at(*with, bx, by), at(*without, bx, by), 12);
                const double behind = luminance(at(*without, bx, by));
                darkestBehind = std::min(darkestBehind, behind);
                lightestBehind = std::max(lightestBehind, behind);
            }
            // Weak: too thin a band, with the house itself showing close to the letter.
            if (strong < (nextStroke ? 1 : 2) && housePeeks) {
                ++weak;
                worst = std::min(worst, best);
            }
        }
    ASSERT_GT(letters, 3000) << "no title in the picture";
    ASSERT_GT(edges, 1000);
    // Behind it lie both the dark roof and the lighter wall and sky.
    EXPECT_LT(darkestBehind, 0.05);
    EXPECT_GT(lightestBehind, 0.12);
    EXPECT_EQ(weak, 0) << "of " << edges << " letter edges, the house showing within six pixels at under 4.5:1"
                       << " (the weakest edge's best contrast " << worst << ":1)";
}
