// A settings file, checked against the declared settings, then applied.
#include "fuzz/fuzz_target.h"
#include "platform/content/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = ph::fuzz::text(data, size);
    std::vector<std::string> errors;
    if (!ph::Settings::check(text, "fuzz.json", errors)) return 0;
    ph::Settings settings;
    settings.apply(text, "fuzz.json", errors);
    return 0;
}
