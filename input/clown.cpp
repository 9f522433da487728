#include "input/clown.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/anim/anim_assets.h"
#include "platform/anim/controller_data.h"
#include "platform/content/class_check.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"

void Clown::wake() {
    rigidbo = object().getComponent<ph::RigidBody>();
    trans = &object();
    anim = object().getComponent<ph::AnimationController>();
}

void Clown::update() {
    ph::World& w = world();
    ph::Physics* physics = w.service<ph::Physics>();
    const ph::Input* in = w.service<ph::Input>();

    // 1. ground: the probes in order until one hits
    const ph::Vec3 at = trans->position();
    grounded = false;
    ph::RayHit hit;
    for (const ph::Vec3& offset : kProbes)
        if (physics && physics->raycast(at + offset, {0, -1, 0}, kProbeLength, hit)) {
            grounded = true;
            break;
        }
    anim->setBool("gr", grounded);
    // A jump's kick is left alone until the first frame off the ground, kKickHold at most.
    if (kicked_ && (!grounded || time().game - kickedAt_ >= kKickHold - ph::kDueTolerance)) kicked_ = false;

    // 2. walk
    anim->setFloat("walk", in ? in->axis("Vertical") : 0.0f);

    // 3. on the ground the controller's speed is the whole velocity, vertical part
    // included; in the air, and while a jump's kick is still leaving the ground, physics'
    if (grounded && !kicked_) rigidbo->setVelocity(trans->forward() * anim->getFloat("speed"));

    // 4. and 5. turn about its own up by the controller's angle, degrees this frame
    anim->setFloat("turn", in ? in->axis("Horizontal") : 0.0f);
    trans->rotate({0, anim->getFloat("angle"), 0});

    // 6. the run blend, per frame
    run += in && in->key(ph::Key::LeftShift) ? kRunStep : -kRunStep;
    run = std::clamp(run, 0.0f, 1.0f);
    anim->setFloat("run", run);

    // 7. jump: the press of this frame, on the ground
    anim->setBool("jump", in && in->buttonDown("Jump") && grounded);
}

void Clown::jump() {
    rigidbo->addForce(ph::Vec3{0, 1, 0} * jumpforce + trans->forward() * (2 * run), ph::ForceMode::VelocityChange);
    kicked_ = true;
    kickedAt_ = time().game;
}

namespace {

// What the clown writes and reads on its controller, in the order it does.
struct ClownParameter {
    const char* name;
    ph::ParamType type;
};
constexpr ClownParameter kParameters[] = {
    {"gr", ph::ParamType::Bool},     {"walk", ph::ParamType::Float}, {"speed", ph::ParamType::Float},
    {"turn", ph::ParamType::Float},  {"angle", ph::ParamType::Float}, {"run", ph::ParamType::Float},
    {"jump", ph::ParamType::Bool},
};

template <class T>
int componentIndex(const ph::ClassCheck& check) {
    return check.object().findComponent(*ph::Registry::get().classFor(typeid(T)));
}

}  // namespace

void Clown::checkContent(ph::ClassCheck& check) const {
    if (!std::isfinite(jumpforce))
        check.fail("jumpforce", "must be a finite number of m/s (a 32-bit number holds up to about 3.4e38), got " +
                                    std::to_string(jumpforce));

    const int body = componentIndex<ph::RigidBody>(check);
    if (body < 0) {
        check.fail("needs a RigidBody on its object (not kinematic, freezeRotation on): the body it moves");
    } else if (auto* rb = static_cast<const ph::RigidBody*>(check.valuesOf(check.object(), body))) {
        if (rb->isKinematic) check.fail("needs a RigidBody that is not kinematic: physics carries it through a jump");
        if (!rb->freezeRotation) check.fail("needs a RigidBody with freezeRotation on: it turns only by its controller's angle");
    }

    const int animator = componentIndex<ph::AnimationController>(check);
    if (animator < 0) {
        check.fail("needs an AnimationController on its object: the controller that gives it \"speed\" and \"angle\"");
        return;
    }
    auto* ac = static_cast<const ph::AnimationController*>(check.valuesOf(check.object(), animator));
    auto data = ac && ac->controller ? ph::controllerData(ac->controller.get()) : nullptr;
    if (!data) return;  // no controller, or a faulty file: reported by the controller's own checks
    for (const ClownParameter& p : kParameters) {
        auto it = std::find_if(data->parameters.begin(), data->parameters.end(),
                               [&](const ph::ParamDecl& d) { return d.name == p.name; });
        if (it == data->parameters.end() || it->type != p.type)
            check.fail(std::string("needs a controller that declares the ") + ph::paramTypeName(p.type) + " \"" + p.name +
                       "\"; " + data->file + (it == data->parameters.end() ? " has none" : std::string(" has a ") + ph::paramTypeName(it->type)));
    }
}

PH_COMPONENT(Clown, PH_FIELD(rigidbo), PH_FIELD(trans), PH_FIELD(anim), PH_FIELD(grounded), PH_FIELD(run),
             PH_FIELD(jumpforce), PH_EVENT_OP(jump), PH_CHECK(checkContent));
