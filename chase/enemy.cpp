#include "chase/enemy.h"

#include "escape/ui_manager.h"
#include "platform/anim/animation_controller.h"
#include "platform/content/class_check.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"

namespace {
constexpr double kWatchVideoAfter = 2;  // s from a catch frame to the video offer
}

void enemy::update() {
    if (!missing_.check(bool(agent), *this, "enemy.agent") || !missing_.check(bool(target), *this, "enemy.target"))
        return;
    // 1. the target's position, renewed every frame (off the mesh it is refused, said once)
    agent->setDestination(target->position());
    ph::Object& body = agent->object();
    // 2., 3. the catch, on or off the mesh
    if (!catches(ph::distance(body.position(), target->position()))) return;
    // Direct children only, by exact name.
    for (int i = 0, n = body.childCount(); i < n; ++i)
        if (ph::Object* c = body.child(i); c->name() == "Camera") c->setActive(true);
    target->setActive(false);
    if (auto* anim = body.getComponent<ph::AnimationController>()) anim->setBool("hitting", true);
    if (missing_.check(bool(UIManager::instance), *this, "UIManager.instance") && UIManager::instance->bloodImage)
        UIManager::instance->bloodImage->setEnabled(true);
    agent->speed = 0;
    startRoutine(watchvideo());
}

ph::Routine enemy::watchvideo() {
    co_await ph::waitSeconds(kWatchVideoAfter);
    if (missing_.check(bool(UIManager::instance), *this, "UIManager.instance") && UIManager::instance->watchVideoPanel)
        UIManager::instance->watchVideoPanel->setActive(true);
}

void enemy::checkContent(ph::ClassCheck& check) const {
    if (!check.target("agent")) check.fail("agent", "is required: the chaser runs on it");
    if (!check.target("target")) check.fail("target", "is required: what the chaser runs at");
}

PH_COMPONENT(enemy, PH_FIELD(agent), PH_FIELD(target), PH_CHECK(checkContent));
