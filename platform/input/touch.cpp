/*
 * Converts touch phases to and from their lower-case names through one table indexed by the enum's
 * value, so the table's order must follow TouchPhase.
 */
#include "platform/input/touch.h"

namespace ph {

namespace {
constexpr const char* kPhaseNames[] = {"began", "moved", "stationary", "ended", "cancelled"};
}

const char* touchPhaseName(TouchPhase p) { return kPhaseNames[size_t(p)]; }

bool touchPhaseByName(std::string_view name, TouchPhase& out) {
    for (size_t i = 0; i < std::size(kPhaseNames); ++i)
        if (name == kPhaseNames[i]) {
            out = TouchPhase(i);
            return true;
        }
    return false;
}

}  // namespace ph
