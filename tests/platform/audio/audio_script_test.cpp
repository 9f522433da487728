// Sound as a script sees it: a scene file's sources, the published listener values,
// a source's `playing`, and the trace's sound events, in a headless run.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "tests/platform/audio/audio_world.h"

using namespace ph;

namespace {

// Plays sounds through whole runs and scene loads, and judges them by what can be seen from
// outside: script expectations, trace lines, and the mixer's count of voices. The first test sets
// up its own world and content, installs the services, attaches samples to the named assets and
// only then runs a script. The second builds two scenes in code and loads one after the other.
TEST(AudioScript, AMenuSoundPlaysFromTheSceneFileAndEndsOnRealTime) {
    Trace trace;
    Content content;
    World world;
    world.setLogToStderr(false);
    world.setTrace(&trace);
    world.setSceneSource(&content);
    content.addAsset("sounds/Click", AssetKind::AudioClip);
    content.addAsset("sounds/MenuMusic", AssetKind::AudioClip);
    content.addScene("Menu", R"({ "objects": [
        { "name": "MainMenuSFX", "active": false, "components": [
            { "type": "AudioSource", "clip": "sounds/MenuMusic", "loop": true, "playOnEnable": true,
              "ignoreListenerVolume": true } ] },
        { "name": "UI", "components": [ { "type": "AudioSource", "clip": "sounds/Click" } ] } ] })");
    installServices(world);
    Audio* audio = world.service<Audio>();
    ASSERT_TRUE(audio);
    // The asset is only a name until samples are attached, which has to happen before the run
    // plays it.
    audio->addClip(content.findAsset("sounds/Click"), test::constantClip(0.5));
    audio->addClip(content.findAsset("sounds/MenuMusic"), test::constantClip(2));

    HeadlessOptions options;
    options.scriptName = "sound.json";
    // The scale is 0 before the click starts, so only real time can end it: 0.5 s is 30 frames,
    // and a start in frame 1 gives an end in frame 31.
    options.scriptText = R"([
        {"expect": "audio.volume", "equals": 1},
        {"expect": "audio.paused", "equals": false},
        {"set": "time.scale", "value": 0},
        {"call": "AudioSource@UI.Play"},
        {"set": "path:MainMenuSFX.active", "value": true},
        {"expect": "AudioSource@MainMenuSFX.playing", "equals": true},
        {"until": "AudioSource@UI.playing", "equals": false, "timeout": 1},
        {"expect": "time.frame", "equals": 31},
        {"set": "path:MainMenuSFX.active", "value": false},
        {"expect": "AudioSource@MainMenuSFX.playing", "equals": false}
    ])";
    HeadlessResult r = runHeadless(world, options);
    ASSERT_EQ(int(r.status), int(RunStatus::Ok)) << r.message;
    const std::string& t = trace.lines();
    // Game time already reads 1/60 here because the script sets the scale to 0 within frame 1,
    // after that frame's time was counted.
    EXPECT_NE(t.find("{\"frame\":1,\"time\":0.016666666666666666,\"real\":0.016666666666666666,\"event\":\"sound\",\"clip\":\"sounds/Click\","
                     "\"source\":\"UI\"}"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("\"event\":\"sound\",\"clip\":\"sounds/MenuMusic\",\"source\":\"MainMenuSFX\""), std::string::npos);
}

TEST(AudioScript, AKeptSourcePlaysOnThroughALoadWhileTheScenesOwnStop) {
    test::AudioWorld w;
    // Five seconds is far longer than the test runs, so a source that falls silent was stopped by
    // the load.
    AudioClipRef tone = w.clip("sounds/Tone", test::constantClip(5));
    AudioSource *music = nullptr, *sfx = nullptr;
    w.scenes.add("A", [&](World& world, Scene& s) {
        Object* m = world.createObject("BackgroundMusic", nullptr, &s);
        music = m->addComponent<AudioSource>();
        music->clip = tone;
        music->playOnEnable = true;
        sfx = world.createObject("SFX", nullptr, &s)->addComponent<AudioSource>();
        sfx->clip = tone;
        sfx->playOnEnable = true;
    });
    w.scenes.add("B", [](World& world, Scene& s) { world.createObject("Other", nullptr, &s); });
    ASSERT_TRUE(w.load(0));
    w.world.keepAcrossLoads(&music->object());  // as the music player does when it wakes
    ASSERT_TRUE(music->isPlaying() && sfx->isPlaying());
    // The load destroys the object, so a Ref is used: it turns false, where the raw pointer would
    // dangle.
    Ref<AudioSource> gone(sfx);
    w.world.loadScene("B");
    w.frames(1);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(music->isPlaying());
    // One voice is left, so the destroyed source's voice has gone from the mixer too.
    EXPECT_EQ(w.audio->mixer().playingCount(), 1);
}

}  // namespace
