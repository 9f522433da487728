#include "platform/physics/first_person_controller.h"

#include "platform/physics/rigid_body.h"

namespace ph {

namespace {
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
    const Object* c = controls.get();
    return c && c->activeInHierarchy();
}

bool FirstPersonController::frozen() const {
    const RigidBody* rb = object().getComponent<RigidBody>();
    return rb && rb->isKinematic;
}

Camera* FirstPersonController::viewCamera() const {
    if (Camera* c = camera.get()) return c;
    return firstCameraBelow(object());
}

void FirstPersonController::start() {
    if (!camera.anchor())
        if (Camera* c = firstCameraBelow(object())) camera = c;
}

PH_COMPONENT(FirstPersonController, PH_FIELD(camera), PH_FIELD(controls), PH_FIELD(walkSpeed), PH_FIELD(radius),
             PH_FIELD(height), PH_FIELD(stepOffset), PH_FIELD(slopeLimit), PH_FIELD(pitchLimit));

}  // namespace ph
