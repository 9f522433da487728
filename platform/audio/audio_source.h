#pragma once
// A sound source on a scene object. It plays its own clip (Play, Stop, or on its own
// each time it is enabled) and one-shots of any clip from code, at its volume, times
// the listener volume unless it ignores that (the background music). Disabling it or
// switching its object off silences it; a sound plays on real time, at time scale 0
// too. Through the audio service (audio.h); without one it logs one line and is silent.
#include "platform/content/asset.h"
#include "platform/core/component.h"

namespace ph {

class AudioSource : public Component {
public:
    // --- scene-set ---------------------------------------------------------
    AudioClipRef clip;                  // what Play() plays; may be none
    float volume = 1;                   // 0..1; may change while it plays (fades)
    bool loop = false;                  // Play() repeats the clip until stopped
    bool ignoreListenerVolume = false;  // the listener volume leaves this source alone
    bool playOnEnable = false;          // Play() each time it becomes enabled on an active object

    // --- lifecycle ---------------------------------------------------------
    void onEnable() override;
    void onDisable() override;  // every sound of this source stops

    // --- operations (buttons, delayed calls) ------------------------------
    void Play();  // the clip from its start; a second Play restarts it
    void Stop();  // every sound of this source, one-shots too

    // --- from code ---------------------------------------------------------
    // `c` once, at volume × volumeScale, over whatever this source plays.
    void playOneShot(AudioClipRef c, float volumeScale = 1);
    bool isPlaying() const;  // any sound of this source

    // Scripts: "playing"; the component reads as its clip's name.
    JsonValue scriptValue() const override;
    bool readProperty(std::string_view name, JsonValue& out) const override;

private:
    void startClip(const Asset* c, float scale, bool looped, bool main, const char* what);
};

}  // namespace ph
