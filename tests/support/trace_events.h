#pragma once
// A trace kept in memory, read back as its events.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/content/json.h"
#include "platform/core/trace.h"

namespace ph::test {

// The events named `name` (all of them when empty), in the order traced.
inline std::vector<JsonValue> traceEvents(const Trace& trace, std::string_view name = {}) {
    std::vector<JsonValue> out;
    const std::string& all = trace.lines();
    for (size_t start = 0; start < all.size();) {
        size_t end = all.find('\n', start);
        JsonValue v;
        JsonError e;
        EXPECT_TRUE(parseJson(std::string_view(all).substr(start, end - start), v, e)) << e.message;
        if (name.empty() || v.find("event")->asString() == name) out.push_back(v);
        start = end + 1;
    }
    return out;
}

}  // namespace ph::test
