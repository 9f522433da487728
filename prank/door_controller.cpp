/*
 * Turns open and close requests into the animator's "Open" parameter: start picks the controller,
 * each request asks haveAnimator before touching it, and isOpen records the request even with no
 * controller to move.
 */
#include "prank/door_controller.h"

#include "platform/content/class_check.h"
#include "platform/core/world.h"

void DoorController::start() {
    if (!animator) animator = object().getComponent<ph::AnimationController>();
}

bool DoorController::haveAnimator() {
    if (animator) return true;
    // A door without a controller still keeps its isOpen; one line per door and load.
    if (!warned_) log(object().path() + ": DoorController: no AnimationController to open or close");
    warned_ = true;
    return false;
}

void DoorController::DoorOpen() {
    if (isLocked) return;
    // The order of the tests matters: haveAnimator comes first so that a null animator is never
    // dereferenced. "Open" is written only when it would change and layer 0 is at rest; a request
    // during a blend is not queued.
    if (haveAnimator() && !animator->getBool("Open") && !animator->isInTransition(0)) animator->setBool("Open", true);
    isOpen = true;  // also when the parameter was left alone
}

void DoorController::DoorClose() {
    if (haveAnimator() && animator->getBool("Open") && !animator->isInTransition(0)) animator->setBool("Open", false);
    isOpen = false;
}

void DoorController::checkContent(ph::ClassCheck& check) const {
    if (!check.target("animator") &&
        check.object().findComponent(*ph::Registry::get().classFor(typeid(ph::AnimationController))) < 0)
        check.fail("animator", "is required, or an AnimationController on its object: the controller whose \"Open\" moves the door");
}

PH_COMPONENT(DoorController, PH_FIELD(animator), PH_FIELD(isOpen), PH_FIELD(isEnemy), PH_FIELD(isLocked),
             PH_OP(DoorOpen), PH_OP(DoorClose), PH_CHECK(checkContent));
