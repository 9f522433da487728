#include "tools/sound_generator/recipes.h"

#include "tools/sound_generator/synth.h"

namespace soundgen {

namespace {

constexpr int R = -99;  // a rest in a note list

Note tone(double start, double length, double freq, double amp, Wave wave = Wave::Sine) {
    Note n;
    n.start = start;
    n.length = length;
    n.freq = freq;
    n.amp = amp;
    n.wave = wave;
    return n;
}

// Plays `notes` (semitones from A4, R for a rest) one per `step` s from `start`.
void sequence(Track& t, double start, double step, const std::vector<int>& notes, Note shape) {
    for (size_t i = 0; i < notes.size(); ++i) {
        if (notes[i] == R) continue;
        shape.start = start + double(i) * step;
        shape.freq = pitch(notes[i]);
        t.add(shape);
    }
}

// A kick: a sine falling fast, and a hat: a short noise tick.
void kick(Track& t, double at, double amp) {
    Note n = tone(at, 0.14, 120, amp);
    n.freqEnd = 40;
    n.decay = 22;
    n.attack = 0.002;
    t.add(n);
}
void hat(Track& t, double at, double amp, uint32_t seed) {
    Note n = tone(at, 0.03, 0, amp, Wave::Noise);
    n.decay = 120;
    n.attack = 0.001;
    n.seed = seed;
    t.add(n);
}

ph::PcmClip door() {
    Track t(0.95);
    Note creak = tone(0, 0.7, 140, 0.5, Wave::Saw);
    creak.freqEnd = 95;
    creak.vibrato = 0.04;
    creak.vibratoRate = 13;
    creak.attack = 0.06;
    creak.release = 0.1;
    t.add(creak);
    t.lowpass(1800, 0, 0.7);
    Note rumble = tone(0.66, 0.25, 0, 0.5, Wave::Noise);
    rumble.decay = 30;
    rumble.seed = 11;
    t.add(rumble);
    t.lowpass(450, 0.66, 0.95);
    Note thud = tone(0.66, 0.28, 75, 0.9);
    thud.freqEnd = 42;
    thud.decay = 12;
    t.add(thud);
    return t.finish();
}

ph::PcmClip popUp() {
    Track t(0.22);
    Note a = tone(0, 0.09, 500, 0.8);
    a.freqEnd = 1300;
    a.decay = 10;
    t.add(a);
    Note b = tone(0.1, 0.11, 900, 0.6);
    b.freqEnd = 1800;
    b.decay = 18;
    t.add(b);
    return t.finish(0.8);
}

ph::PcmClip pickUp() {
    Track t(0.32);
    Note a = tone(0, 0.09, pitch(15), 0.6, Wave::Triangle);
    a.decay = 8;
    t.add(a);
    Note b = tone(0.07, 0.25, pitch(22), 0.6, Wave::Triangle);
    b.decay = 12;
    t.add(b);
    Note sparkle = tone(0.07, 0.2, pitch(34), 0.15);
    sparkle.decay = 20;
    t.add(sparkle);
    return t.finish(0.8);
}

ph::PcmClip smash() {
    Track t(0.9);
    Note crash = tone(0, 0.9, 0, 1, Wave::Noise);
    crash.decay = 7;
    crash.attack = 0.001;
    crash.seed = 7;
    t.add(crash);
    t.lowpass(3500);
    Noise when(99);
    for (int i = 0; i < 14; ++i) {  // shards landing
        Note shard = tone(0.05 + 0.3 * (when.next() + 1), 0.02, 0, 0.5 + 0.2 * when.next(), Wave::Noise);
        shard.decay = 200;
        shard.attack = 0.0005;
        shard.seed = uint32_t(100 + i);
        t.add(shard);
    }
    Note thump = tone(0, 0.3, 90, 0.8);
    thump.freqEnd = 40;
    thump.decay = 15;
    t.add(thump);
    return t.finish();
}

ph::PcmClip cry() {
    Track t(2.2);
    for (int i = 0; i < 3; ++i) {
        Note sob = tone(0.55 * i, 0.5, 520 - 20 * i, 0.5, Wave::Saw);
        sob.freqEnd = 420 - 20 * i;
        sob.vibrato = 0.03;
        sob.vibratoRate = 7;
        sob.attack = 0.05;
        sob.release = 0.2;
        t.add(sob);
    }
    Note wail = tone(1.65, 0.55, 700, 0.45, Wave::Saw);
    wail.freqEnd = 430;
    wail.vibrato = 0.05;
    wail.vibratoRate = 6;
    wail.attack = 0.04;
    wail.release = 0.25;
    t.add(wail);
    t.lowpass(1400);
    return t.finish(0.85);
}

ph::PcmClip complete() {
    Track t(1.5);
    Note step = tone(0, 0.12, 0, 0.35, Wave::Square);
    step.release = 0.03;
    sequence(t, 0, 0.1, {3, 7, 10}, step);
    for (int n : {3, 7, 10, 15}) {
        Note chord = tone(0.3, 1.15, pitch(n), 0.3, Wave::Triangle);
        chord.decay = 2.5;
        chord.release = 0.3;
        t.add(chord);
    }
    t.lowpass(5000);
    return t.finish();
}

ph::PcmClip fail() {
    Track t(1.9);
    Note step = tone(0, 0.33, 0, 0.5, Wave::Saw);
    step.attack = 0.02;
    step.release = 0.06;
    sequence(t, 0, 0.36, {-2, -3, -4}, step);
    Note last = tone(1.08, 0.8, pitch(-5), 0.5, Wave::Saw);
    last.vibrato = 0.03;
    last.vibratoRate = 6;
    last.release = 0.3;
    t.add(last);
    t.lowpass(1200);
    return t.finish(0.85);
}

ph::PcmClip click() {
    Track t(0.05);
    Note ping = tone(0, 0.04, 2200, 0.7);
    ping.decay = 150;
    ping.attack = 0.0005;
    t.add(ping);
    Note tick = tone(0, 0.01, 0, 0.5, Wave::Noise);
    tick.decay = 400;
    tick.attack = 0.0005;
    tick.seed = 5;
    t.add(tick);
    return t.finish(0.7);
}

ph::PcmClip attack() {
    Track t(1.0);
    Note growl = tone(0, 0.9, 85, 0.7, Wave::Saw);
    growl.vibrato = 0.15;
    growl.vibratoRate = 23;
    growl.decay = 1.5;
    growl.attack = 0.02;
    t.add(growl);
    Note breath = tone(0, 0.9, 0, 0.3, Wave::Noise);
    breath.decay = 3;
    breath.seed = 13;
    t.add(breath);
    t.lowpass(900);
    Note screech = tone(0.05, 0.5, 900, 0.35);
    screech.freqEnd = 1600;
    screech.vibrato = 0.04;
    screech.vibratoRate = 7;
    screech.release = 0.15;
    t.add(screech);
    return t.finish();
}

ph::PcmClip blast() {
    Track t(2.2);
    Note rumble = tone(0, 2.2, 0, 1, Wave::Noise);
    rumble.decay = 2.2;
    rumble.attack = 0.002;
    rumble.seed = 17;
    t.add(rumble);
    t.lowpass(700);
    Note boom = tone(0, 1.5, 60, 0.9);
    boom.freqEnd = 28;
    boom.decay = 3;
    boom.attack = 0.002;
    t.add(boom);
    Note crack = tone(0, 0.05, 0, 0.6, Wave::Noise);
    crack.decay = 60;
    crack.attack = 0.0005;
    crack.seed = 19;
    t.add(crack);
    return t.finish();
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
            Note n = tone(at, 0.8, f * p.ratio, p.amp);
            n.decay = p.decay;
            n.attack = 0.001;
            n.release = 0.1;
            t.add(n);
        }
    }
    return t.finish(0.8);
}

