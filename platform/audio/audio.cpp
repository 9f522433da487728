/*
 * Plays decoded clips through one Mixer and decides which back end carries the mix. A play looks
 * up the asset's samples in a cache, starts a mixer voice under the back end's lock, files a
 * record at that voice's slot, then reports the sound to the back end and the trace. Once a frame
 * afterGui takes over a device that has finished opening, refreshes gains, drops records of ended
 * voices and lets the back end move on. The mixer keeps bare pointers to the cached samples, so
 * voices must stop before their samples are replaced or destroyed.
 */
#include "platform/audio/audio.h"

#include <cstring>

#include "platform/audio/audio_source.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/audio/sdl_audio_backend.h"
#include "platform/audio/wav.h"
#include "platform/content/asset_check.h"
#include "platform/content/files.h"
#include "platform/content/scene_check.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"

namespace ph {

PH_SERVICE(Audio, Audio);

namespace {

// Every sound file of the content decodes, or `prankhouse check` says why.
void checkSoundFile(const Asset& asset, const AssetResolver&, std::vector<std::string>& errors) {
    // The extension is compared in lower case, so "Click.WAV" counts as a WAV file.
    std::string lower = asset.path;
    for (char& c : lower) c = char(std::tolower((unsigned char)c));
    std::string bytes, error;
    if (!lower.ends_with(".wav")) error = "the game plays WAV files only; convert it to 16-bit PCM WAV";
    else if (!readFile(asset.path, bytes)) {
        errors.push_back(asset.file + ": the file cannot be read");
        return;
    } else {
        PcmClip clip;
        if (decodeWav(bytes, clip, error)) return;
    }
    errors.push_back(asset.file + ": does not decode as " + withArticle(assetKindName(asset.kind)) + ": " + error);
}
const AssetCheckRegistration soundCheck = registerAssetFileCheck(AssetKind::AudioClip, &checkSoundFile);

float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

bool isClipField(const FieldInfo& f) {
    const TypeDesc* t = f.type;
    if (!t) return false;
    if (t->kind == Kind::AssetRef) return t->assetKind == AssetKind::AudioClip;
    return t->kind == Kind::Array && t->element && t->element->kind == Kind::AssetRef &&
           t->element->assetKind == AssetKind::AudioClip;
}

// Every audio clip the fields `fields` of `c` name, arrays of them included.
template <class F>
void forEachClip(Component& c, const std::vector<const FieldInfo*>& fields, F&& fn) {
    for (const FieldInfo* f : fields) {
        const TypeDesc* t = f->type;
        // Static fields are addressed without an object. The list comes from clipFields, so a
        // field that is not a single reference is an array of clip references.
        void* at = f->addr(f->isStatic ? nullptr : static_cast<void*>(&c));
        if (t->kind == Kind::AssetRef) {
            fn(t->getAsset(at));
        } else {
            for (size_t i = 0, n = t->arraySize(at); i < n; ++i) fn(t->element->getAsset(t->arrayAt(at, i)));
        }
    }
}

}  // namespace

// The clip fields of each class met, found once: most classes have none, and some have
// hundreds of fields.
const std::vector<const FieldInfo*>& Audio::clipFields(const ClassInfo& cls) {
    // The entry is made even when the class has no clip fields, so an empty list also counts as
    // found and the class is not scanned again. References to unordered_map values survive a
    // rehash, so the returned list stays valid as more classes are added.
    auto [it, fresh] = clipFields_.try_emplace(&cls);
    if (fresh)
        for (const FieldInfo& f : cls.fields)
            if (isClipField(f)) it->second.push_back(&f);
    return it->second;
}

// Walks the object and all its descendants, calling clip() for its effect on the cache. A clip
// that does not decode is therefore logged when the scene loads and not at its first play.
void Audio::preloadTree(Object& o) {
    for (int i = 0; i < o.componentCount(); ++i) {
        Component& c = *o.component(i);
        forEachClip(c, clipFields(c.classInfo()), [&](const Asset* a) {
            if (a) clip(a);
        });
    }
    for (int i = 0; i < o.childCount(); ++i) preloadTree(*o.child(i));
}

Audio::Audio(World& world) : world_(world), backend_(std::make_unique<NullAudioBackend>()) {
    // Published now: scripts are checked against the world before the first scene loads.
    world_.namedValues().publish("audio.volume", [this] { return JsonValue::number(volume_, JsonValue::Precision::Float); });
    world_.namedValues().publish("audio.paused", [this] { return JsonValue::boolean(paused()); });
}

Audio::~Audio() {
    if (opener_.joinable()) opener_.join();  // its device, if any, goes with opening_ unused
    // The published functions capture this object, so they are withdrawn before its members go.
    world_.namedValues().withdraw("audio.volume");
    world_.namedValues().withdraw("audio.paused");
    {
        BackendLock lock(*backend_);
        mixer_.stopAll();
    }
    backend_.reset();  // a device thread stops before the mixer and clips go
}

void Audio::setVolume(float volume) {
    // Voices already playing take the new volume now instead of at the end of the frame.
    volume_ = clamp01(volume);
    syncGains();
}

void Audio::setPaused(bool paused) {
    BackendLock lock(*backend_);
    mixer_.setPaused(paused);
}

bool Audio::openDevice() {
    // If a device is already being opened this call does nothing, and the wait below joins that
    // attempt. The back end's name then tells whether the device took over.
    openDeviceInBackground();
    waitForDevice();
    return std::strcmp(backend_->name(), "sdl") == 0;
}

void Audio::openDeviceInBackground() {
    // A non-null opening_ marks an attempt in progress. adoptDevice clears it, so a later call may
    // try again.
    if (opening_) return;
    opening_ = std::make_unique<Opening>();
    // Voices are held while the device opens, so sounds started meanwhile are not used up unheard.
    // adoptDevice lifts the hold, whether or not a device came.
    if (NullAudioBackend* null = nullBackend()) null->setHolding(true);
    // The thread reads only the mixer's rate and keeps its address for the device's
    // callback, which pulls nothing until the device is started here, on this thread.
    opener_ = std::thread([o = opening_.get(), &mixer = mixer_] {
        o->device = SdlAudioBackend::open(mixer, o->error);
        SdlAudioBackend::threadEnding();
        // This store comes last: its release pairs with the acquire in afterGui, so a frame that
        // sees the flag also sees the finished device and error text.
        o->opened.store(true, std::memory_order_release);
    });
}

void Audio::waitForDevice() {
    if (!opening_) return;
    opener_.join();
    adoptDevice();
}

bool Audio::adoptDevice() {
    // From afterGui the thread still has to be joined, and it has only its last steps left. From
    // waitForDevice it is already joined, and joining it twice would throw.
    if (opener_.joinable()) opener_.join();
    std::unique_ptr<Opening> o = std::move(opening_);
    if (NullAudioBackend* null = nullBackend()) null->setHolding(false);
    if (!o->device) {
        world_.log("audio: " + o->error + "; the game plays without sound");
        return false;
    }
    world_.log("audio: " + o->device->driver() + " device, " + std::to_string(mixer_.rate()) + " Hz");
    // The move on the next line empties o->device, so a plain pointer is kept for start().
    // Starting comes after the swap, when the old back end is gone and backend_ already is the one
    // whose lock guards the mixer.
    SdlAudioBackend* device = o->device.get();
    useBackend(std::move(o->device));
    device->start();
    return true;
}

void Audio::useBackend(std::unique_ptr<AudioBackend> backend) {
    // The old back end's thread (if any) stops before the new one starts pulling.
    std::unique_ptr<AudioBackend> old = std::move(backend_);
    old.reset();
    // A null argument falls back to the null back end, because the other methods use backend_
    // without testing it.
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

NullAudioBackend* Audio::nullBackend() { return dynamic_cast<NullAudioBackend*>(backend_.get()); }

const PcmClip* Audio::clip(const Asset* asset) {
    if (!asset) return nullptr;
    auto it = clips_.find(asset);
    if (it != clips_.end()) return it->second.clip.get();
    // The entry is created before the file is read, so a failure leaves an entry with no clip.
    // Later calls return null from it without reading or logging again. Samples sit behind a
    // unique_ptr, so their address holds while the map grows.
    ClipEntry& entry = clips_[asset];
    std::string bytes, error;
    if (asset->path.empty()) {
        error = "no sound data (made in code without samples)";
    } else if (!readFile(asset->path, bytes)) {
        error = "the file cannot be read";
    } else {
        auto pcm = std::make_unique<PcmClip>();
        if (decodeWav(bytes, *pcm, error)) entry.clip = std::move(pcm);
    }
    if (!entry.clip) world_.log("audio: " + asset->file + ": " + asset->name + " does not play: " + error);
    return entry.clip.get();
}

void Audio::addClip(const Asset* asset, PcmClip clip) {
    PH_ASSERT(asset, "addClip: give the asset the samples belong to");
    // A voice may be playing the samples about to be replaced: every voice stops first
    // (voices do not record their clip; only tests replace a clip).
    if (auto it = clips_.find(asset); it != clips_.end() && it->second.clip) {
        BackendLock lock(*backend_);
        for (Voice& v : voices_)
            if (v.id) {
                mixer_.stop(v.id);
                v = Voice{};
            }
    }
    // An entry that failed to decode has no samples a voice could be using, so it is filled in
    // here without stopping anything.
    clips_[asset].clip = std::make_unique<PcmClip>(std::move(clip));
}

float Audio::gainOf(const AudioSource& source, float scale) const {
    // Volume 0.5, scale 0.8 and a listener at 0.5 give 0.2, or 0.4 when the source ignores the
    // listener. The scale has no upper bound, so the gain may exceed 1.
    float g = clamp01(source.volume) * (scale < 0 ? 0 : scale);
    return source.ignoreListenerVolume ? g : g * volume_;
}

bool Audio::start(AudioSource& source, const Asset* asset, float scale, bool loop, bool main) {
    const PcmClip* pcm = clip(asset);
    if (!pcm) return false;
    // Only the source's main voice stops; its one-shots play on. This follows the clip check, so a
    // Play with nothing to play leaves the current sound alone.
    if (main) stop(source, true);
    const float gain = gainOf(source, scale);
    Mixer::VoiceId id;
    {
        // Finding the clip, which may read and decode a file, is done before the lock is taken, so
        // a device thread is not kept waiting for it.
        BackendLock lock(*backend_);
        id = mixer_.start(*pcm, gain, loop);
    }
    // The index is the mixer's slot. When the mixer gave up an older voice to make room, this
    // overwrites that voice's record. The scale is kept so syncGains can work out the gain afresh.
    voices_[size_t(Mixer::slotOf(id))] = Voice{Ref<AudioSource>(&source), id, scale, main};

    std::string path = source.object().path();
    backend_->played(PlayRecord{world_.time().frame, asset->name, path, gain, loop, !main});
    world_.traceSound(asset->name, path);
    return true;
}

bool Audio::playOneShot(const AudioClipRef& clipRef, float volume, std::string_view sourcePath) {
    const Asset* asset = clipRef.get();
    if (!asset) {
        world_.log(std::string(sourcePath) + " (Audio) playOneShot: no clip; nothing plays");
        return false;
    }
    const PcmClip* pcm = clip(asset);
    if (!pcm) return false;  // logged once by clip()
    const float scale = clamp01(volume);
    const float gain = scale * volume_;
    Mixer::VoiceId id;
    {
        BackendLock lock(*backend_);
        id = mixer_.start(*pcm, gain, false);
    }
    // The last flag marks the voice as detached. Without it syncGains would take the empty source
    // for one that is gone and stop the sound.
    voices_[size_t(Mixer::slotOf(id))] = Voice{Ref<AudioSource>(), id, scale, false, true};
    std::string path(sourcePath);
    backend_->played(PlayRecord{world_.time().frame, asset->name, path, gain, false, true});
    world_.traceSound(asset->name, path);
    return true;
}

// With mainOnly the source's one-shots are spared; otherwise all its voices stop. The record is
// cleared together with the voice.
void Audio::stop(const AudioSource& source, bool mainOnly) {
    BackendLock lock(*backend_);
    for (Voice& v : voices_)
        if (v.id && v.source.get() == &source && (v.main || !mainOnly)) {
            mixer_.stop(v.id);
            v = Voice{};
        }
}

bool Audio::isPlaying(const AudioSource& source) const {
    BackendLock lock(*backend_);
    // The mixer is asked too, because a voice may have run out since syncGains last cleared the
    // records.
    for (const Voice& v : voices_)
        if (v.id && v.source.get() == &source && mixer_.isPlaying(v.id)) return true;
    return false;
}

void Audio::syncGains() {
    BackendLock lock(*backend_);
    for (Voice& v : voices_) {
        if (!v.id) continue;
        AudioSource* s = v.source.get();
        // A record is dropped when its source is gone or its voice has ended. Stopping an ended
        // voice does nothing, since the mixer no longer finds its id.
        if ((!s && !v.detached) || !mixer_.isPlaying(v.id)) {
            mixer_.stop(v.id);
            v = Voice{};
            continue;
        }
        mixer_.setGain(v.id, s ? gainOf(*s, v.scale) : v.scale * volume_);
    }
}

void Audio::afterGui(World& world) {
    // Taking over the device comes first, so the gain update locks the back end now in use and
    // frameEnded goes to it.
    if (opening_ && opening_->opened.load(std::memory_order_acquire)) adoptDevice();
    syncGains();
    backend_->frameEnded(mixer_, world.time().unscaledDelta);
}

void Audio::sceneLoaded(World&, Scene& scene) {
    for (auto& root : scene.roots()) preloadTree(*root);
}

}  // namespace ph
