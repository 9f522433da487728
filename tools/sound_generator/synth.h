#pragma once
// A small synthesiser for the game's sounds: notes of a few wave shapes with glides,
// vibrato and envelopes, filtered noise, mixed into a track and normalised.
//
// The same recipe must give the same bytes on every machine, so the arithmetic is
// + - * / and floor only (IEEE-exact everywhere without fused multiply-add, which the
// build's ISO mode leaves off): the sine, the exponential and the noise are our own.
#include <cstdint>
#include <vector>

#include "platform/audio/pcm_clip.h"

namespace soundgen {

inline constexpr int kRate = 22050;  // frames per s: plenty for a phone speaker, half the bytes of 44.1 kHz

double sine(double turns);  // sin(2π · turns)
double expNeg(double x);    // e^-x for x >= 0

// xorshift32: the same sequence everywhere.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    double next();  // -1..1

private:
    uint32_t state_;
};

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Note {
    double start = 0;    // s
    double length = 0;   // s, > 0
    double freq = 440;   // Hz at the start
    double freqEnd = 0;  // Hz at the end (a straight glide); 0: steady
    double amp = 1;
    Wave wave = Wave::Sine;
    double attack = 0.005;  // s, a straight rise
    double release = 0.02;  // s, a straight fall at the end
    double decay = 0;       // 1/s: e^(-decay · t) over the note; 0: none
    double vibrato = 0;     // depth, a fraction of the frequency
    double vibratoRate = 5; // Hz
    uint32_t seed = 1;      // Wave::Noise
};

class Track {
public:
    explicit Track(double seconds);
    double seconds() const { return double(s_.size()) / kRate; }

    void add(const Note& n);
    // A one-pole low-pass (Hz) over [from, to) s, or the whole track.
    void lowpass(double cutoff, double from = 0, double to = -1);
    // Scaled so the loudest sample is `peak` (0..1), as 16-bit mono.
    ph::PcmClip finish(double peak = 0.9) const;
    // Scaled so its loudest 50 ms reach an RMS of `loudness` (0..1: 0.25 is -12 dBFS),
    // or less where the loudest sample would pass `peak`: sounds of different shapes
    // come out equally loud, not merely of equal peaks.
    ph::PcmClip finishLoudness(double loudness, double peak = 0.9) const;

private:
    ph::PcmClip scaled(double scale) const;
    std::vector<double> s_;
};

// A note's frequency: semitones from A4 (440 Hz); C5 is 3, A3 is -12.
double pitch(int semitonesFromA4);

}  // namespace soundgen
