// Sources and the listener on the null back end: when sounds start and stop, what the
// mix holds, and that no sound follows the time scale.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/wav.h"
#include "platform/script/expr.h"
#include "tests/platform/audio/audio_world.h"
#include "tests/support/temp_dir.h"

using namespace ph;
using ph::test::AudioWorld;
using ph::test::constantClip;

namespace {

using Plays = std::vector<std::string>;

// Plays sounds through AudioSource and the Audio service and checks them in up to three places:
// the null back end's list of plays, the samples it captured and the trace. A test registers a
// scene whose builder stores raw pointers to its sources, and uses them after load(); from there
// frames(n) moves the sounds on. An entry such as "1 sounds/Blast @Bomb" gives the frame count at
// the start, the clip and the source. Samples can be read once capture is on and a frame has run.
// Clips of one constant value make each sample a plain sum of value times gains.
TEST(AudioSource, PlayOnEnableStartsWhenSwitchedOnAndStopsWhenSwitchedOff) {
    AudioWorld w;
    AudioClipRef music = w.clip("sounds/Music", constantClip(0.5));
    AudioSource* src = nullptr;
    w.scenes.add("S", [&](World& world, Scene& s) {
        Object* o = world.createObject("MenuSFX", nullptr, &s);
        src = o->addComponent<AudioSource>();
        src->clip = music;
        src->loop = true;
        src->playOnEnable = true;
        // Switched off while the scene is built, so playOnEnable has nothing to act on until the
        // test switches the object on.
        o->setActive(false);
    });
    ASSERT_TRUE(w.load());
    Object& o = src->object();
    w.frames(1);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(w.plays(), Plays{});

    o.setActive(true);  // between frames 1 and 2
    EXPECT_TRUE(src->isPlaying());
    // The clip lasts 0.5 s, 30 frames, so 60 frames take it through twice.
    w.frames(60);  // longer than the clip: it loops
    EXPECT_TRUE(src->isPlaying());
    o.setActive(false);
    EXPECT_FALSE(src->isPlaying());
    // Disabled while the object is off, so that switching the object on next tests the source's
    // own flag alone.
    src->setEnabled(false);
    o.setActive(true);  // a disabled source stays silent
    EXPECT_FALSE(src->isPlaying());
    src->setEnabled(true);  // enabling it again plays it again
    EXPECT_TRUE(src->isPlaying());
    src->setEnabled(false);
    EXPECT_FALSE(src->isPlaying());
    // Two starts in all: one after frame 1, one after 1 + 60 = 61 frames. Neither the loop's
    // return to its beginning nor switching the object on with the source disabled adds an entry.
    EXPECT_EQ(w.plays(), (Plays{"1 sounds/Music @MenuSFX", "61 sounds/Music @MenuSFX"}));
    EXPECT_TRUE(w.null->plays()[0].loop);
    EXPECT_NE(w.trace.lines().find("\"event\":\"sound\",\"clip\":\"sounds/Music\",\"source\":\"MenuSFX\""),
              std::string::npos);
}

TEST(AudioSource, AClipThatDoesNotLoopEndsAfterItsLengthInRealTime) {
    // 0.1 s is six frames of 1/60 s whatever the time scale.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        AudioWorld w;
        // 0.1 s at 48,000 Hz is 4,800 samples, and a frame takes 800 of them.
        AudioClipRef blast = w.clip("sounds/Blast", constantClip(0.1));
        AudioSource* src = nullptr;
        w.scenes.add("S", [&](World& world, Scene& s) {
            src = world.createObject("Bomb", nullptr, &s)->addComponent<AudioSource>();
        });
        ASSERT_TRUE(w.load());
        w.frames(1);
        w.world.setTimeScale(scale);
        src->playOneShot(blast);  // as a button would, between frames
        EXPECT_EQ(w.plays(), Plays{"1 sounds/Blast @Bomb"});
        // After five frames 4,000 of the 4,800 samples are used, so the sound still has one frame
        // to go.
        w.frames(5);
        EXPECT_TRUE(src->isPlaying());
        w.frames(1);
        EXPECT_FALSE(src->isPlaying());
        EXPECT_FALSE(w.null->plays()[0].loop);
        EXPECT_TRUE(w.null->plays()[0].oneShot);
    }
}

