#pragma once
// The audio service: the listener (its volume and the global pause), the clips, the
// mixer and where the mix goes. AudioSource components play through it:
//
//   source->Play();                       the source's own clip (looped if it says so)
//   source->playOneShot(clip);            a clip over whatever the source plays
//   world().service<Audio>()->setVolume(0);   the listener: every source but those
//                                              that ignore it
//   audio->playOneShot(clip, 0.8f, "Player");  a one-shot tied to no source
//
// No sound follows the time scale: a sound starts at the call, at scale 0 too, and
// plays on real time. Headless (and until the window opens the device) the null back
// end is used: nothing is heard, each frame moves the voices on by its unscaled time,
// and every play is recorded. Every play is traced ("sound": clip, source).
//
// Published for scripts: "audio.volume" (0..1) and "audio.paused".
#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/mixer.h"
#include "platform/audio/pcm_clip.h"
#include "platform/content/asset.h"
#include "platform/core/ref.h"
#include "platform/core/service.h"

namespace ph {

class AudioSource;
struct ClassInfo;
struct FieldInfo;
class NullAudioBackend;
class SdlAudioBackend;
class World;

class Audio : public System {
public:
    explicit Audio(World& world);
    ~Audio() override;

    // --- the listener ------------------------------------------------------
    float volume() const { return volume_; }  // 0..1
    void setVolume(float volume);             // clamped to 0..1
    bool paused() const { return mixer_.paused(); }
    // Holds every sound where it is, silent, until unpaused; sounds started meanwhile
    // wait too.
    void setPaused(bool paused);

    // --- the back end ------------------------------------------------------
    // The window's call: mix to the sound device. With no device the null back end
    // stays, the game is silent, and one log line says why; false then.
    bool openDevice();
    // The same, on a thread of its own, so the window draws its first frame meanwhile
    // (probing a device can take 100 ms). Until the device answers no sound moves on;
    // the frame after it does, it takes over, and the log line comes then.
    void openDeviceInBackground();
    // Waits for a device being opened and takes it over (the end of a run shorter than
    // the opening). Nothing when none is being opened.
    void waitForDevice();
    void useBackend(std::unique_ptr<AudioBackend> backend);  // tests: a back end of their own
    AudioBackend& backend() { return *backend_; }
    NullAudioBackend* nullBackend();  // the null back end when it is the one in use
    Mixer& mixer() { return mixer_; }

    // --- clips -------------------------------------------------------------
    // The decoded clip of an asset: read and decoded on first use (a scene's clips
    // when it loads). Null when it does not decode; that is logged once per asset.
    const PcmClip* clip(const Asset* asset);
    // Gives an asset its samples outright (tests, sounds made in code). Replacing an
    // asset's samples stops every sound.
    void addClip(const Asset* asset, PcmClip clip);

    // --- sounds of no source -------------------------------------------------
    // `clip` once, at `volume` (0..1) under the listener volume, tied to no source: it
    // plays to its end whatever becomes of the object that asked for it (a sound whose
    // source was just switched off). Traced and recorded with `sourcePath` as its
    // source. False, with one log line, when the clip does not decode or is none.
    bool playOneShot(const AudioClipRef& clip, float volume, std::string_view sourcePath);

    // --- used by AudioSource -----------------------------------------------
    // Starts `clip` on `source` (live); `main` marks the source's own clip (Play),
    // which a second Play restarts. False when there is nothing to play.
    bool start(AudioSource& source, const Asset* clip, float scale, bool loop, bool main);
    void stop(const AudioSource& source, bool mainOnly);
    bool isPlaying(const AudioSource& source) const;
    // A source's gain as the mixer gets it: volume × scale, × the listener volume
    // unless the source ignores it.
    float gainOf(const AudioSource& source, float scale) const;

    // --- hooks -------------------------------------------------------------
    void afterGui(World& world) override;  // gains follow sources; the null back end moves on
    void sceneLoaded(World& world, Scene& scene) override;  // decodes the scene's clips ahead of their first play

private:
    struct Voice {
        Ref<AudioSource> source;  // none for a detached one-shot
        Mixer::VoiceId id = 0;    // 0: free
        float scale = 1;          // a detached one-shot: its own volume
        bool main = false;
        bool detached = false;    // playOneShot(clip, volume, path): lives without a source
    };
    struct ClipEntry {
        std::unique_ptr<PcmClip> clip;  // null when it did not decode
    };
    void syncGains();
    bool adoptDevice();  // the opened device's result: the log line, and the device in use
    void preloadTree(Object& o);  // decodes the clips its components name, and its children's
    const std::vector<const FieldInfo*>& clipFields(const ClassInfo& cls);

    // A device being opened by `opener`: its result, written by that thread before
    // `opened` is set.
    struct Opening {
        std::unique_ptr<SdlAudioBackend> device;
        std::string error;
        std::atomic<bool> opened{false};
    };

    World& world_;
    Mixer mixer_;
    std::unique_ptr<AudioBackend> backend_;
    std::unique_ptr<Opening> opening_;  // null unless a device is being opened
    std::thread opener_;
    std::array<Voice, Mixer::kMaxVoices> voices_{};  // by mixer slot
    std::map<const Asset*, ClipEntry> clips_;
    std::unordered_map<const ClassInfo*, std::vector<const FieldInfo*>> clipFields_;
    float volume_ = 1;
};

}  // namespace ph
