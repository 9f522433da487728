/*
 * Moves the hand model between its rest pose and a pulled-back pose, and spawns a projectile on
 * release. Start must run before the first press, since it records the pose that the release
 * returns to. The spawned copy launches itself and takes itself off the supply in its own start,
 * so nothing is counted here.
 */
#include "escape/sling_shot_movement.h"

#include "escape/stone.h"
#include "platform/content/class_check.h"
#include "platform/core/collider.h"
#include "platform/core/tween.h"
#include "platform/core/world.h"
#include "platform/physics/rigid_body.h"

void SlingShotMovement::start() { NormalPos = object().localPosition(); }

void SlingShotMovement::ButtonDown() {
    if (slingshotpos) ph::tweenLocalPosition(object(), slingshotpos->localPosition(), kPullSeconds);
}

void SlingShotMovement::ButtonUp() {
    // The return starts before the template is checked, so the model goes back even when no shot
    // can be made.
    ph::tweenLocalPosition(object(), NormalPos, kPullSeconds);
    if (!Stone || !StonePos) {
        log(object().path() + ": SlingShotMovement: Stone or StonePos is missing; skipped");
        return;
    }
    world().instantiate(*Stone, StonePos->position(), StonePos->rotation());
}

void SlingShotMovement::checkContent(ph::ClassCheck& check) const {
    if (!check.target("slingshotpos")) check.fail("slingshotpos", "is required: the pulled-back pose");
    if (!check.target("StonePos")) check.fail("StonePos", "is required: where a shot starts");
    const ph::PlacedTarget stone = check.target("Stone");
    if (!stone) {
        check.fail("Stone", "is required: the projectile template");
        return;
    }
    ph::Registry& reg = ph::Registry::get();
    // The leading :: is needed because the local variable stone hides the class of that name.
    for (const std::type_info* t : {&typeid(::stone), &typeid(ph::RigidBody)})
        if (stone.object.findComponent(*reg.classFor(*t)) < 0)
            check.fail("Stone", "needs a " + reg.classFor(*t)->name + ": the template is what every shot copies");
    const ph::ClassInfo& collider = *reg.classFor(typeid(ph::Collider));
    // One trigger among the template's colliders is enough; solid ones beside it are accepted.
    bool trigger = false;
    for (int i = 0; i < stone.object.componentCount(); ++i)
        if (stone.object.componentClass(i).derivesFrom(collider))
            if (auto* c = dynamic_cast<const ph::Collider*>(check.valuesOf(stone.object, i)); c && c->isTrigger)
                trigger = true;
    if (!trigger) check.fail("Stone", "needs a trigger collider: a shot reports the teacher as a trigger contact");
    // Active itself under an inactive holder: the template never starts, its copies at
    // the scene's root do.
    bool holderActive = true;
    // Starts at the parent, so the template's own state is judged separately. One inactive
    // ancestor makes this false, while a template without a parent leaves it true and is reported.
    for (ph::PlacedObject up = stone.object.parent(); up; up = up.parent()) holderActive = holderActive && up.activeSelf();
    if (!stone.object.activeSelf())
        check.fail("Stone", "must be active itself (under an inactive holder): its copies start from its state");
    else if (holderActive)
        check.fail("Stone", "is active in the hierarchy: put it under an inactive holder, or it launches itself");
}

PH_COMPONENT(SlingShotMovement, PH_FIELD(NormalPos), PH_FIELD(slingshotpos), PH_FIELD(Stone), PH_FIELD(StonePos),
             PH_OP(ButtonDown), PH_OP(ButtonUp), PH_CHECK(checkContent));