TEST(AudioSource, PlayAndPlayOnEnableStartAtTimeScaleZero) {
    AudioWorld w;
    AudioClipRef complete = w.clip("sounds/Complete", constantClip(1));
    AudioSource *panel = nullptr, *blast = nullptr;
    w.scenes.add("S", [&](World& world, Scene& s) {
        panel = world.createObject("Panel", nullptr, &s)->addComponent<AudioSource>();
        panel->clip = complete;
        Object* b = world.createObject("BlastSFX", nullptr, &s);
        blast = b->addComponent<AudioSource>();
        blast->clip = complete;
        blast->playOnEnable = true;
        // Off at load, so that its start falls after the time scale has been set to 0.
        b->setActive(false);
    });
    ASSERT_TRUE(w.load());
    w.frames(1);
    w.world.setTimeScale(0);
    panel->Play();
    // Switching the object on starts the sound at once: no frame runs between here and the checks.
    blast->object().setActive(true);
    EXPECT_TRUE(panel->isPlaying());
    EXPECT_TRUE(blast->isPlaying());
    EXPECT_EQ(w.plays(), (Plays{"1 sounds/Complete @Panel", "1 sounds/Complete @BlastSFX"}));
}

TEST(AudioSource, PlayRestartsTheSourcesClipWhileOneShotsLayer) {
    AudioWorld w;
    // Capture has to be on before the frames whose samples are read.
    w.null->setCapture(true);
    AudioClipRef a = w.clip("sounds/A", constantClip(1, 0.2f));  // sums stay under the mixer's limiter
    AudioSource* src = nullptr;
    w.scenes.add("S", [&](World& world, Scene& s) {
        src = world.createObject("AS", nullptr, &s)->addComponent<AudioSource>();
        src->clip = a;
    });
    ASSERT_TRUE(w.load());
    src->Play();
    src->Play();  // the same voice again, not a second one
    w.frames(1);
    // Two voices would give 0.4 here.
    EXPECT_EQ(w.lastFrameLeft().front(), 0.2f);
    src->playOneShot(a);
    src->playOneShot(a, 2);  // a scale above 1 counts
    w.frames(1);
    EXPECT_FLOAT_EQ(w.lastFrameLeft().front(), 0.8f);  // 0.2 + 0.2 + 0.4
    src->Stop();  // one-shots too
    EXPECT_FALSE(src->isPlaying());
    // Stop() takes effect at once; no frame is needed to clear the three voices.
    EXPECT_EQ(w.audio->mixer().playingCount(), 0);
}

TEST(AudioSource, TheListenerVolumeLeavesASourceThatIgnoresItAlone) {
    struct Case {
        float listener;
        // For listener 0.5 that is 0.5 × 0.5 + 0.5 × 0.5 = 0.5. Values outside 0 to 1 are clamped:
        // -1 leaves the music's 0.25 alone, and 3 is heard as 1, giving 0.75.
        float heard;  // sfx (0.5 at volume 1) × listener + music (0.5 at volume 0.5)
    } cases[] = {{1, 0.75f}, {0.5f, 0.5f}, {0, 0.25f}, {-1, 0.25f}, {3, 0.75f}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.listener);
        AudioWorld w;
        w.null->setCapture(true);
        AudioClipRef tone = w.clip("sounds/Tone", constantClip(2, 0.5f));
        AudioSource *sfx = nullptr, *music = nullptr;
        w.scenes.add("S", [&](World& world, Scene& s) {
            sfx = world.createObject("SFX", nullptr, &s)->addComponent<AudioSource>();
            sfx->clip = tone;
            music = world.createObject("BackgroundMusic", nullptr, &s)->addComponent<AudioSource>();
            music->clip = tone;
            music->volume = 0.5f;
            // Takes the listener out of this source's gain; its own volume of 0.5 still counts.
            music->ignoreListenerVolume = true;
        });
        ASSERT_TRUE(w.load());
        sfx->Play();
        music->Play();
        w.frames(1);
        // The starting point, with the listener at its default of 1: 0.5 + 0.25.
        EXPECT_EQ(w.lastFrameLeft().front(), 0.75f);
        w.audio->setVolume(c.listener);  // during a frame's input, as a toggle would
        w.frames(1);
        EXPECT_EQ(w.lastFrameLeft().front(), c.heard);
        JsonValue v;
        ASSERT_TRUE(w.world.namedValues().read("audio.volume", v));
        // The named value gives the clamped volume and not the number that was set, so 3 reads
        // back as 1.
        EXPECT_EQ(float(v.asNumber()), c.listener < 0 ? 0.0f : c.listener > 1 ? 1.0f : c.listener);
    }
}

TEST(AudioSource, AVolumeChangedWhilePlayingIsHeardThatFrame) {
    AudioWorld w;
    w.null->setCapture(true);
    AudioClipRef tone = w.clip("sounds/Tone", constantClip(2, 0.5f));
    AudioSource* music = nullptr;
    w.scenes.add("S", [&](World& world, Scene& s) {
        music = world.createObject("BackgroundMusic", nullptr, &s)->addComponent<AudioSource>();
        music->clip = tone;
    });
    ASSERT_TRUE(w.load());
    music->Play();
    for (float v : {0.8f, 0.4f, 0.0f}) {
        music->volume = v;  // a fade writes the field each frame
        w.frames(1);
        // The last sample of the frame must already have the new volume in full: 0.5 × 0.8 = 0.4
        // in the first round.
        EXPECT_EQ(w.lastFrameLeft().back(), 0.5f * v);
    }
    EXPECT_TRUE(music->isPlaying());  // silent, not stopped
}

