#pragma once
// An escape-mode door (or drawer): opened and closed through the bool "Open" of its
// animation controller, whose layer 0 blends between the closed and the open pose.
// A request made while layer 0 blends leaves the parameter alone, so `isOpen` (the
// last request) can differ from the pose until the next request. The chasing teacher
// opens doors its vision ray meets; scripts and buttons may open and close them.
#include "platform/anim/animation_controller.h"
#include "platform/core/component.h"

class DoorController : public ph::Component {
public:
    // --- scene-set ---------------------------------------------------------
    // Drives the door through "Open"; when left unset, the controller on this
    // object, taken at start.
    ph::Ref<ph::AnimationController> animator;
    bool isOpen = false;    // the door was last told to open (true) or to close
    bool isEnemy = false;   // set by the chasing teacher before it opens the door; nothing reads it
    bool isLocked = false;  // a locked door ignores DoorOpen; the escape hints show only on locked doors

    // --- lifecycle ---------------------------------------------------------
    void start() override;

    // --- operations (the chasing teacher, scripts, buttons) ------------------
    void DoorOpen();
    void DoorClose();  // no lock test: a locked open door closes

    void checkContent(ph::ClassCheck& check) const;

private:
    // True when there is a controller to drive; without one, logs once for this door.
    bool haveAnimator();
    bool warned_ = false;
};