// 120 beats a minute, eight bars of four: 16 s that loop without a seam.
constexpr double kBeat = 0.5;

ph::PcmClip menuMusic() {
    Track t(32 * kBeat);
    Note lead = tone(0, 0.22, 0, 0.3, Wave::Triangle);
    lead.release = 0.06;
    lead.decay = 3;
    const std::vector<int> melody = {
        3, 7, 10, 7, 3, 7, 10, R,   12, 10, 7, 3, 5, R, R, R,   8, 12, 15, 12, 8, 12, 15, R,
        14, 12, 10, 8, 7, R, 5, R,  3, 7, 10, 7, 3, 7, 10, R,   12, 10, 7, 3, 5, 7, 8, R,
        10, 7, 3, 7, 5, 2, -2, 2,   3, R, -2, R, 3, R, R, R};
    sequence(t, 0, kBeat / 2, melody, lead);
    Note bass = tone(0, 0.42, 0, 0.35, Wave::Triangle);
    bass.release = 0.08;
    const int roots[] = {-21, -24, -28, -26, -21, -24, -26, -21};  // C A F G C A G C
    for (int bar = 0; bar < 8; ++bar) {
        const int r = roots[bar];
        sequence(t, bar * 4 * kBeat, kBeat, {r, r + 7, r, r + 7}, bass);
    }
    for (int beat = 0; beat < 32; ++beat) {
        if (beat % 2 == 0) kick(t, beat * kBeat, 0.45);
        hat(t, beat * kBeat + kBeat / 2, 0.12, uint32_t(31 + beat));
    }
    return t.finish(0.8);
}

ph::PcmClip backgroundMusic() {
    // Tiptoeing in A minor: a plucked bass on the beats, a sparse tune above it.
    Track t(32 * kBeat);
    Note pluck = tone(0, 0.2, 0, 0.45, Wave::Triangle);
    pluck.decay = 9;
    pluck.release = 0.05;
    const int roots[] = {-24, -24, -28, -29, -24, -24, -31, -29};  // A A F E A A D E
    for (int bar = 0; bar < 8; ++bar) {
        const int r = roots[bar];
        sequence(t, bar * 4 * kBeat, kBeat / 2, {r, R, r + 7, R, r + 12, R, r + 7, R}, pluck);
    }
    Note tune = tone(0, 0.2, 0, 0.22);
    tune.decay = 5;
    tune.release = 0.05;
    const std::vector<int> melody = {
        7, R, R, R, 8, 7, R, R,   7, R, 6, R, 7, R, R, R,   3, R, R, R, 5, 3, R, R,   2, R, 1, R, 2, R, R, R,
        0, R, 3, R, 7, R, 12, R,  11, R, R, R, 7, R, R, R,  8, R, 7, R, 5, R, 3, R,   2, R, R, R, -1, R, R, R};
    sequence(t, 0, kBeat / 2, melody, tune);
    for (int beat = 0; beat < 32; ++beat) hat(t, beat * kBeat, 0.06, uint32_t(71 + beat));
    return t.finish(0.7);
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
        {"MenuMusic", "the menu's music, a 16 s loop", &menuMusic},
        {"BackgroundMusic", "the music behind the play, a 16 s loop", &backgroundMusic},
    };
    return list;
}

}  // namespace soundgen
