// The SDL back end mixes the shipped sounds to a device: SDL's "disk" driver writes
// what the device would have played to a file, which must be the mixer's own output.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/audio/sdl_audio_backend.h"
#include "tests/platform/audio/audio_world.h"
#include "tests/support/temp_dir.h"

using namespace ph;

namespace {

namespace fs = std::filesystem;

std::vector<float> floatsOf(const std::string& bytes) {
    std::vector<float> out(bytes.size() / sizeof(float));
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));  // none yet: no copy
    return out;
}

size_t firstSound(const std::vector<float>& s) {
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] != 0) return i & ~size_t(1);  // the frame's left sample
    return s.size();
}

TEST(SdlAudio, MixesTheShippedSoundsToTheDevice) {
    ph::test::TempDir dir;
    const fs::path out = dir.path() / "device.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "1", 1);  // ms between buffers: faster than real time

    std::vector<std::string> errors;
    auto content = Content::open(PH_CONTENT_DIR, errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    const Asset* pickup = content->findAsset("sounds/Pickup");
    const Asset* click = content->findAsset("sounds/Click");
    ASSERT_TRUE(pickup && click);

    ph::test::AudioWorld w;
    ASSERT_TRUE(w.audio->openDevice()) << w.trace.lines();
    EXPECT_STREQ(w.audio->backend().name(), "sdl");
    EXPECT_NE(w.trace.lines().find("audio: disk device, 48000 Hz"), std::string::npos) << w.trace.lines();
    AudioSource* src = nullptr;
    w.scenes.add("S", [&](World& world, Scene& s) {
        src = world.createObject("AS", nullptr, &s)->addComponent<AudioSource>();
        src->volume = 0.8f;
    });
    ASSERT_TRUE(w.load());

    // Both start in the same pull of the device: held by the pause until both are in.
    w.audio->setPaused(true);
    src->playOneShot(AudioClipRef(pickup));
    src->playOneShot(AudioClipRef(click), 0.5f);
    w.audio->setPaused(false);

    const size_t frames = size_t(w.audio->clip(pickup)->seconds() * Mixer::kDefaultRate) + 64;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::vector<float> heard;
    // Wait for the whole mix after its first sound: on a busy machine the device may write
    // a long stretch of silence before the pause lifts, so the file's size alone says nothing.
    for (;;) {
        std::error_code ec;
        auto size = fs::file_size(out, ec);
        if (!ec && size >= (frames + 8 * 1024) * 2 * sizeof(float)) {
            std::vector<float> sofar = floatsOf(ph::test::readBytes(out));
            size_t first = firstSound(sofar);
            if (first < sofar.size() && sofar.size() - first >= (frames + 8 * 1024) * 2) break;
        }
        ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "the disk device wrote " << size << " bytes";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // waiting on the device thread, not timing it
    }
    EXPECT_FALSE(src->isPlaying());  // the device's own clock moved the voices on
    w.audio->useBackend(nullptr);    // closes the device, which closes its file
    heard = floatsOf(ph::test::readBytes(out));

    // The same two voices through a mixer of our own.
    Mixer m;
    m.start(*w.audio->clip(pickup), 0.8f, false);
    m.start(*w.audio->clip(click), 0.4f, false);
    std::vector<float> expected(2 * frames);
    m.render(expected.data(), frames);

    size_t k = firstSound(heard), j = firstSound(expected);
    ASSERT_LT(j, expected.size());
    ASSERT_LE(k + expected.size() - j, heard.size()) << "nothing or too little was played";
    std::vector<float> got(heard.begin() + ptrdiff_t(k), heard.begin() + ptrdiff_t(k + expected.size() - j));
    std::vector<float> want(expected.begin() + ptrdiff_t(j), expected.end());
    EXPECT_TRUE(got == want) << "the device played something else than the mix";
    float loudest = 0;
    for (float s : got) loudest = std::max(loudest, std::fabs(s));
    EXPECT_GT(loudest, 0.3f);  // the pick-up at 0.8: heard, not a trace
}

// The window opens the device on a thread of its own after its first frame: a sound
// started before the device answers waits, and is heard whole from its start.
TEST(SdlAudio, ASoundStartedWhileTheDeviceOpensIsHeardWhole) {
    ph::test::TempDir dir;
    const fs::path out = dir.path() / "device.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "1", 1);

    ph::test::AudioWorld w;
    AudioSource* src = nullptr;
    w.scenes.add("S", [&](World& world, Scene& s) {
        src = world.createObject("AS", nullptr, &s)->addComponent<AudioSource>();
    });
    ASSERT_TRUE(w.load());
    const AudioClipRef tone = w.clip("sounds/Tone", ph::test::constantClip(0.25, 0.5f));  // 12,000 frames
    w.audio->openDeviceInBackground();
    src->playOneShot(tone);
    w.frames(30);  // 0.5 s of frames: twice the tone, had they moved it on
    w.audio->waitForDevice();
    ASSERT_STREQ(w.audio->backend().name(), "sdl") << w.trace.lines();
    EXPECT_NE(w.trace.lines().find("audio: disk device, 48000 Hz"), std::string::npos) << w.trace.lines();

    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::vector<float> heard;
    size_t atTone = 0;
    for (;;) {
        heard = floatsOf(ph::test::readBytes(out));
        atTone = 0;
        for (size_t i = 0; i < heard.size(); i += 2) atTone += heard[i] == 0.5f;
        if (atTone >= 12000 || !src->isPlaying()) break;
        ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "the disk device wrote " << heard.size() << " samples";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // waiting on the device thread, not timing it
    }
    w.audio->useBackend(nullptr);
    heard = floatsOf(ph::test::readBytes(out));
    atTone = 0;
    for (size_t i = 0; i < heard.size(); i += 2) atTone += heard[i] == 0.5f;
    EXPECT_EQ(atTone, 12000u) << "the tone was not heard whole";
}

TEST(SdlAudio, NoDeviceLeavesTheGameSilentWithOneLogLine) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ph::test::AudioWorld w;
    EXPECT_FALSE(w.audio->openDevice());
    EXPECT_STREQ(w.audio->backend().name(), "null");
    EXPECT_NE(w.trace.lines().find("the game plays without sound"), std::string::npos) << w.trace.lines();
}

}  // namespace
