// The JSON reader: any bytes parse or fail with a line, and what parses dumps and
// parses back to the same value.
#include <cstdlib>

#include "fuzz/fuzz_target.h"
#include "platform/content/json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ph::JsonValue v, back;
    ph::JsonError e;
    if (!ph::parseJson(ph::fuzz::text(data, size), v, e)) return 0;
    const std::string dumped = v.dump();
    if (!ph::parseJson(dumped, back, e) || back.dump() != dumped) std::abort();
    return 0;
}
