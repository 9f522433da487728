#pragma once
// Error lists as one text, for test failure messages.
#include <string>
#include <vector>

namespace ph::test {

inline std::string joinedLines(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += l + "\n";
    return out;
}

}  // namespace ph::test
