#pragma once
// The one music player. It lives on a root object named "BackgroundMusic", survives
// scene loads and ignores the listener volume (the sound setting), so sound off leaves
// the music audible. The first copy to wake is kept; a later one (the next visit to
// the menu) destroys its own object at once, before its source can start.
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace ph {
class World;
}

enum class Fade { In = 0, Out = 1 };

class BackgroundMusic : public ph::Component {
public:
    static ph::Ref<BackgroundMusic> Instance;  // the one player; absent until one wakes
    ph::Ref<ph::AudioSource> m_audioSource;    // on this object, found at wake

    // Its volume from "music_on", the listener volume from "sound_on".
    void wake() override;

    // --- operations ----------------------------------------------------------
    // A one-second fade of the music volume, only while "music_on" is 1. It starts from
    // the volume now and ends the fade still running.
    void FadeIn();
    void FadeOut();
    // The fade routine: `time` s of game time, > 0, from the volume now to 1 (In) or 0
    // (Out); only FadeIn and FadeOut start it.
    ph::Routine FadeAudio(float time, Fade fadeType);

    void checkContent(ph::ClassCheck& check) const;
};

// The audio source of the object named "BackgroundMusic", or null when there is none.
ph::AudioSource* backgroundMusicSource(ph::World& world);
