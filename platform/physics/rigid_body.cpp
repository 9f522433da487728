/*
 * Hands a body's velocity, forces and enabling or disabling on to the PhysicsWorld held by its
 * world's Physics service; the velocity is not stored here. Where that service is missing,
 * velocity reads as zero, and forces and velocity writes are dropped.
 */
#include "platform/physics/rigid_body.h"

#include "platform/content/class_check.h"
#include "platform/core/world.h"
#include "platform/physics/checks.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"

namespace ph {

namespace {
PhysicsWorld* physicsOf(const Component& c) {
    Physics* p = c.world().service<Physics>();
    return p ? &p->world() : nullptr;
}
}  // namespace

Vec3 RigidBody::velocity() const {
    PhysicsWorld* w = physicsOf(*this);
    return w ? w->bodyVelocity(*this) : Vec3{};
}

void RigidBody::setVelocity(Vec3 v) {
    if (PhysicsWorld* w = physicsOf(*this)) w->setBodyVelocity(*this, v);
}

void RigidBody::addForce(Vec3 force, ForceMode mode) {
    if (PhysicsWorld* w = physicsOf(*this)) w->addBodyForce(*this, force, mode);
}

void RigidBody::addRelativeForce(Vec3 force, ForceMode mode) {
    // On a body turned half round about y, (0, 0, 1) goes on to addForce as (0, 0, -1) in world
    // axes.
    addForce(object().rotation() * force, mode);
}

void RigidBody::onEnable() {
    if (PhysicsWorld* w = physicsOf(*this)) w->bodyLive(*this);
}

void RigidBody::onDisable() {
    if (PhysicsWorld* w = physicsOf(*this)) w->bodyGone(*this);
}

void RigidBody::checkContent(ClassCheck& check) const {
    // Negated so that NaN, which fails every ordered comparison, is rejected too; testing mass <=
    // 0 would let it through.
    if (!isKinematic && !(mass > 0)) check.fail("mass", "must be above 0 on a body that is not kinematic, got " + shortNumber(mass));
    if (!(drag >= 0)) check.fail("drag", "must be 0 or more, got " + shortNumber(drag));
}

PH_COMPONENT(RigidBody, PH_FIELD(mass), PH_FIELD(isKinematic), PH_FIELD(useGravity), PH_FIELD(continuous),
             PH_FIELD(drag), PH_FIELD(freezeRotation), PH_CHECK(checkContent));

}  // namespace ph
