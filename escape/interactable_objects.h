#pragma once
// A usable thing of the escape house: what kind it is and the hint the HUD shows while
// the player looks at it. Pick-up items lie on layer 12, task objects on layer 14
// (used ones move to layer 0); the look-at ray offers them by that layer.
#include <string>

#include "escape/missing_log.h"
#include "escape/object_type.h"
#include "platform/core/component.h"
#include "prank/door_controller.h"

class InteractableObjects : public ph::Component {
public:
    // What `hint` holds when the scene leaves it out: no hint at all, so the label
    // keeps its text. `"hint": ""` is a hint, an empty one. A control character no
    // hint text has.
    static const std::string kNoHint;

    // --- scene-set ---------------------------------------------------------
    ObjectType objectType = ObjectType::Door;
    std::string hint = kNoHint;
    // The door on this object, taken at start: a door's hint shows only while locked.
    ph::Ref<DoorController> doorController;

    // --- lifecycle ---------------------------------------------------------
    void start() override;

    // --- operations ----------------------------------------------------------
    // Writes the hint into the HUD's hint label: when there is one, and for a door
    // only while it is locked.
    void ShowHint();

    void checkContent(ph::ClassCheck& check) const;

private:
    MissingLog missing_;
};
