/*
 * Mixes a fixed set of voices into interleaved stereo floats, resampling each clip to the output
 * rate, then limits the sum. start hands out an id made of slot and generation, and the other
 * calls go through find, which ignores ids whose voice has ended or been replaced. Time moves on
 * through render, which makes sound, or skip, which only advances positions. Nothing here locks,
 * so callers sharing a mixer between threads must do so, and a clip must outlive its voices.
 */
#include "platform/audio/mixer.h"

#include <cmath>

#include "platform/core/assert.h"

namespace ph {

namespace {
constexpr double kAttack = 0.001;   // s
constexpr double kRelease = 0.150;  // s

// Above kLimit, bends towards 1 without reaching it: x = 1 gives 0.95, x = 3 gives 0.995.
inline float softKnee(float x) {
    constexpr float k = Mixer::kLimit, room = 1 - Mixer::kLimit;
    const float a = x < 0 ? -x : x;
    if (a <= k) return x;
    // At x = 1, u is 1 and half the room above the knee is used. The curve leaves the knee with
    // slope 1, so there is no corner there.
    const float u = (a - k) / room;
    const float y = k + room * (u / (1 + u));
    return x < 0 ? -y : y;
}
}  // namespace

Mixer::Mixer(int rate) : rate_(rate) {
    PH_ASSERT(rate > 0, "Mixer: give an output rate in frames per s, > 0");
    // Each coefficient is the share of the remaining distance covered per frame, so the level
    // closes about 63% of a gap in the time constant. At 48000 Hz the attack is about 0.021.
    attack_ = float(1 - std::exp(-1 / (kAttack * rate)));
    release_ = float(1 - std::exp(-1 / (kRelease * rate)));
}

Mixer::VoiceId Mixer::start(const PcmClip& clip, float gain, bool loop) {
    int slot = -1;
    for (int i = 0; i < kMaxVoices; ++i)
        if (!voices_[size_t(i)].clip) {
            slot = i;
            break;
        }
    // With every slot busy, the voice started longest ago gives way, looping or not.
    if (slot < 0) {
        slot = 0;
        for (int i = 1; i < kMaxVoices; ++i)
            if (voices_[size_t(i)].started < voices_[size_t(slot)].started) slot = i;
    }
    Voice& v = voices_[size_t(slot)];
    // The generation has 24 bits because the slot takes the low 8 bits of the id: generation 5 in
    // slot 3 gives 1283. Zero is skipped so that no id is 0, which Audio uses for a free record.
    uint32_t generation = (v.generation + 1) & 0xffffff;
    if (generation == 0) generation = 1;
    v = Voice{};
    v.generation = generation;
    if (clip.frames() == 0) return VoiceId(generation) << 8 | uint32_t(slot);  // nothing to hear: ends at once
    v.clip = &clip;
    // Clip frames per output frame: a 22050 Hz clip at 44100 Hz output moves on by 0.5.
    v.step = double(clip.rate) / rate_;
    v.gain = gain < 0 ? 0 : gain;
    v.loop = loop;
    v.started = ++starts_;
    return VoiceId(generation) << 8 | uint32_t(slot);
}

Mixer::Voice* Mixer::find(VoiceId id) {
    Voice& v = voices_[size_t(slotOf(id)) % kMaxVoices];
    return v.clip && v.generation == id >> 8 ? &v : nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId id) const { return const_cast<Mixer*>(this)->find(id); }

void Mixer::stop(VoiceId id) {
    if (Voice* v = find(id)) v->clip = nullptr;
}

void Mixer::stopAll() {
    for (Voice& v : voices_) v.clip = nullptr;
}

void Mixer::setGain(VoiceId id, float gain) {
    if (Voice* v = find(id)) v->gain = gain < 0 ? 0 : gain;
}

bool Mixer::isPlaying(VoiceId id) const { return find(id) != nullptr; }

int Mixer::playingCount() const {
    int n = 0;
    for (const Voice& v : voices_) n += v.clip != nullptr;
    return n;
}

bool Mixer::advance(Voice& v, size_t frames) {
    const double length = double(v.clip->frames());
    v.pos += v.step * double(frames);
    if (v.pos < length) return true;
    if (!v.loop) return false;
    // A loop of 100 frames that reaches 115 goes on from 15. The length is not zero, since start
    // gives an empty clip no voice.
    v.pos = std::fmod(v.pos, length);
    return true;
}

void Mixer::skip(size_t frames) {
    if (paused_) return;
    for (Voice& v : voices_)
        if (v.clip && !advance(v, frames)) v.clip = nullptr;
}

void Mixer::render(float* out, size_t frames) {
    // The buffer is cleared before the pause test, so a paused mixer delivers silence and not old
    // data.
    for (size_t i = 0; i < 2 * frames; ++i) out[i] = 0;
    if (paused_) return;
    for (Voice& v : voices_) {
        if (!v.clip) continue;
        const PcmClip& c = *v.clip;
        const float* s = c.samples.data();
        const size_t length = c.frames();
        const bool stereo = c.channels == 2;
        const float gain = v.gain;
        double pos = v.pos;
        size_t i = 0;
        for (; i < frames; ++i) {
            if (pos >= double(length)) {
                if (!v.loop) break;
                pos -= double(length);
                // One subtraction is enough unless a single step spans more than the whole clip.
                if (pos >= double(length)) pos = std::fmod(pos, double(length));
            }
            const size_t a = size_t(pos);
            // The neighbour for interpolation wraps to frame 0 in a loop; at the end of a one-shot
            // the last frame stands in for it, so no read passes the samples.
            const size_t b = a + 1 < length ? a + 1 : (v.loop ? 0 : a);
            const float t = float(pos - double(a));
            float l, r;
            if (stereo) {
                l = s[2 * a] + (s[2 * b] - s[2 * a]) * t;
                r = s[2 * a + 1] + (s[2 * b + 1] - s[2 * a + 1]) * t;
            } else {
                l = r = s[a] + (s[b] - s[a]) * t;
            }
            out[2 * i] += l * gain;
            out[2 * i + 1] += r * gain;
            pos += v.step;
        }
        v.pos = pos;
        // The second test frees a one-shot that ends exactly with the block. A loop may keep a
        // position past its end, which the next render wraps.
        if (i < frames || (!v.loop && pos >= double(length))) v.clip = nullptr;
    }
    limit(out, frames);
}

void Mixer::limit(float* out, size_t frames) {
    float level = limiterLevel_;
    for (size_t i = 0; i < frames; ++i) {
        float& l = out[2 * i];
        float& r = out[2 * i + 1];
        const float al = l < 0 ? -l : l, ar = r < 0 ? -r : r;
        const float peak = al > ar ? al : ar;
        level += (peak > level ? attack_ : release_) * (peak - level);
        // A level of twice kLimit gives a gain of 0.5, the same for both channels so the stereo
        // balance holds. The level trails sudden peaks, and softKnee bends what still gets
        // through.
        const float gain = level > kLimit ? kLimit / level : 1;
        l = softKnee(l * gain);
        r = softKnee(r * gain);
    }
    // The level carries over to the next block, so the gain does not jump at block borders.
    limiterLevel_ = level;
}

}  // namespace ph
