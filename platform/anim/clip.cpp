/*
 * Turns clip text into keyed tracks and events, checks them, and samples the tracks at a time.
 * parseClip reads the JSON through readTrack and readKeys into a local clip, gathering faults as
 * it goes, and then runs checkWhole for the rules that need the whole clip; validateClip runs the
 * same check on a clip built in code. Sampling does no checking of its own: it relies on at least
 * one key, strictly ascending times and one value per time, which these checks establish.
 * sampleVec3 and sampleRotation share one key search, whose cursor belongs to the caller, so the
 * clip data stays const during playback.
 */
#include "platform/anim/clip.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/file_faults.h"
#include "platform/content/json.h"

namespace ph {

// readTrack compares a file's text with the same three words, so a change of spelling here has to
// be made there too. The "?" is for a value outside the enumerators.
const char* trackPropertyName(TrackProperty p) {
    switch (p) {
        case TrackProperty::Position: return "position";
        case TrackProperty::Rotation: return "rotation";
        case TrackProperty::Scale: return "scale";
    }
    return "?";
}

// --- sampling ------------------------------------------------------------------------

namespace {

// The key i with times[i] <= t < times[i + 1], for t inside the keys.
uint32_t segmentAt(const std::vector<float>& times, float t, uint32_t& cursor) {
    // Needs at least two keys and times[0] <= t < times[last]. A cursor at or past the last key
    // restarts at 0, so times[i + 1] exists whatever the caller passes. With times 0, 1, 2, 4 and
    // cursor 0, t = 1.5 is found by stepping to key 1, while t = 3 takes the binary search:
    // upper_bound gives index 3, less one is key 2. A loop's wrap back to the start usually takes
    // the search too.
    const size_t last = times.size() - 1;
    uint32_t i = cursor < last ? cursor : 0;
    if (!(times[i] <= t && t < times[i + 1])) {
        if (i + 2 <= last && times[i + 1] <= t && t < times[i + 2]) ++i;  // the next key: playing on
        else i = uint32_t(std::upper_bound(times.begin(), times.end(), t) - times.begin() - 1);
    }
    cursor = i;
    return i;
}

// Where t falls: the key before it and how far towards the next (0..1); u < 0 means
// t is at or outside an end, and `i` is that end's key.
float where(const std::vector<float>& times, float t, uint32_t& cursor, uint32_t& i) {
    // The ends are settled first, and a single key counts as an end for any t. That leaves
    // segmentAt a t strictly between the first and last key. The cursor is left alone at the ends.
    const size_t n = times.size();
    if (n == 1 || t <= times[0]) {
        i = 0;
        return -1;
    }
    if (t >= times[n - 1]) {
        i = uint32_t(n - 1);
        return -1;
    }
    i = segmentAt(times, t, cursor);
    // Strictly ascending times keep the divisor above 0, and t at or past key i keeps the result
    // from being negative, so it can't be mistaken for the -1 of an end. Keys at 1 and 3 with t =
    // 1.5 give 0.25.
    return (t - times[i]) / (times[i + 1] - times[i]);
}

}  // namespace

// Both inputs are expected to be unit quaternions. The weights come from the angle between them:
// at d = 0 and u = 0.5 the angle is 90 degrees and each weight is about 0.707.
Quat slerpRotation(Quat a, Quat b, float u) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation, so flipping one end when the dot product is negative changes
    // the path and not the destination.
    if (d < 0) {  // the short way round
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa, wb;
    // Close to d = 1 the sine in the divisor goes to 0, and rounding can push d above 1, where
    // acos gives NaN. Plain linear weights are used there; at this limit the two rotations are
    // less than 4 degrees apart, so the speed hardly differs.
    if (d > 0.9995f) {
        wa = 1 - u;
        wb = u;
    } else {
        float angle = std::acos(d), s = std::sin(angle);
        wa = std::sin((1 - u) * angle) / s;
        wb = std::sin(u * angle) / s;
    }
    Quat q{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
    // Linear weights give a result slightly shorter than 1, and rounding drifts the other branch,
    // so both are brought back to unit length.
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

// A negative u returns the end key as it is. This also keeps values[i + 1] from being read past
// the last key.
Vec3 ClipTrack::sampleVec3(float t, uint32_t& cursor) const {
    uint32_t i = 0;
    float u = where(times, t, cursor, i);
    if (u < 0) return values[i];
    return values[i] + (values[i + 1] - values[i]) * u;
}

Quat ClipTrack::sampleRotation(float t, uint32_t& cursor) const {
    uint32_t i = 0;
    float u = where(times, t, cursor, i);
    if (u < 0) return rotations[i];
    return slerpRotation(rotations[i], rotations[i + 1], u);
}

// With a length of 2 s, t = 5 gives 1 when looping and 2 when not. A looping t of 3.9999995 leaves
// 1.9999995, within the tolerance of the end, so it gives 0. The fmod needs a length above 0,
// which checkWhole demands of looping clips.
double ClipData::clipTime(double t) const {
    if (t <= 0) return 0;
    if (!loop) return std::min<double>(t, length);
    double w = std::fmod(t, double(length));
    // A time within the tolerance of a loop's end counts as the start of the next.
    return length - w <= kClipTolerance ? 0 : w;
}

// A clip of length 0 that does not loop has ended at t = 0 already.
bool ClipData::ended(double t) const { return !loop && t >= double(length) - kClipTolerance; }

// A linear search that returns the first match; checkWhole refuses a second track for the same
// pair. The pointer is into `tracks` and dies with any change that moves its elements.
const ClipTrack* ClipData::track(std::string_view object, TrackProperty property) const {
    for (auto& t : tracks)
        if (t.object == object && t.property == property) return &t;
    return nullptr;
}

// --- reading ---------------------------------------------------------------------------

namespace {

// Gives, for example, tracks[2] ("Door/Hinge" rotation), or tracks[0] (the object's position) when
// the path is empty.
std::string trackLabel(size_t index, const ClipTrack& t) {
    return "tracks[" + std::to_string(index) + "] (" +
           (t.object.empty() ? std::string("the object's ") : "\"" + t.object + "\" ") + trackPropertyName(t.property) +
           ")";
}

// "Door/Hinge": names separated by single slashes, no '#'.
bool goodObjectPath(const std::string& p) {
    // Refuses the empty path as well; readTrack lets "" through before asking here.
    if (p.empty() || p.front() == '/' || p.back() == '/' || p.find("//") != std::string::npos) return false;
    return p.find('#') == std::string::npos;
}

// What only the whole clip shows: key order, one track per object and property, the
// length against the keys and events. The values' own faults were found as they were read.
// `fromFile`: the file's reading has reported tracks without keys already.
void checkWhole(const ClipData& clip, FileFaults& faults, bool fromFile, bool lengthWritten, int lengthLine) {
    // The latest finite key or event time, for comparison with the length. Times that are not
    // finite are reported but kept out of it.
    float last = 0;
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const ClipTrack& t = clip.tracks[i];
        const std::string label = trackLabel(i, t);
        for (size_t j = 0; j < i; ++j)
            if (clip.tracks[j].object == t.object && clip.tracks[j].property == t.property)
                faults.at(t.line, label + ": a second track of the same object and property (the first is tracks[" +
                                      std::to_string(j) + "]); merge their keys");
        if (t.times.empty() && !fromFile) faults.at(t.line, label + ": has no keys; give it at least one");
        for (size_t k = 0; k < t.times.size(); ++k) {
            const int line = k < t.keyLines.size() ? t.keyLines[k] : t.line;
            // Tested as "not greater", so equal times fail along with descending ones. Two keys at
            // one time would make the divisor in `where` 0.
            if (!std::isfinite(t.times[k]) || t.times[k] < 0)
                faults.at(line, label + ": keys[" + std::to_string(k) + "]: time must be a finite number of s >= 0");
            else if (k > 0 && !(t.times[k] > t.times[k - 1]))
                faults.at(line, label + ": a key at " + formatNumber(t.times[k], JsonValue::Precision::Float) +
                                    " s after one at " + formatNumber(t.times[k - 1], JsonValue::Precision::Float) +
                                    " s: keys go in time order, one per time");
            if (std::isfinite(t.times[k])) last = std::max(last, t.times[k]);
        }
        bool valuesFinite = true;
        for (auto& v : t.values) valuesFinite = valuesFinite && std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
        for (auto& q : t.rotations)
            valuesFinite = valuesFinite && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
        if (!valuesFinite) faults.at(t.line, label + ": a key's value is not finite (NaN or infinite)");
    }
    for (size_t i = 0; i < clip.events.size(); ++i) {
        const ClipEvent& e = clip.events[i];
        if (!std::isfinite(e.time) || e.time < 0)
            faults.at(e.line, "events[" + std::to_string(i) + "]: time must be a finite number of s >= 0");
        else last = std::max(last, e.time);
        if (e.operation.empty()) faults.at(e.line, "events[" + std::to_string(i) + "]: names no operation");
    }
    if (!std::isfinite(clip.length) || clip.length < 0) {
        faults.at(lengthLine, "length must be a finite number of s >= 0");
    } else if (lengthWritten && clip.length < last) {
        // Applies to a length that was given; one derived from the keys and events can't be
        // shorter than them.
        faults.at(lengthLine, "length " + formatNumber(clip.length, JsonValue::Precision::Float) +
                                  " s is shorter than the last key or event, at " +
                                  formatNumber(last, JsonValue::Precision::Float) + " s");
    } else if (clip.loop && !(clip.length > 0)) {
        // Looping code divides by the length. A looping clip whose one key is at 0, with no events
        // and no length given, derives a length of 0 and ends up here.
        faults.at(lengthLine, "a looping clip needs a length above 0: give it keys at two times, or \"length\"");
    }
}

void readKeys(const JsonValue& keys, ClipTrack& t, const std::string& label, FileFaults& faults) {
    if (!keys.isArray()) {
        faults.at(keys, label + ": \"keys\" is a list of { \"time\": s, \"value\": [x, y, z] }; got " + keys.dump());
        return;
    }
    for (size_t k = 0; k < keys.size(); ++k) {
        const JsonValue& key = keys.items()[k];
        const std::string at = label + ": keys[" + std::to_string(k) + "]";
        if (!faults.entry(key, at, "a key", "{ \"time\": s, \"value\": [x, y, z] }", {"time", "value"})) continue;
        const JsonValue* time = key.find("time");
        const JsonValue* value = key.find("value");
        float s = 0;
        Vec3 v;
        bool ok = true;
        if (!time || !finiteFloat(*time, s) || s < 0) {
            faults.at(time ? *time : key, at + ": \"time\" is a finite number of s >= 0; got " + (time ? time->dump() : "nothing"));
            ok = false;
        }
        if (!value || !vec3Of(*value, v)) {
            const char* shape = t.property == TrackProperty::Rotation ? "[x, y, z] in degrees" : "[x, y, z]";
            faults.at(value ? *value : key, at + ": \"value\" is three finite numbers " + std::string(shape) + "; got " +
                                                (value ? value->dump() : "nothing"));
            ok = false;
        }
        // Line, time and value are added together or not at all, which keeps the three lists
        // parallel. Both checks above run first, so a key with two faults reports both.
        if (!ok) continue;
        t.keyLines.push_back(key.line);
        t.times.push_back(s);
        // Angles become quaternions here, so the turn between two keys is no longer known: keys at
        // 0 and 270 degrees about one axis play as 90 degrees the other way. A longer turn needs
        // keys in between, each less than 180 degrees from the last.
        if (t.property == TrackProperty::Rotation) t.rotations.push_back(Quat::euler(v));
        else t.values.push_back(v);
    }
}

void readTrack(const JsonValue& tv, size_t index, ClipData& clip, FileFaults& faults) {
    const std::string at = "tracks[" + std::to_string(index) + "]";
    if (!faults.entry(tv, at, "a track", "{ \"object\": \"Child\", \"property\": \"rotation\", \"keys\": [...] }",
                      {"object", "property", "keys"}))
        return;
    ClipTrack t;
    t.line = tv.line;
    if (const JsonValue* o = tv.find("object")) {
        if (!o->isString() || (!o->asString().empty() && !goodObjectPath(o->asString())))
            faults.at(*o, at + ": \"object\" is a path below the clip's object (\"Door/Hinge\"), or \"\" for the object itself; got " +
                              o->dump());
        else t.object = o->asString();
    }
    const JsonValue* p = tv.find("property");
    std::string prop = p && p->isString() ? p->asString() : std::string();
    if (prop == "position") t.property = TrackProperty::Position;
    else if (prop == "rotation") t.property = TrackProperty::Rotation;
    else if (prop == "scale") t.property = TrackProperty::Scale;
    else {
        // Reading the track stops here, because the property decides whether its keys go to
        // `rotations` or `values`.
        faults.at(p ? *p : tv, at + ": \"property\" is \"position\", \"rotation\" or \"scale\"; got " + (p ? p->dump() : "nothing"));
        return;
    }
    const JsonValue* keys = tv.find("keys");
    if (!keys) {
        faults.at(tv, trackLabel(index, t) + ": has no \"keys\"");
        return;
    }
    // Reported here at the list's own line; parseClip tells checkWhole that the clip is from a
    // file, so it isn't reported twice.
    if (keys->isArray() && keys->size() == 0) faults.at(*keys, trackLabel(index, t) + ": has no keys; give it at least one");
    readKeys(*keys, t, trackLabel(index, t), faults);
    // Kept whatever its keys: the ones that read well have their order checked, and
    // the tracks keep their places for messages.
    clip.tracks.push_back(std::move(t));
}

}  // namespace

// Reading goes on after most faults, so one run can report many. Text that isn't JSON, or whose
// top level isn't an object, ends it at once.
bool parseClip(std::string_view text, const std::string& file, ClipData& out, std::vector<std::string>& errors) {
    FileFaults faults(file, errors);
    JsonValue doc;
    JsonError je;
    if (!parseJson(text, doc, je)) {
        faults.at(je.line, je.message);
        return false;
    }
    if (!doc.isObject()) {
        faults.at(doc, "a clip is an object: { \"loop\": false, \"tracks\": [...], \"events\": [...] }");
        return false;
    }
    faults.knownKeys(doc, {"loop", "length", "tracks", "events"}, "a clip");
    ClipData clip;
    clip.file = file;
    bool lengthWritten = false;
    int lengthLine = doc.line;
    if (const JsonValue* loop = doc.find("loop")) {
        if (!loop->isBool()) faults.at(*loop, "\"loop\" is true or false; got " + loop->dump());
        else clip.loop = loop->asBool();
    }
    if (const JsonValue* tracks = doc.find("tracks")) {
        if (!tracks->isArray()) faults.at(*tracks, "\"tracks\" is a list of tracks; got " + tracks->dump());
        else
            for (size_t i = 0; i < tracks->size(); ++i) readTrack(tracks->items()[i], i, clip, faults);
    }
    if (const JsonValue* events = doc.find("events")) {
        if (!events->isArray()) faults.at(*events, "\"events\" is a list of { \"time\": s, \"operation\": \"Name\" }; got " + events->dump());
        else
            for (size_t i = 0; i < events->size(); ++i) {
                const JsonValue& ev = events->items()[i];
                const std::string at = "events[" + std::to_string(i) + "]";
                if (!faults.entry(ev, at, "an event", "{ \"time\": s, \"operation\": \"Name\" }", {"time", "operation"}))
                    continue;
                const JsonValue* time = ev.find("time");
                const JsonValue* op = ev.find("operation");
                ClipEvent e;
                e.line = ev.line;
                if (!time || !finiteFloat(*time, e.time) || e.time < 0) {
                    faults.at(time ? *time : ev, at + ": \"time\" is a finite number of s >= 0; got " + (time ? time->dump() : "nothing"));
                    continue;
                }
                if (!op || !op->isString() || op->asString().empty()) {
                    faults.at(op ? *op : ev, at + ": \"operation\" names an operation of the object; got " + (op ? op->dump() : "nothing"));
                    continue;
                }
                e.operation = op->asString();
                clip.events.push_back(std::move(e));
            }
    }
    if (const JsonValue* length = doc.find("length")) {
        lengthLine = length->line;
        if (!finiteFloat(*length, clip.length) || clip.length < 0) {
            faults.at(*length, "\"length\" is a finite number of s >= 0; got " + length->dump());
            // Back to 0 so that the rejected number can't take part in the maximum below, which
            // then derives a length for the remaining checks.
            clip.length = 0;
        } else {
            lengthWritten = true;
        }
    }
    // Taking the last key as the latest relies on ascending times; where they aren't, checkWhole
    // reports a fault and the clip is dropped.
    if (!lengthWritten) {
        for (auto& t : clip.tracks)
            if (!t.times.empty()) clip.length = std::max(clip.length, t.times.back());
        for (auto& e : clip.events) clip.length = std::max(clip.length, e.time);
    }
    checkWhole(clip, faults, true, lengthWritten, lengthLine);
    if (faults.any()) return false;
    // Events are called in list order, so they must be in time order; the stable sort keeps file
    // order among equal times. It follows the fault check, which has ruled out NaN times that
    // would break the comparison.
    std::stable_sort(clip.events.begin(), clip.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
    out = std::move(clip);
    return true;
}

bool validateClip(const ClipData& clip, std::vector<std::string>& errors) {
    FileFaults faults(clip.file.empty() ? "clip" : clip.file, errors);
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const ClipTrack& t = clip.tracks[i];
        // Sampling indexes this list with an index found in `times`, so the counts must match.
        // Only the list the property uses is counted.
        size_t want = t.property == TrackProperty::Rotation ? t.rotations.size() : t.values.size();
        if (want != t.times.size())
            faults.at(t.line, trackLabel(i, t) + ": " + std::to_string(t.times.size()) + " times but " +
                                  std::to_string(want) + " values");
    }
    // The length counts as given, so one left at 0 with later keys is a fault and isn't derived.
    // Tracks without keys are reported here, as no reading step has done it.
    checkWhole(clip, faults, false, true, 0);
    // The clip is const and can't be sorted here, so the caller must supply events in time order;
    // equal times pass.
    for (size_t i = 1; i < clip.events.size(); ++i)
        if (clip.events[i].time < clip.events[i - 1].time) faults.at(clip.events[i].line, "events go in time order");
    return !faults.any();
}

}  // namespace ph
