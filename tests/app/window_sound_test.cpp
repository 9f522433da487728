// What the menu and a level sound like in the real window for each combination of the
// sound and music settings, recorded with SDL's disk driver: silence where the settings
// demand it, the music's tune only with music on, the clicks and the menu's ambience only
// with sound on, and nothing clipped. The four runs play the same script side by side.
// Skips, saying so, where no X server can start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/window/x_server.h"
#include "tests/support/child_process.h"
#include "tests/support/run_prankhouse.h"
#include "tests/support/temp_dir.h"

using namespace ph::test;
namespace fs = std::filesystem;

namespace {

constexpr int kRate = 48000;  // the device's frames per s

std::vector<float> leftOf(const fs::path& file) {
    const std::string bytes = readBytes(file);
    std::vector<float> all(bytes.size() / sizeof(float));
    if (!all.empty()) std::memcpy(all.data(), bytes.data(), all.size() * sizeof(float));
    std::vector<float> left;
    for (size_t i = 0; i < all.size(); i += 2) left.push_back(all[i]);
    return left;
}

// dBFS of the RMS of [from, to) s in 20 ms windows, leaving out the windows a click
// reaches (a sample above 0.4: the music and the ambience stay under 0.3): the 90th
// percentile, so the music's notes count and the rests between them do not.
double musicLevel(const std::vector<float>& s, double from, double to) {
    std::vector<double> levels;
    // Short windows, so a click drops little of a note with it: where the clicks fall
    // against the tune depends on when the device came up, after the first frame.
    const size_t w = kRate / 50;
    for (size_t at = size_t(from * kRate); at + w <= std::min(s.size(), size_t(to * kRate)); at += w) {
        double e = 0;
        float peak = 0;
        for (size_t i = at; i < at + w; ++i) {
            e += double(s[i]) * s[i];
            peak = std::max(peak, std::fabs(s[i]));
        }
        if (peak <= 0.4f) levels.push_back(e > 0 ? 10 * std::log10(e / double(w)) : -200);
    }
    if (levels.empty()) return -200;
    std::sort(levels.begin(), levels.end());
    return levels[levels.size() * 9 / 10];
}

}  // namespace

TEST(WindowSound, EachCombinationOfTheSettingsSoundsAsItShould) {
    PH_NEED_X_SERVER();
    struct Row {
        int music, sound;
    };
    const Row rows[] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
    TempDir dir{"ph_sound"};
    std::vector<Child> runs;
    for (const Row& r : rows) {
        const fs::path d = dir.path() / ("music" + std::to_string(r.music) + "_sound" + std::to_string(r.sound));
        fs::create_directories(d);
        std::vector<std::string> env = XServer::get().environment();
        env.back() = "SDL_AUDIODRIVER=disk";
        env.push_back("SDL_DISKAUDIOFILE=" + (d / "audio.raw").string());
        runs.push_back(startChild({PH_PRANKHOUSE, "--memory-store", "--store", "PP=1", "--store",
                                   "music_on=" + std::to_string(r.music), "--store", "sound_on=" + std::to_string(r.sound),
                                   "--script", std::string(PH_TEST_DIR) + "/scripts/window/sound_settings.json"},
                                  d, env));
    }
    for (size_t k = 0; k < runs.size(); ++k) {
        const Row& r = rows[k];
        SCOPED_TRACE("music " + std::to_string(r.music) + ", sound " + std::to_string(r.sound));
        Outcome o = finishChild(runs[k]);
        ASSERT_EQ(o.code, 0) << o.err;
        const std::vector<float> s = leftOf(runs[k].dir / "audio.raw");
        ASSERT_GT(s.size(), size_t(4 * kRate)) << "less than 4 s were recorded";

        float peak = 0;
        int atFullScale = 0, flat = 0, longestFlat = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            peak = std::max(peak, std::fabs(s[i]));
            atFullScale += std::fabs(s[i]) >= 0.999f;
            flat = i > 0 && s[i] == s[i - 1] && std::fabs(s[i]) > 0.5f ? flat + 1 : 0;
            longestFlat = std::max(longestFlat, flat);
        }
        EXPECT_EQ(atFullScale, 0) << "clipped";
        EXPECT_LT(longestFlat, 2) << "flat-topped";

        if (!r.music && !r.sound) {
            EXPECT_EQ(peak, 0.0f) << "both off: silence, to the last sample";
            continue;
        }
        // The clicks (0.8 at their peak) stand far above the music (under 0.3) and the
        // ambience: with sound off there is none.
        if (r.sound) EXPECT_GT(peak, 0.5f);
        else EXPECT_LT(peak, 0.35f) << "a click or the ambience with sound off";
        EXPECT_GT(peak, 0.1f);
        // The menu's first three seconds: the tune lifts the level well above the ambience.
        // (The music alone reaches about -21 dBFS there, the ambience alone about -29.)
        const double menu = musicLevel(s, 0.3, 2.9);
        if (r.music) EXPECT_GT(menu, -24.5) << "no tune with music on";
        else EXPECT_LT(menu, -25.5) << "a tune with music off";
    }
}

// Without a sound device the window says so in one line of its own and the audio
// library prints nothing (it is not even opened); with one, it names the device once.
TEST(WindowSound, WithoutASoundDeviceTheGameSaysSoOnceAndTheAudioLibraryNothing) {
    PH_NEED_X_SERVER();
    TempDir dir{"ph_nosound"};
    std::vector<std::string> env = XServer::get().environment();
    env.back() = "SDL_AUDIODRIVER";  // no driver named: the game looks for a device itself
    Outcome o = runChild({PH_PRANKHOUSE, "--memory-store", "--frames", "5"}, dir.path(), env);
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.err.find("ALSA"), std::string::npos) << o.err;
    int lines = 0;
    for (size_t at = 0; (at = o.err.find("audio:", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, 1) << o.err;
    const bool silent = o.err.find("the game plays without sound") != std::string::npos;
    const bool device = o.err.find(" device, 48000 Hz") != std::string::npos;
    EXPECT_TRUE(silent != device) << o.err;
    EXPECT_EQ(o.err.find("audio:"), 0u) << "the game's line comes first, nothing of the library's before it:\n" << o.err;
}
