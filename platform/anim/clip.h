#pragma once
// An animation clip: keyed tracks of the local position, rotation and scale of an
// object and of named objects below it, and events that call an operation of the
// object at a clip time. Read from a `.clip.json` file (docs/scene-format.md) or made
// in code.
//
// Sampling is linear between keys (rotations the short way round) and holds the first
// and last key outside them. A clip's length is the time of its last key or event,
// unless the file gives a longer one.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace ph {

enum class TrackProperty : uint8_t { Position, Rotation, Scale };

// "position", "rotation", "scale".
const char* trackPropertyName(TrackProperty p);

struct ClipTrack {
    std::string object;          // a path below the clip's object ("Door/Hinge"); empty: the object itself
    TrackProperty property = TrackProperty::Position;
    std::vector<float> times;    // s, >= 0, strictly ascending; at least one
    std::vector<Vec3> values;    // Position (m, local), Scale: one per time
    std::vector<Quat> rotations; // Rotation (local): one per time
    int line = 0;                // in the clip's file; 0 for a track made in code
    std::vector<int> keyLines;   // each key's line in the file; empty for a track made in code

    size_t keyCount() const { return times.size(); }
    // The value at clip time `t` (s). `cursor` is the key the last sample started from,
    // kept by the caller so that playing forward finds its keys at once; any value works.
    Vec3 sampleVec3(float t, uint32_t& cursor) const;
    Quat sampleRotation(float t, uint32_t& cursor) const;
};

struct ClipEvent {
    float time = 0;          // s of clip time, 0 to the clip's length
    std::string operation;   // an operation without arguments on the clip's object
    int line = 0;
};

struct ClipData {
    std::string file;                // as messages name it
    float length = 0;                // s, >= every key and event time
    bool loop = false;               // wraps at its length (then length > 0)
    std::vector<ClipTrack> tracks;   // one per object and property
    std::vector<ClipEvent> events;   // by time, then file order

    // Where `t` (s since the clip began, >= 0) falls in the clip: wrapped when it
    // loops, held at the length when it does not.
    double clipTime(double t) const;
    // Whether `t` (s since it began) is past the end of a clip that does not loop.
    bool ended(double t) const;
    // Calls fn(event) for each event reached as the time since the clip began goes
    // from `from` to `to` (s, to >= from): those with from < e <= to, the events of
    // every loop passed over (at most kMaxLoopsPerStep of them), and, when `first`
    // says this is the clip's first advance, those at 0 too. A time counts as reached
    // 1 µs early, as due times do. `fn` returns false to stop.
    template <class F>
    void forEachEventReached(double from, double to, bool first, F&& fn) const;

    // The track for (object path, property), or null.
    const ClipTrack* track(std::string_view object, TrackProperty property) const;

    static constexpr int kMaxLoopsPerStep = 64;
};

// From a to b by u (0..1) at an even turning speed, the short way round.
Quat slerpRotation(Quat a, Quat b, float u);

// Reads a clip file's text. Each fault is one line "FILE:LINE: problem" in `errors`;
// false (and `out` untouched) when there is any.
bool parseClip(std::string_view text, const std::string& file, ClipData& out, std::vector<std::string>& errors);

// Checks a clip made in code as parseClip checks a file: keys in order, finite values,
// events within the length. Faults name the clip's `file` (or "clip").
bool validateClip(const ClipData& clip, std::vector<std::string>& errors);

// --- inline ------------------------------------------------------------------------

inline constexpr double kClipTolerance = 1e-6;  // s: a time counts as reached this early

template <class F>
void ClipData::forEachEventReached(double from, double to, bool first, F&& fn) const {
    if (events.empty() || to < from) return;
    if (!loop) {
        double a = first ? -1.0 : std::min<double>(from, length), b = std::min<double>(to, length);
        for (const ClipEvent& e : events)
            if (a < e.time - kClipTolerance && e.time - kClipTolerance <= b)
                if (!fn(e)) return;
        return;
    }
    // Looping: the events of each pass the step crosses, pass by pass.
    const double len = length;
    // From the pass before `from`'s: the tests below are exact, starting early is safe.
    double pass = std::max(0.0, std::floor(from / len) - 1);
    for (int n = 0; n <= kMaxLoopsPerStep; ++n, pass += 1) {
        double base = pass * len;
        if (base - kClipTolerance > to) return;
        for (const ClipEvent& e : events) {
            double at = base + e.time;
            bool after = first ? at >= -kClipTolerance : from < at - kClipTolerance;
            if (after && at - kClipTolerance <= to)
                if (!fn(e)) return;
        }
    }
}

}  // namespace ph
