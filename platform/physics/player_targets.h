#pragma once
// What the script steps that drive the player share, here and in other services (the
// navigation's walk_to): how a step names its target, the player it drives, and the
// point of a target it aims at.
#include <string>

#include "platform/content/json.h"
#include "platform/core/math.h"

namespace ph {

class FirstPersonController;
class Object;
class World;

// "tag:NAME" or "path:A/B", with something after the colon.
bool isTargetText(const JsonValue& v);

// The one object a target names: active objects first, inactive ones when none is
// active. Empty, and `out` set; or what is wrong (none, or several, with their paths).
std::string oneObject(World& w, const std::string& text, Object*& out);

// The player: the first controller enabled on an active object, else the first there
// is at all (switched off: its input waits for it). Null without one.
FirstPersonController* scriptPlayer(World& w);
inline constexpr const char* kNoScriptPlayer =
    "no FirstPersonController in the loaded scenes: this step drives the player";

// The centre of the target's collider (not a controller's), or its position without one.
Vec3 aimPoint(const Object& target);

}  // namespace ph
