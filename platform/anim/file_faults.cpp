/*
 * Collects the faults of one input file as text lines in a list the caller owns, and turns JSON
 * numbers into floats. knownKeys and entry report through at and carry on, so one pass can gather
 * several faults; finiteFloat and vec3Of only return false and leave the message to their caller.
 */
#include "platform/anim/file_faults.h"

#include <cfloat>
#include <cmath>

#include "platform/content/scene_check.h"

namespace ph {

void FileFaults::at(int line, const std::string& problem) {
    // A line of 0 or less leaves the number out: "a.json: problem" rather than "a.json:7:
    // problem".
    out_.push_back(file_ + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + problem);
}

void FileFaults::knownKeys(const JsonValue& object, std::initializer_list<const char*> keys, std::string_view what) {
    std::vector<std::string> names(keys.begin(), keys.end());
    for (auto& [key, v] : object.members()) {
        bool known = false;
        for (auto& n : names) known = known || n == key;
        if (!known)
            at(v, "unknown key \"" + key + "\" in " + std::string(what) + didYouMean(key, names) + " (keys: " +
                      nameList(names) + ")");
    }
}

bool FileFaults::entry(const JsonValue& v, const std::string& at, std::string_view what, std::string_view shape,
                       std::initializer_list<const char*> keys) {
    if (!v.isObject()) {
        this->at(v, at + ": " + std::string(what) + " is " + std::string(shape) + "; got " + v.dump());
        return false;
    }
    knownKeys(v, keys, what);
    return true;
}

bool finiteFloat(const JsonValue& v, float& out) {
    // Negating the comparison makes NaN fail as well, and the range is tested before the narrowing
    // cast below.
    if (!v.isNumber() || !(std::fabs(v.asNumber()) <= double(FLT_MAX))) return false;
    out = float(v.asNumber());
    return true;
}

bool vec3Of(const JsonValue& v, Vec3& out) {
    if (!v.isArray() || v.size() != 3) return false;
    float f[3];
    for (size_t i = 0; i < 3; ++i)
        if (!finiteFloat(v.items()[i], f[i])) return false;
    // Written only after all three numbers pass, so a failure leaves `out` untouched.
    out = {f[0], f[1], f[2]};
    return true;
}

}  // namespace ph
