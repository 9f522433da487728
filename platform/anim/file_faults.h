#pragma once
// Reading the animation files: their faults as "FILE:LINE: problem" lines, and the
// checks their values share (known keys, finite 32-bit numbers, vectors).
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/json.h"
#include "platform/core/math.h"

namespace ph {

class FileFaults {
public:
    FileFaults(std::string file, std::vector<std::string>& out) : file_(std::move(file)), out_(out), start_(out.size()) {}

    void at(int line, const std::string& problem);
    void at(const JsonValue& v, const std::string& problem) { at(v.line, problem); }
    bool any() const { return out_.size() != start_; }
    const std::string& file() const { return file_; }

    // Every key of `object` is one of `keys`; the others are faults ("unknown key", with
    // a near name). `what` names the object in messages ("a track").
    void knownKeys(const JsonValue& object, std::initializer_list<const char*> keys, std::string_view what);
    // `v`, found at `at` ("tracks[2]"), is `what` ("a track"): an object of `keys`
    // shaped as `shape` says. Otherwise one fault "AT: WHAT is SHAPE; got V" and false;
    // unknown keys are faults too, but the object is still read.
    bool entry(const JsonValue& v, const std::string& at, std::string_view what, std::string_view shape,
               std::initializer_list<const char*> keys);

private:
    std::string file_;
    std::vector<std::string>& out_;
    size_t start_;
};

// A number that is finite as a 32-bit float (1e39 is not).
bool finiteFloat(const JsonValue& v, float& out);
// [x, y, z] of such numbers.
bool vec3Of(const JsonValue& v, Vec3& out);

}  // namespace ph
