/*
 * Formats numbers for content messages and holds the positive-value test that colliders share.
 */
#include "platform/physics/checks.h"

#include <cmath>
#include <cstdio>

#include "platform/content/class_check.h"

namespace ph {

std::string shortNumber(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

void requirePositive(ClassCheck& check, const char* field, float v) {
    // The negated comparison also catches NaN; infinity needs the second test.
    if (!(v > 0) || !std::isfinite(v)) check.fail(field, "must be above 0, got " + shortNumber(v));
}

}  // namespace ph