TEST(AudioSource, TheGlobalPauseHoldsEverySoundWhereItIs) {
    AudioWorld w;
    w.null->setCapture(true);
    AudioClipRef tone = w.clip("sounds/Tone", constantClip(0.1, 0.4f));  // two stay under the limiter
    AudioSource* src = nullptr;
    w.scenes.add("S", [&](World& world, Scene& s) { src = world.createObject("AS", nullptr, &s)->addComponent<AudioSource>(); });
    ASSERT_TRUE(w.load());
    src->playOneShot(tone);
    // Three of the clip's six frames are used, which leaves three for after the pause.
    w.frames(3);
    w.audio->setPaused(true);
    src->playOneShot(tone);  // waits too
    // Five times the clip's length: if the pause let voices move on, both would have ended.
    w.frames(30);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(w.lastFrameLeft().front(), 0.0f);
    JsonValue v;
    ASSERT_TRUE(w.world.namedValues().read("audio.paused", v));
    EXPECT_EQ(v, JsonValue::boolean(true));
    // From here the first sound has frames 4 to 6 left and the second all six. They overlap for
    // three frames at 0.4 + 0.4, then the second plays alone for its frames 4 to 6.
    w.audio->setPaused(false);
    w.frames(1);
    EXPECT_EQ(w.lastFrameLeft().front(), 0.8f);  // both at once: the first's 4th frame
    w.frames(2);
    EXPECT_EQ(w.lastFrameLeft().back(), 0.8f);  // the first's 6th and last
    w.frames(1);
    EXPECT_EQ(w.lastFrameLeft().front(), 0.4f);
    w.frames(1);
    // The second sound has played five of its six frames.
    EXPECT_TRUE(src->isPlaying());
    w.frames(1);  // the second's 6th
    EXPECT_FALSE(src->isPlaying());
}

TEST(AudioSource, ASourceThatCannotPlaySaysWhyAndStaysSilent) {
    AudioWorld w;
    AudioClipRef tone = w.clip("sounds/Tone", constantClip(0.1));
    AudioSource *off = nullptr, *empty = nullptr;
    w.scenes.add("S", [&](World& world, Scene& s) {
        Object* o = world.createObject("Off", nullptr, &s);
        off = o->addComponent<AudioSource>();
        off->clip = tone;
        o->setActive(false);
        // Enabled and active but without a clip, so the missing clip is the one reason left for it
        // to refuse.
        empty = world.createObject("Empty", nullptr, &s)->addComponent<AudioSource>();
    });
    ASSERT_TRUE(w.load());
    off->Play();
    off->playOneShot(tone);
    empty->Play();
    // A refused call never reaches the back end, so its list stays empty.
    EXPECT_EQ(w.plays(), Plays{});
    const std::string& t = w.trace.lines();
    // The line names the object, the component and the call, followed by the reason.
    EXPECT_NE(t.find("Off (AudioSource) Play: the source is disabled or its object inactive; nothing plays"), std::string::npos) << t;
    EXPECT_NE(t.find("Empty (AudioSource) Play: no clip; nothing plays"), std::string::npos) << t;
}

// A one-shot of no source: it plays on when the object that asked for it is switched
// off (the player's cry), under the listener volume, traced with the path it was given.
TEST(AudioOneShot, PlaysOnWithoutItsSourceUnderTheListenerVolume) {
    AudioWorld w;
    w.null->setCapture(true);
    AudioClipRef cry = w.clip("sounds/Cry", constantClip(0.1, 0.5f));
    AudioSource* src = nullptr;
    w.scenes.add("S", [&](World& world, Scene& s) { src = world.createObject("Player", nullptr, &s)->addComponent<AudioSource>(); });
    ASSERT_TRUE(w.load());
    w.frames(1);
    // A source on this object would now refuse to play, so the sound is asked of the audio
    // service, which gets "Player" as a name and not as an object.
    src->object().setActive(false);
    w.audio->setVolume(0.5f);
    EXPECT_TRUE(w.audio->playOneShot(cry, 0.8f, "Player"));
    EXPECT_EQ(w.plays(), Plays{"1 sounds/Cry @Player"});
    // The back end is given the product of both volumes: 0.5 × 0.8 = 0.4.
    EXPECT_FLOAT_EQ(w.null->plays()[0].gain, 0.4f);
    EXPECT_TRUE(w.null->plays()[0].oneShot);
    w.frames(1);
    // Clip value times the one-shot's scale times the listener volume: 0.2.
    EXPECT_FLOAT_EQ(w.lastFrameLeft().front(), 0.5f * 0.8f * 0.5f);
    w.audio->setVolume(1);  // the listener turned up while it plays
    w.frames(1);
    EXPECT_FLOAT_EQ(w.lastFrameLeft().front(), 0.5f * 0.8f);
    // With the two frames already run this makes six, the clip's whole length; the next one must
    // be silent.
    w.frames(4);  // 0.1 s: six frames, then silence
    w.frames(1);
    EXPECT_EQ(w.lastFrameLeft().front(), 0.0f);
    EXPECT_NE(w.trace.lines().find("\"event\":\"sound\",\"clip\":\"sounds/Cry\",\"source\":\"Player\""), std::string::npos);

    // Nothing to play: a line, no sound.
    EXPECT_FALSE(w.audio->playOneShot(AudioClipRef(), 1, "Player"));
    // Still just the cry: the call without a clip added no entry.
    EXPECT_EQ(w.plays().size(), 1u);
    EXPECT_NE(w.trace.lines().find("Player (Audio) playOneShot: no clip; nothing plays"), std::string::npos);
}

