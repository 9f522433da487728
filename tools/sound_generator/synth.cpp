/*
 * Mixes notes into a buffer of doubles and turns it into a mono clip at a chosen level. Each added
 * note is summed onto what is there, and a low-pass rewrites the buffer in place, so call order
 * shapes the sound: notes added after a filter stay unfiltered. Finishing measures the buffer,
 * picks one gain and copies the scaled samples out, leaving the track unchanged.
 */
#include "tools/sound_generator/synth.h"

#include <cmath>

namespace soundgen {

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

double sine(double turns) {
    double x = turns - std::floor(turns);  // [0, 1)
    if (x > 0.75) x -= 1.0;                // (-0.25, 0]
    else if (x > 0.25) x = 0.5 - x;        // [-0.25, 0.25]: sin is symmetric about a quarter turn
    // Folding keeps the angle within a quarter turn either side of zero, where this short nested
    // Taylor series is accurate. For example, 0.6 turns folds to -0.1, which has the same sine.
    const double a = x * kTwoPi, a2 = a * a;
    return a * (1 - a2 / 6 * (1 - a2 / 20 * (1 - a2 / 42 * (1 - a2 / 72 * (1 - a2 / 110 * (1 - a2 / 156))))));
}

double expNeg(double x) {
    if (x <= 0) return 1;
    if (x > 700) return 0;
    int halvings = 0;
    // The series below needs a small x, so x is halved first and the result squared once per
    // halving: 3 becomes 0.375 after three halvings, and e^-0.375 squared three times is e^-3.
    while (x > 0.5) {
        x /= 2;
        ++halvings;
    }
    double term = 1, sum = 1;
    for (int k = 1; k <= 12; ++k) {
        term *= -x / k;
        sum += term;
    }
    while (halvings-- > 0) sum *= sum;
    return sum;
}

double Noise::next() {
    // The state must never be 0, since shifts and xors would keep it there; the constructor
    // replaces a zero seed with 1.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return double(state_) / 2147483647.5 - 1;
}

double pitch(int semitones) {
    // 2^(1/12) by repeated multiplication from A4: exact enough and the same everywhere.
    const double step = 1.0594630943592953;
    double f = 440;
    for (int i = 0; i < semitones; ++i) f *= step;
    for (int i = 0; i > semitones; --i) f /= step;
    return f;
}

Track::Track(double seconds) : s_(size_t(seconds * kRate + 0.5), 0.0) {}

void Track::add(const Note& n) {
    const long first = long(n.start * kRate + 0.5);
    const long count = long(n.length * kRate + 0.5);
    Noise noise(n.seed);
    double phase = 0, vibPhase = 0;
    for (long i = 0; i < count; ++i) {
        const long at = first + i;
        if (at < 0) continue;
        if (size_t(at) >= s_.size()) break;
        const double t = double(i) / kRate;
        const double along = count > 1 ? double(i) / double(count - 1) : 0;
        double f = n.freqEnd > 0 ? n.freq + (n.freqEnd - n.freq) * along : n.freq;
        if (n.vibrato > 0) {
            f *= 1 + n.vibrato * sine(vibPhase);
            vibPhase += n.vibratoRate / kRate;
        }
        double w = 0;
        const double p = phase - std::floor(phase);
        switch (n.wave) {
            case Wave::Sine: w = sine(phase); break;
            case Wave::Triangle: w = p < 0.5 ? 4 * p - 1 : 3 - 4 * p; break;
            case Wave::Square: w = p < 0.5 ? 1 : -1; break;
            case Wave::Saw: w = 2 * p - 1; break;
            case Wave::Noise: w = noise.next(); break;
        }
        // Phase accumulates frame by frame, so a glide or vibrato changes the pitch without a jump
        // in the wave.
        phase += f / kRate;
        double env = 1;
        if (n.attack > 0 && t < n.attack) env = t / n.attack;
        const double left = n.length - t;
        if (n.release > 0 && left < n.release) env *= left / n.release;
        if (n.decay > 0) env *= expNeg(n.decay * t);
        s_[size_t(at)] += n.amp * env * w;
    }
}

void Track::lowpass(double cutoff, double from, double to) {
    // The share of the gap to the input closed per frame: about 0.4 for a cutoff of 1800 Hz.
    const double a = 1 - expNeg(kTwoPi * cutoff / kRate);
    size_t first = size_t(from * kRate + 0.5), last = to < 0 ? s_.size() : size_t(to * kRate + 0.5);
    if (last > s_.size()) last = s_.size();
    double y = 0;
    for (size_t i = first; i < last; ++i) {
        y += a * (s_[i] - y);
        s_[i] = y;
    }
}

namespace {

double peakOf(const std::vector<double>& s) {
    double loudest = 0;
    for (double v : s) loudest = v > loudest ? v : -v > loudest ? -v : loudest;
    return loudest;
}

// The RMS of the loudest 50 ms window (a quarter window apart); the whole track when shorter.
double loudnessOf(const std::vector<double>& s) {
    const size_t window = size_t(kRate / 20);
    const size_t n = s.size() < window ? s.size() : window;
    double best = 0;
    // An empty track gives n = 0; the step of at least 1 also keeps tiny tracks advancing.
    for (size_t at = 0; at + n <= s.size(); at += n / 4 > 0 ? n / 4 : 1) {
        double energy = 0;
        for (size_t i = at; i < at + n; ++i) energy += s[i] * s[i];
        best = energy > best ? energy : best;
        if (at + n == s.size()) break;
    }
    return n > 0 ? std::sqrt(best / double(n)) : 0;  // sqrt is exactly rounded: the same everywhere
}

}  // namespace

ph::PcmClip Track::finish(double peak) const {
    const double loudest = peakOf(s_);
    return scaled(loudest > 0 ? peak / loudest : 0);
}

ph::PcmClip Track::finishLoudness(double loudness, double peak) const {
    const double level = loudnessOf(s_), loudest = peakOf(s_);
    if (level <= 0) return scaled(0);
    double scale = loudness / level;
    // The peak limit wins over loudness: level 0.1 and peak 0.6 aimed at 0.2 would double to 1.2,
    // so the gain drops to 1.5.
    if (loudest * scale > peak) scale = peak / loudest;
    return scaled(scale);
}

ph::PcmClip Track::scaled(double scale) const {
    ph::PcmClip c;
    c.rate = kRate;
    c.channels = 1;
    c.samples.reserve(s_.size());
    for (double v : s_) c.samples.push_back(float(v * scale));
    return c;
}

}  // namespace soundgen
