/*
 * Plays a component's sounds by handing them to the world's audio service. Play, play-on-enable
 * and one-shots meet in startClip, which either logs why nothing can play or calls Audio::start.
 * The component keeps no playing state of its own; isPlaying asks the service each time.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"

namespace ph {

PH_COMPONENT(AudioSource,
    PH_FIELD(clip), PH_FIELD(volume), PH_FIELD(loop), PH_FIELD(ignoreListenerVolume), PH_FIELD(playOnEnable),
    PH_OP(Play), PH_OP(Stop), PH_PROPERTY(playing));

void AudioSource::onEnable() {
    if (playOnEnable) startClip(clip.get(), 1, loop, true, "play on enable");
}

void AudioSource::onDisable() {
    // Passing false includes one-shots. The service may be absent, so it is looked up and tested
    // at each use.
    if (Audio* audio = world().service<Audio>()) audio->stop(*this, false);
}

void AudioSource::Play() { startClip(clip.get(), 1, loop, true, "Play"); }

void AudioSource::Stop() {
    if (Audio* audio = world().service<Audio>()) audio->stop(*this, false);
}

// Not marked as main, so Audio::start leaves the source's other sounds alone; the `loop` field has
// no effect here.
void AudioSource::playOneShot(AudioClipRef c, float volumeScale) { startClip(c.get(), volumeScale, false, false, "playOneShot"); }

bool AudioSource::isPlaying() const {
    Audio* audio = world().service<Audio>();
    return audio && audio->isPlaying(*this);
}

void AudioSource::startClip(const Asset* c, float scale, bool looped, bool main, const char* what) {
    // The first reason that holds is the one logged: a disabled source without a clip reports only
    // that it is disabled. Passing all three tests also means the service pointer used below is
    // not null.
    const char* why = !isActiveAndEnabled() ? "the source is disabled or its object inactive"
                      : !c                     ? "no clip"
                      : !world().service<Audio>() ? "no audio service in this program"
                                                  : nullptr;
    if (why) {
        log(object().path() + " (AudioSource) " + what + ": " + why + "; nothing plays");
        return;
    }
    Audio* audio = world().service<Audio>();
    // The result is dropped because Audio::clip logs a clip that does not decode.
    audio->start(*this, c, scale, looped, main);
}

JsonValue AudioSource::scriptValue() const { return JsonValue::string(clip.name()); }

bool AudioSource::readProperty(std::string_view name, JsonValue& out) const {
    if (name == "playing") {
        out = JsonValue::boolean(isPlaying());
        return true;
    }
    return false;
}

}  // namespace ph
