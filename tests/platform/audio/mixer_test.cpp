// The mixer alone: gains, loops, resampling, the limiter, pause and voices giving way.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/mixer.h"

namespace {

// Drives a Mixer whose output rate is 8 Hz, so one frame of an 8 Hz clip is one output frame and
// the expected samples can be worked out by hand. ramp gives frame i the value i/8 on every
// channel, so a sample tells which frame was heard; leftOf renders and hands back one side. A
// render moves unpaused voices on, so the order of calls within a test is part of what it expects.
ph::PcmClip ramp(int frames, int rate, int channels = 1) {
    ph::PcmClip c;
    c.rate = rate;
    c.channels = channels;
    for (int i = 0; i < frames * channels; ++i) c.samples.push_back(float(i / channels) / 8);
    return c;
}

std::vector<float> leftOf(ph::Mixer& m, size_t frames) {
    std::vector<float> out(2 * frames), left;
    m.render(out.data(), frames);
    for (size_t i = 0; i < frames; ++i) {
        EXPECT_EQ(out[2 * i], out[2 * i + 1]) << "mono plays to both sides";
        left.push_back(out[2 * i]);
    }
    return left;
}

TEST(Mixer, PlaysClipsAtTheirGainAndEndsThem) {
    ph::Mixer m(8);
    ph::PcmClip clip = ramp(4, 8);
    auto a = m.start(clip, 1, false);
    auto b = m.start(clip, 0.5f, false);
    EXPECT_NE(a, b);
    // The voices add up: frame 1 is 0.125 + 0.5 * 0.125 = 0.1875. After the fourth frame both are
    // over.
    EXPECT_EQ(leftOf(m, 6), (std::vector<float>{0, 0.1875f, 0.375f, 0.5625f, 0, 0}));
    EXPECT_FALSE(m.isPlaying(a));
    EXPECT_FALSE(m.isPlaying(b));
    m.setGain(a, 1);  // an ended voice's id is harmless
    m.stop(b);
}

TEST(Mixer, LoopsResamplesAndClamps) {
    ph::Mixer m(8);
    ph::PcmClip clip = ramp(4, 8);
    auto id = m.start(clip, 1, true);
    EXPECT_EQ(leftOf(m, 9), (std::vector<float>{0, 0.125f, 0.25f, 0.375f, 0, 0.125f, 0.25f, 0.375f, 0}));
    EXPECT_TRUE(m.isPlaying(id));
    m.stop(id);

    ph::PcmClip slow = ramp(4, 4);  // half the output rate: every other frame is between two
    m.start(slow, 1, false);
    EXPECT_EQ(leftOf(m, 9), (std::vector<float>{0, 0.0625f, 0.125f, 0.1875f, 0.25f, 0.3125f, 0.375f, 0.375f, 0}));

    ph::PcmClip loud = ramp(4, 8);
    for (float& s : loud.samples) s = 0.75f;
    m.start(loud, 1, false);
    m.start(loud, 1, false);
    const float limited = leftOf(m, 1)[0];  // 1.5 in: the limiter brings it under full scale
    EXPECT_GT(limited, 0.85f);
    EXPECT_LT(limited, 1.0f);

    ph::PcmClip stereo = ramp(2, 8, 2);
    stereo.samples = {0.5f, -0.25f, 0.25f, -0.5f};
    ph::Mixer fresh(8);  // the limiter above is still letting go of that loud frame
    fresh.start(stereo, 1, false);
    std::vector<float> out(4);
    fresh.render(out.data(), 2);
    EXPECT_EQ(out, (std::vector<float>{0.5f, -0.25f, 0.25f, -0.5f}));
}

// A second of a full-scale sine, mono, at `freq` Hz.
ph::PcmClip sine(int rate, double freq, float amp = 1) {
    ph::PcmClip c;
    c.rate = rate;
    c.channels = 1;
    for (int i = 0; i < rate; ++i) c.samples.push_back(amp * float(std::sin(6.283185307179586 * freq * i / rate)));
    return c;
}

// Eight loud voices sum to about six times full scale: what comes out stays inside
// -1..1, never sits flat on a ceiling as a hard clip would, and keeps the tune's shape
// (its sign); a sum at a normal level passes untouched.
TEST(Mixer, TheLimiterKeepsALoudSumInsideFullScaleWithoutFlatTops) {
    const int rate = 48000;
    std::vector<ph::PcmClip> clips;
    for (int k = 0; k < 8; ++k) clips.push_back(sine(rate, 220 + 55 * k));
    ph::Mixer m(rate);
    for (const auto& c : clips) m.start(c, 1, true);
    std::vector<float> out(2 * size_t(rate));
    m.render(out.data(), size_t(rate));
    float loudest = 0;
    int flatRun = 0, longestFlat = 0, signFlips = 0;
    for (size_t i = 0; i < out.size(); i += 2) {
        loudest = std::max(loudest, std::fabs(out[i]));
        const bool flat = i >= 2 && out[i] == out[i - 2] && std::fabs(out[i]) > 0.5f;
        flatRun = flat ? flatRun + 1 : 0;
        longestFlat = std::max(longestFlat, flatRun);
        signFlips += i >= 2 && (out[i] < 0) != (out[i - 2] < 0);
    }
    EXPECT_LT(loudest, 1.0f);
    EXPECT_GT(loudest, 0.8f);  // limited, not silenced
    EXPECT_LT(longestFlat, 2);  // no three equal loud samples in a row
    EXPECT_GT(signFlips, 400);  // still a sound in the hundreds of Hz

    // A quiet sum: the same samples as the clips' own, exactly.
    ph::PcmClip quiet = sine(rate, 440, 0.4f);
    ph::Mixer q(rate);
    q.start(quiet, 1, false);
    q.start(quiet, 1, false);
    std::vector<float> sum(2 * 4800);
    q.render(sum.data(), 4800);
    for (size_t i = 0; i < 4800; ++i) ASSERT_EQ(sum[2 * i], quiet.samples[i] + quiet.samples[i]) << i;
}

TEST(Mixer, PauseHoldsEveryVoiceAndSkipMovesThemOn) {
    ph::Mixer m(8);
    ph::PcmClip clip = ramp(4, 8);
    auto id = m.start(clip, 1, false);
    m.setPaused(true);
    EXPECT_EQ(leftOf(m, 2), (std::vector<float>{0, 0}));
    m.skip(100);
    EXPECT_TRUE(m.isPlaying(id));
    m.setPaused(false);
    m.skip(2);
    // Two frames were skipped, so frame 2 is next: 2/8 = 0.25.
    EXPECT_EQ(leftOf(m, 3), (std::vector<float>{0.25f, 0.375f, 0}));
    EXPECT_FALSE(m.isPlaying(id));
}

TEST(Mixer, TheOldestVoiceGivesWayWhenEverySlotIsBusy) {
    ph::Mixer m(8);
    ph::PcmClip clip = ramp(4, 8);
    std::vector<ph::Mixer::VoiceId> ids;
    for (int i = 0; i < ph::Mixer::kMaxVoices; ++i) ids.push_back(m.start(clip, 0, true));
    auto extra = m.start(clip, 0, true);
    EXPECT_FALSE(m.isPlaying(ids[0]));
    EXPECT_TRUE(m.isPlaying(ids[1]));
    EXPECT_TRUE(m.isPlaying(extra));
    // The slot is reused while the old id reads as ended, so an id must hold more than its slot.
    EXPECT_EQ(ph::Mixer::slotOf(extra), ph::Mixer::slotOf(ids[0]));
    EXPECT_EQ(m.playingCount(), ph::Mixer::kMaxVoices);

    ph::PcmClip empty;
    empty.rate = 8;
    empty.channels = 1;
    EXPECT_FALSE(m.isPlaying(m.start(empty, 1, true)));  // nothing to hear: done at once
}

}  // namespace