TEST(AudioSource, ScriptsReadPlayingAndTheClip) {
    AudioWorld w;
    AudioClipRef tone = w.clip("sounds/Tone", constantClip(0.1));
    AudioSource* src = nullptr;
    w.scenes.add("S", [&](World& world, Scene& s) {
        src = world.createObject("AS", nullptr, &s)->addComponent<AudioSource>();
        src->clip = tone;
    });
    ASSERT_TRUE(w.load());
    JsonValue v;
    ASSERT_TRUE(src->readProperty("playing", v));
    EXPECT_EQ(v, JsonValue::boolean(false));
    src->Play();
    // The property follows the source directly; no frame has run since Play().
    ASSERT_TRUE(src->readProperty("playing", v));
    EXPECT_EQ(v, JsonValue::boolean(true));
    // A misspelt name is reported by the result, so a script's typing error can be told from a
    // value of false.
    EXPECT_FALSE(src->readProperty("plaiyng", v));
    // As a script value the source stands for the name of its clip.
    EXPECT_EQ(src->scriptValue(), JsonValue::string("sounds/Tone"));
}

TEST(AudioClips, ComeFromWavFilesAndABrokenOneIsLoggedOnce) {
    ph::test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "assets" / "sounds");
    std::filesystem::create_directories(dir.path() / "scenes");
    std::ofstream(dir.path() / "build.json") << R"({ "scenes": ["A"] })";
    std::ofstream(dir.path() / "scenes/A.json") << R"({ "objects": [] })";
    // The file keeps the clip's own rate of 22,050 Hz, unlike the other clips here. Each stream is
    // a temporary and closes with its statement, so the files are complete before the content is
    // opened.
    std::ofstream(dir.path() / "assets/sounds/Good.wav", std::ios::binary) << encodeWav16(constantClip(0.05, 0.5f, 22050));
    // It starts like a WAV file but has no format chunk, which is the reason both messages below
    // must give.
    std::ofstream(dir.path() / "assets/sounds/Bad.wav", std::ios::binary) << "RIFF....WAVEjunk";
    std::vector<std::string> errors;
    auto content = Content::open(dir.path(), errors);  // what check and the start of a run see
    // One error, for Bad.wav; the content is still returned and Good.wav can be used.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/assets/sounds/Bad.wav: does not decode as an audio clip: it has no format chunk"),
              std::string::npos)
        << errors[0];

    // Declared after content, so it is destroyed first: the audio service is handed pointers to
    // assets that content owns.
    AudioWorld w;
    const PcmClip* good = w.audio->clip(content->findAsset("sounds/Good"));
    ASSERT_TRUE(good);
    EXPECT_EQ(good->rate, 22050);
    // 0.05 × 22,050 = 1,102.5, which constantClip rounds up to 1,103.
    EXPECT_EQ(good->frames(), 1103u);
    // Writing scales by 32767 and reading divides by 32768: 16383.5 rounds to 16384, which reads
    // back as exactly 0.5.
    EXPECT_EQ(good->samples[7], 16384.0f / 32768);  // 0.5 × 32767, rounded
    EXPECT_EQ(w.audio->clip(content->findAsset("sounds/Bad")), nullptr);
    // Asked again on purpose: the second failure must not write a second line.
    EXPECT_EQ(w.audio->clip(content->findAsset("sounds/Bad")), nullptr);
    const std::string& t = w.trace.lines();
    const std::string line = "/assets/sounds/Bad.wav: sounds/Bad does not play: it has no format chunk";
    EXPECT_NE(t.find(line), std::string::npos) << t;
    // The first and the last match are the same, so the line occurs once. This needs the check
    // above, since two failed searches would be equal too.
    EXPECT_EQ(t.find(line), t.rfind(line));
}

}  // namespace
