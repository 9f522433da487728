// The shipped sounds are the generator's: made again here, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "platform/audio/wav.h"
#include "tests/support/temp_dir.h"
#include "tools/sound_generator/recipes.h"
#include "tools/sound_generator/synth.h"

namespace {

namespace fs = std::filesystem;
const fs::path kSounds = fs::path(PH_CONTENT_DIR) / "assets" / "sounds";

TEST(SoundGenerator, MakesTheShippedSoundsAgainByteForByte) {
    std::set<std::string> made;
    for (const soundgen::Recipe& r : soundgen::recipes()) {
        SCOPED_TRACE(r.name);
        fs::path file = kSounds / (std::string(r.name) + ".wav");
        // Stops at the first recipe without a file, since there is nothing to compare it with.
        ASSERT_TRUE(fs::exists(file)) << "run build/tools/make_sounds";
        const std::string shipped = ph::test::readBytes(file);
        const std::string again = ph::encodeWav16(r.make());
        EXPECT_EQ(again.size(), shipped.size());
        // Compared inside EXPECT_TRUE, so a mismatch prints this message and not the bytes of both
        // files.
        EXPECT_TRUE(again == shipped) << file << " differs from its recipe: run build/tools/make_sounds";
        made.insert(std::string(r.name) + ".wav");
    }
    std::set<std::string> present;
    for (auto& e : fs::directory_iterator(kSounds)) present.insert(e.path().filename().string());
    // The loop has shown that each recipe has its file; equal sets also rule out a file that no
    // recipe makes.
    EXPECT_EQ(present, made) << "every file under content/assets/sounds comes from a recipe";
}

TEST(SoundGenerator, TheGamesSoundsAreThereAndSoundLikeSomething) {
    const char* names[] = {"Door", "PopUp",  "Pickup", "Smash", "Cry",       "Complete",       "Fail",
                           "Click", "Attack", "Blast",  "Bell",  "Locked", "MenuAmbience", "BackgroundMusic"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ph::PcmClip clip;
        std::string error;
        ASSERT_TRUE(ph::decodeWav(ph::test::readBytes(kSounds / (std::string(name) + ".wav")), clip, error)) << error;
        EXPECT_EQ(clip.rate, soundgen::kRate);
        EXPECT_EQ(clip.channels, 1);
        double peak = 0, energy = 0;
        for (float s : clip.samples) {
            peak = std::fmax(peak, std::fabs(s));
            energy += double(s) * s;
        }
        EXPECT_GT(peak, 0.15);  // made to a loudness, not silent and not clipped
        EXPECT_LE(peak, 0.91);
        EXPECT_GT(std::sqrt(energy / double(clip.samples.size())), 0.02);  // the quiet ambience too
        EXPECT_EQ(clip.samples.front(), 0.0f);  // no click at the start
    }
}

// The sounds are levelled against each other by the RMS of their loudest 50 ms: every
// one-shot within a dB of -14 dBFS, the level's end stings at -16 (no louder than a
// click, so a click over the music is not drowned by them), the loops well under.
TEST(SoundGenerator, TheSoundsAreLevelledAgainstEachOther) {
    struct Row {
        const char* name;
        double dbfs;  // loudest 50 ms, RMS
    };
    const Row rows[] = {{"Click", -14},    {"Door", -14},    {"PopUp", -14},    {"Pickup", -14},
                        {"Smash", -14},    {"Cry", -14},     {"Attack", -14},   {"Blast", -14},
                        {"Bell", -14},     {"Locked", -14},  {"Complete", -16}, {"Fail", -16},
                        {"BackgroundMusic", -19}, {"MenuAmbience", -24}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ph::PcmClip clip;
        std::string error;
        ASSERT_TRUE(ph::decodeWav(ph::test::readBytes(kSounds / (std::string(r.name) + ".wav")), clip, error)) << error;
        const size_t window = std::min(clip.samples.size(), size_t(clip.rate / 20));
        double best = 0;
        for (size_t at = 0; at + window <= clip.samples.size(); at += window / 8) {
            double energy = 0;
            for (size_t i = at; i < at + window; ++i) energy += double(clip.samples[i]) * clip.samples[i];
            best = std::max(best, energy / double(window));
        }
        EXPECT_NEAR(10 * std::log10(best), r.dbfs, 1.0);
    }
}

TEST(SoundGenerator, ItsOwnMathMatchesTheLibrarys) {
    // sine takes whole turns, not radians, so this range covers six periods, negative ones
    // included. expNeg(v) is e to the -v and is checked only for v from 0 to about 12.
    for (double x = -3; x < 3; x += 0.0137) {
        EXPECT_NEAR(soundgen::sine(x), std::sin(6.283185307179586 * x), 1e-9) << x;
        if (x >= 0) {
            EXPECT_NEAR(soundgen::expNeg(4 * x), std::exp(-4 * x), 1e-12) << x;
        }
    }
    // pitch counts semitones from A at 440 Hz: 440 * 2^(3/12) is 523.2511, and 24 down is two
    // octaves, 440 / 4 = 110.
    EXPECT_NEAR(soundgen::pitch(3), 523.2511, 1e-3);   // C5
    EXPECT_NEAR(soundgen::pitch(-24), 110.0, 1e-9);    // A2
}

}  // namespace
