// A headless script: parsed and checked against the registry at 60 fps.
#include "fuzz/fuzz_target.h"
#include "platform/script/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ph::Script script;
    std::vector<std::string> errors;
    ph::Script::parse(ph::fuzz::text(data, size), "fuzz.json", nullptr, 60, script, errors);
    return 0;
}
