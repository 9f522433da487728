#include "tools/sound_generator/recipes.h"

#include "tools/sound_generator/synth.h"

namespace soundgen {

namespace {

// Compared for equality in sequence(), so it must stay clear of real pitches; the lowest used here
// is -31. It can't be transposed: R + 7 is -92, which would sound as a note.
constexpr int R = -99;  // a rest in a note list

// Plays `notes` (semitones from A4, R for a rest) one per `step` s from `start`, each
// shaped like `shape` (its start and frequency aside).
void sequence(Track& t, double start, double step, const std::vector<int>& notes, Note shape) {
    // `shape` is a copy, so overwriting its start and frequency leaves the caller's note as it
    // was.
    for (size_t i = 0; i < notes.size(); ++i) {
        if (notes[i] == R) continue;
        // The start comes from the index, so a rest still uses up its slot: with a step of 0.25,
        // entry 3 starts at 0.75 s whether or not entry 2 was a rest.
        shape.start = start + double(i) * step;
        shape.freq = pitch(notes[i]);
        t.add(shape);
    }
}

// A hat: a short noise tick.
void hat(Track& t, double at, double amp, uint32_t seed) {
    t.add({.start = at, .length = 0.03, .amp = amp, .wave = Wave::Noise, .attack = 0.001, .decay = 120, .seed = seed});
}

// Loudness (RMS of the loudest 50 ms) each sound is made to: a click, a pick-up or a
// crash all reach about the same, the level's end stings a little less (they must not
// drown a click over the music), the loops sit under them.
constexpr double kOneShot = 0.2;   // -14 dBFS
constexpr double kSting = 0.16;    // -16 dBFS
constexpr double kMusic = 0.11;    // -19 dBFS
constexpr double kAmbience = 0.06; // -24 dBFS

ph::PcmClip door() {
    Track t(0.95);
    t.add({.start = 0,
           .length = 0.7,
           .freq = 140,
           .freqEnd = 95,
           .amp = 0.5,
           .wave = Wave::Saw,
           .attack = 0.06,
           .release = 0.1,
           .vibrato = 0.04,
           .vibratoRate = 13});
    t.lowpass(1800, 0, 0.7);
    t.add({.start = 0.66, .length = 0.25, .amp = 0.5, .wave = Wave::Noise, .decay = 30, .seed = 11});
    t.lowpass(450, 0.66, 0.95);
    t.add({.start = 0.66, .length = 0.28, .freq = 75, .freqEnd = 42, .amp = 0.9, .decay = 12});
    return t.finishLoudness(kOneShot);
}

ph::PcmClip popUp() {
    Track t(0.22);
    t.add({.start = 0, .length = 0.09, .freq = 500, .freqEnd = 1300, .amp = 0.8, .decay = 10});
    t.add({.start = 0.1, .length = 0.11, .freq = 900, .freqEnd = 1800, .amp = 0.6, .decay = 18});
    return t.finishLoudness(kOneShot);
}

ph::PcmClip pickUp() {
    Track t(0.32);
    t.add({.start = 0, .length = 0.09, .freq = pitch(15), .amp = 0.6, .wave = Wave::Triangle, .decay = 8});
    t.add({.start = 0.07, .length = 0.25, .freq = pitch(22), .amp = 0.6, .wave = Wave::Triangle, .decay = 12});
    t.add({.start = 0.07, .length = 0.2, .freq = pitch(34), .amp = 0.15, .decay = 20});
    return t.finishLoudness(kOneShot);
}

ph::PcmClip smash() {
    Track t(0.9);
    t.add({.start = 0, .length = 0.9, .amp = 1, .wave = Wave::Noise, .attack = 0.001, .decay = 7, .seed = 7});
    t.lowpass(3500);
    Noise when(99);
    for (int i = 0; i < 14; ++i) {  // shards landing
        const double at = 0.05 + 0.3 * (when.next() + 1);
        const double amp = 0.5 + 0.2 * when.next();
        t.add({.start = at,
               .length = 0.02,
               .amp = amp,
               .wave = Wave::Noise,
               .attack = 0.0005,
               .decay = 200,
               .seed = uint32_t(100 + i)});
    }
    t.add({.start = 0, .length = 0.3, .freq = 90, .freqEnd = 40, .amp = 0.8, .decay = 15});
    return t.finishLoudness(kOneShot);
}

ph::PcmClip cry() {
    Track t(2.2);
    for (int i = 0; i < 3; ++i) {
        t.add({.start = 0.55 * i,
               .length = 0.5,
               .freq = 520.0 - 20 * i,
               .freqEnd = 420.0 - 20 * i,
               .amp = 0.5,
               .wave = Wave::Saw,
               .attack = 0.05,
               .release = 0.2,
               .vibrato = 0.03,
               .vibratoRate = 7});
    }
    t.add({.start = 1.65,
           .length = 0.55,
           .freq = 700,
           .freqEnd = 430,
           .amp = 0.45,
           .wave = Wave::Saw,
           .attack = 0.04,
           .release = 0.25,
           .vibrato = 0.05,
           .vibratoRate = 6});
    t.lowpass(1400);
    return t.finishLoudness(kOneShot);
}

ph::PcmClip complete() {
    Track t(1.5);
    sequence(t, 0, 0.1, {3, 7, 10}, {.length = 0.12, .amp = 0.35, .wave = Wave::Square, .release = 0.03});
    for (int n : {3, 7, 10, 15}) {
        t.add({.start = 0.3,
               .length = 1.15,
               .freq = pitch(n),
               .amp = 0.3,
               .wave = Wave::Triangle,
               .release = 0.3,
               .decay = 2.5});
    }
    t.lowpass(5000);
    return t.finishLoudness(kSting);
}

ph::PcmClip fail() {
    Track t(1.9);
    sequence(t, 0, 0.36, {-2, -3, -4},
             {.length = 0.33, .amp = 0.5, .wave = Wave::Saw, .attack = 0.02, .release = 0.06});
    t.add({.start = 1.08,
           .length = 0.8,
           .freq = pitch(-5),
           .amp = 0.5,
           .wave = Wave::Saw,
           .release = 0.3,
           .vibrato = 0.03,
           .vibratoRate = 6});
    t.lowpass(1200);
    return t.finishLoudness(kSting);
}

ph::PcmClip click() {
    // A short tock rather than a tick: its body carries its loudness, not a spike.
    Track t(0.05);
    t.add({.start = 0, .length = 0.045, .freq = 2200, .amp = 0.7, .attack = 0.0005, .decay = 70});
    t.add({.start = 0, .length = 0.01, .amp = 0.5, .wave = Wave::Noise, .attack = 0.0005, .decay = 400, .seed = 5});
    return t.finishLoudness(kOneShot);
}

ph::PcmClip attack() {
    Track t(1.0);
    t.add({.start = 0,
           .length = 0.9,
           .freq = 85,
           .amp = 0.7,
           .wave = Wave::Saw,
           .attack = 0.02,
           .decay = 1.5,
           .vibrato = 0.15,
           .vibratoRate = 23});
    t.add({.start = 0, .length = 0.9, .amp = 0.3, .wave = Wave::Noise, .decay = 3, .seed = 13});
    t.lowpass(900);
    t.add({.start = 0.05,
           .length = 0.5,
           .freq = 900,
           .freqEnd = 1600,
           .amp = 0.35,
           .release = 0.15,
           .vibrato = 0.04,
           .vibratoRate = 7});
    return t.finishLoudness(kOneShot);
}

ph::PcmClip blast() {
    Track t(2.2);
    t.add({.start = 0, .length = 2.2, .amp = 1, .wave = Wave::Noise, .attack = 0.002, .decay = 2.2, .seed = 17});
    t.lowpass(700);
    t.add({.start = 0, .length = 1.5, .freq = 60, .freqEnd = 28, .amp = 0.9, .attack = 0.002, .decay = 3});
    t.add({.start = 0, .length = 0.05, .amp = 0.6, .wave = Wave::Noise, .attack = 0.0005, .decay = 60, .seed = 19});
    return t.finishLoudness(kOneShot);
}

ph::PcmClip bell() {
    // A school bell: the clapper strikes 18 times a second, then the bell rings out.
    Track t(2.2);
    const double f = 980;
    for (int i = 0; i < 25; ++i) {
        double at = i / 18.0;
        struct Partial {
            double ratio, amp, decay;
        } partials[] = {{1, 0.25, 8}, {2.76, 0.12, 14}, {5.4, 0.06, 25}};
        for (auto& p : partials) {
            t.add({.start = at,
                   .length = 0.8,
                   .freq = f * p.ratio,
                   .amp = p.amp,
                   .attack = 0.001,
                   .release = 0.1,
                   .decay = p.decay});
        }
    }
    return t.finishLoudness(kOneShot);
}

// 120 beats a minute, eight bars of four: 16 s that loop without a seam.
constexpr double kBeat = 0.5;

ph::PcmClip backgroundMusic() {
    // Tiptoeing in A minor: a plucked bass on the beats, a sparse tune above it.
    Track t(32 * kBeat);
    const Note pluck{.length = 0.2, .amp = 0.45, .wave = Wave::Triangle, .release = 0.05, .decay = 9};
    const int roots[] = {-24, -24, -28, -29, -24, -24, -31, -29};  // A A F E A A D E
    for (int bar = 0; bar < 8; ++bar) {
        const int r = roots[bar];
        sequence(t, bar * 4 * kBeat, kBeat / 2, {r, R, r + 7, R, r + 12, R, r + 7, R}, pluck);
    }
    const Note tune{.length = 0.2, .amp = 0.22, .release = 0.05, .decay = 5};
    // clang-format off: a bar a group
    const std::vector<int> melody = {
        7, R, R, R, 8, 7, R, R,   7, R, 6, R, 7, R, R, R,   3, R, R, R, 5, 3, R, R,   2, R, 1, R, 2, R, R, R,
        0, R, 3, R, 7, R, 12, R,  11, R, R, R, 7, R, R, R,  8, R, 7, R, 5, R, 3, R,   2, R, R, R, -1, R, R, R};
    // clang-format on
    sequence(t, 0, kBeat / 2, melody, tune);
    for (int beat = 0; beat < 32; ++beat) hat(t, beat * kBeat, 0.06, uint32_t(71 + beat));
    return t.finishLoudness(kMusic);
}

ph::PcmClip locked() {
    // A dull double knock, falling: the tile stays shut.
    Track t(0.3);
    t.add({.start = 0, .length = 0.09, .freq = 330, .freqEnd = 260, .amp = 0.6, .wave = Wave::Square, .decay = 25});
    t.add({.start = 0.12, .length = 0.14, .freq = 250, .freqEnd = 190, .amp = 0.6, .wave = Wave::Square, .decay = 20});
    t.lowpass(1500);
    return t.finishLoudness(kOneShot);
}

ph::PcmClip menuAmbience() {
    // A garden: a light breeze that swells and falls, and birds now and then. 16 s that
    // loop: every sound ends before the loop does.
    Track t(16);
    t.add({.length = 16, .amp = 0.5, .wave = Wave::Noise, .release = 0.05, .seed = 41});
    for (int k = 0; k < 5; ++k)
        t.add({.start = 0.3 + 3.1 * k, .length = 3.0, .amp = 0.8, .wave = Wave::Noise, .attack = 1.3, .release = 1.5,
               .seed = uint32_t(50 + k)});
    t.lowpass(300);
    t.lowpass(500);
    Noise when(77);
    for (int phrase = 0; phrase < 9; ++phrase) {
        const double at = 0.6 + 1.7 * phrase + 0.4 * when.next();
        const bool high = phrase % 3 != 1;
        const int notes = 2 + int(2 * (when.next() + 1));  // 2..5
        for (int i = 0; i < notes; ++i) {
            const double f = high ? 3300 + 500 * when.next() : 2000 + 200 * when.next();
            t.add({.start = at + (high ? 0.09 : 0.22) * i,
                   .length = high ? 0.06 : 0.18,
                   .freq = f,
                   .freqEnd = high ? f * 1.3 : f * 0.92,
                   .amp = high ? 0.25 : 0.18,
                   .attack = 0.008,
                   .release = 0.02,
                   .decay = high ? 18.0 : 6.0,
                   .vibrato = high ? 0 : 0.04,
                   .vibratoRate = 28});
        }
    }
    return t.finishLoudness(kAmbience);
}

}  // namespace

const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> list = {
        {"Door", "a door creaking open and knocking against its stop", &door},
        {"PopUp", "a hint box popping up", &popUp},
        {"Pickup", "an item picked up", &pickUp},
        {"Smash", "a laptop smashed", &smash},
        {"Cry", "the teacher crying", &cry},
        {"Complete", "a level completed", &complete},
        {"Fail", "a level failed", &fail},
        {"Click", "a menu button", &click},
        {"Attack", "the teacher catching the player", &attack},
        {"Blast", "an explosion", &blast},
        {"Bell", "a school bell", &bell},
        {"Locked", "a locked level tapped", &locked},
        {"MenuAmbience", "the menu's garden: a breeze and birds, a 16 s loop", &menuAmbience},
        {"BackgroundMusic", "the music behind the play, a 16 s loop", &backgroundMusic},
    };
    return list;
}

}  // namespace soundgen
