// An animation clip file: parsed, and what parses validated.
#include "fuzz/fuzz_target.h"
#include "platform/anim/clip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ph::ClipData clip;
    std::vector<std::string> errors;
    if (ph::parseClip(ph::fuzz::text(data, size), "fuzz.clip.json", clip, errors)) ph::validateClip(clip, errors);
    return 0;
}
