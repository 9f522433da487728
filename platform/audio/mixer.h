#pragma once
// The mixer: up to kMaxVoices clips at once, each with its own gain, resampled to the
// output rate (linear) and summed into interleaved stereo floats, then through a soft
// limiter so a loud sum never clips at -1..1 (see render()).
// It knows nothing of sources or the listener: the audio service works out each
// voice's gain. Neither render() nor anything else here allocates, so the sound
// device's thread may run it; the service holds the back end's lock around every
// call made while a device plays.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/audio/pcm_clip.h"

namespace ph {

class Mixer {
public:
    static constexpr int kMaxVoices = 32;
    static constexpr int kDefaultRate = 48000;  // frames per s

    explicit Mixer(int rate = kDefaultRate);  // rate > 0
    int rate() const { return rate_; }

    // A voice id: the slot in the low byte, a generation above, so an id outlives its
    // voice safely (0 is never an id). With every slot busy the oldest voice gives way.
    using VoiceId = uint32_t;
    static int slotOf(VoiceId id) { return int(id & 0xff); }

    // Starts `clip` (which must outlive the voice) from its beginning. gain >= 0.
    VoiceId start(const PcmClip& clip, float gain, bool loop);
    void stop(VoiceId id);
    void stopAll();
    void setGain(VoiceId id, float gain);
    bool isPlaying(VoiceId id) const;  // false once a clip that does not loop has ended
    int playingCount() const;

    // While paused every voice holds its place and the output is silence.
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    // Mixes the next `frames` frames into out[0 .. 2 * frames): left, right, ...
    // The sum passes a limiter: below kLimit it is untouched (no pumping at normal
    // levels); above, a gain that follows the louder side (1 ms attack, 150 ms release)
    // brings it back to kLimit, and a soft knee from kLimit towards 1 catches what the
    // attack lets through. The output stays strictly inside -1..1 and never flattens
    // into a run of equal samples, as a hard clip would.
    void render(float* out, size_t frames);
    static constexpr float kLimit = 0.9f;  // full scale 1
    // Moves every voice on by `frames` frames without mixing (the null back end).
    void skip(size_t frames);

private:
    struct Voice {
        const PcmClip* clip = nullptr;  // null: a free slot
        double pos = 0;                 // in the clip's frames
        double step = 1;                // clip frames per output frame
        float gain = 0;
        bool loop = false;
        uint32_t generation = 0;
        uint64_t started = 0;  // order of starting, for giving way
    };
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    void limit(float* out, size_t frames);  // in place, on the summed frames
    // Advances v by `frames`; true while it still plays.
    static bool advance(Voice& v, size_t frames);

    // The limiter's state: the level it follows and its per-frame coefficients.
    float limiterLevel_ = 0;
    float attack_ = 1, release_ = 1;

    int rate_;
    bool paused_ = false;
    uint64_t starts_ = 0;
    std::array<Voice, kMaxVoices> voices_{};
};

}  // namespace ph
