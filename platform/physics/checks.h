#pragma once
// Small helpers for the physics classes' content checks.
#include <string>

#include "platform/core/math.h"

namespace ph {

class ClassCheck;

// "0.3", "-1", "1e+06": a number as a message shows it.
std::string shortNumber(float v);

// Fails `field` when `v` is not above 0.
void requirePositive(ClassCheck& check, const char* field, float v);

}  // namespace ph
