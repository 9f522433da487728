#include "frontend/background_music.h"

#include <algorithm>

#include "levelflow/saved_keys.h"
#include "platform/audio/audio.h"
#include "platform/content/class_check.h"
#include "platform/core/world.h"

ph::Ref<BackgroundMusic> BackgroundMusic::Instance;

ph::AudioSource* backgroundMusicSource(ph::World& world) {
    ph::Object* o = world.find("BackgroundMusic");
    return o ? o->getComponent<ph::AudioSource>() : nullptr;
}

void BackgroundMusic::wake() {
    if (Instance && Instance.get() != this) {
        world().destroyNow(&object());
        // This component's object is destroyed by now, so nothing of it may be used past this
        // point.
        return;
    }
    world().keepAcrossLoads(&object());
    Instance = this;
    m_audioSource = object().getComponent<ph::AudioSource>();
    if (m_audioSource) {
        m_audioSource->ignoreListenerVolume = true;
        // The saved whole number serves directly as the volume: 0 is silent, 1 is full.
        m_audioSource->volume = float(world().getInt(saved::music_on));
    }
    // Where the saved sound setting reaches the listener at start.
    if (auto* audio = world().service<ph::Audio>()) audio->setVolume(float(world().getInt(saved::sound_on)));
}

// A new fade takes over from the one running, from the volume it reached: a level's
// reload (the old scene's fade in, then the new scene's fade out) stays silent rather
// than jumping to full volume for the second both would fight over.
void BackgroundMusic::FadeIn() {
    if (world().getInt(saved::music_on) != 1) return;
    stopAllRoutines();
    startRoutine(FadeAudio(1.0f, Fade::In));
}

void BackgroundMusic::FadeOut() {
    if (world().getInt(saved::music_on) != 1) return;
    stopAllRoutines();
    startRoutine(FadeAudio(1.0f, Fade::Out));
}

ph::Routine BackgroundMusic::FadeAudio(float time, Fade fadeType) {
    const float step = 1 / time;
    const float from = m_audioSource ? m_audioSource->volume : (fadeType == Fade::In ? 0.0f : 1.0f);
    const float to = fadeType == Fade::In ? 1.0f : 0.0f;
    float i = 0;
    // One step a frame: the wait is as long as the frame the step just counted (none
    // at time scale 0, which holds the fade).
    do {
        i += step * this->time().delta;
        if (m_audioSource) m_audioSource->volume = from + (to - from) * std::clamp(i, 0.0f, 1.0f);
        co_await ph::waitSeconds(step * this->time().delta);
    } while (!(i > 1));
}

void BackgroundMusic::checkContent(ph::ClassCheck& check) const {
    ph::PlacedObject o = check.object();
    if (o.parent()) check.fail("must sit on a root object, which alone can be kept across scene loads");
    if (o.name() != "BackgroundMusic")
        check.fail("its object must be named \"BackgroundMusic\" (the music controls find it by that name), not \"" +
                   o.name() + "\"");
    if (o.findComponent(*ph::Registry::get().classFor(typeid(ph::AudioSource))) < 0)
        check.fail("needs an AudioSource on its object: the music it plays");
}

PH_ENUM(Fade, PH_ENUMERATOR(In), PH_ENUMERATOR(Out));
PH_COMPONENT(BackgroundMusic, PH_FIELD(Instance), PH_FIELD(m_audioSource), PH_OP(FadeIn), PH_OP(FadeOut),
             PH_CHECK(checkContent));
