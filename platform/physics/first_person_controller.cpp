/*
 * Supplies the player's settings and input state that PhysicsWorld reads when it turns and walks
 * the capsule. The movement itself happens there: turn() and walk() ask here whether input is
 * accepted, whether the body is frozen, which camera to pitch and which way to go. Content checks
 * reject values the motion code could not use sensibly.
 */
#include "platform/physics/first_person_controller.h"

#include "platform/content/class_check.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/checks.h"
#include "platform/physics/rigid_body.h"

namespace ph {

namespace {
// Depth first: a child's own camera wins, then its whole subtree is searched before the next
// sibling. The object itself is not looked at.
Camera* firstCameraBelow(const Object& o) {
    for (int i = 0; i < o.childCount(); ++i) {
        const Object& ch = *o.child(i);
        if (Camera* c = ch.getComponent<Camera>()) return c;
        if (Camera* c = firstCameraBelow(ch)) return c;
    }
    return nullptr;
}
}  // namespace

bool FirstPersonController::takesInput() const {
    if (!controls.anchor()) return true;  // unset
    // A reference that was set but no longer resolves blocks input, unlike one never set.
    const Object* c = controls.get();
    return c && c->activeInHierarchy();
}

Vec2 FirstPersonController::wishedMove() const {
    const Input* in = world().service<Input>();
    // The cap applies to the sum, so using both sources together gains no extra speed over the
    // limit.
    return capLength(input_.move() + (in ? in->move() : Vec2{}));
}

bool FirstPersonController::frozen() const {
    // While this holds, walk() zeroes the velocity and fall speed, and turn() discards the pending
    // look.
    const RigidBody* rb = object().getComponent<RigidBody>();
    return rb && rb->isKinematic;
}

Camera* FirstPersonController::viewCamera() const {
    if (Camera* c = camera.get()) return c;
    // Searched again on each call while the reference does not resolve.
    return firstCameraBelow(object());
}

void FirstPersonController::start() {
    // Only an unset reference is filled in, so a camera chosen in the scene is kept.
    if (!camera.anchor())
        if (Camera* c = firstCameraBelow(object())) camera = c;
}

void FirstPersonController::checkContent(ClassCheck& check) const {
    if (isTrigger) check.fail("isTrigger", "the player's capsule is solid: leave isTrigger false");
    if (check.written("center")) check.fail("center", "the player's capsule is centred on its pivot: place the object instead");
    requirePositive(check, "radius", radius);
    if (radius > 0 && !(height >= 2 * radius))
        check.fail("height", "must be at least 2 x radius (" + shortNumber(2 * radius) + "), got " + shortNumber(height));
    // These range tests are negated so that NaN fails them as well.
    if (!(walkSpeed >= 0)) check.fail("walkSpeed", "must be 0 or more, got " + shortNumber(walkSpeed));
    if (!(stepOffset >= 0)) check.fail("stepOffset", "must be 0 or more, got " + shortNumber(stepOffset));
    if (!(slopeLimit >= 0 && slopeLimit <= 90)) check.fail("slopeLimit", "must be 0 to 90 degrees, got " + shortNumber(slopeLimit));
    if (!(pitchLimit >= 0 && pitchLimit <= 90)) check.fail("pitchLimit", "must be 0 to 90 degrees, got " + shortNumber(pitchLimit));
}

PH_COMPONENT(FirstPersonController, PH_BASE(Collider), PH_FIELD(camera), PH_FIELD(controls), PH_FIELD(walkSpeed),
             PH_FIELD(radius), PH_FIELD(height), PH_FIELD(stepOffset), PH_FIELD(slopeLimit), PH_FIELD(pitchLimit),
             PH_CHECK(checkContent));

}  // namespace ph
