/*
 * Pushes itself off along its local z axis at start, takes one from the manager's stone count and
 * starts the timer that ends it. Until then, entering a trigger contact on the teacher's layer
 * calls GotHit.
 */
#include "escape/stone.h"

#include <cstdint>

#include "chase/enemy_controller.h"
#include "escape/game_manager.h"
#include "escape/ui_manager.h"
#include "platform/core/collider.h"
#include "platform/core/world.h"
#include "platform/physics/rigid_body.h"

void stone::start() {
    if (auto* body = object().getComponent<ph::RigidBody>())
        body->addRelativeForce({0, 0, kLaunchImpulse}, ph::ForceMode::Impulse);
    if (missing_.check(bool(GameManager::instance), *this, "GameManager.instance")) {
        // The comparison yields 1 or 0, so 5 becomes 4; StoneCount and the stone images follow,
        // after the change.
        GameManager::instance->Stone -= GameManager::instance->Stone > INT32_MIN;  // held at the counter's end
        GameManager::instance->StoneCount();
    }
    if (missing_.check(bool(UIManager::instance), *this, "UIManager.instance")) UIManager::instance->StoneImagesUpdate();
    startRoutine(Explode());
}

ph::Routine stone::Explode() {
    co_await ph::waitSeconds(kLifeSeconds);
    world().destroy(&object());
}

void stone::onTriggerEnter(ph::Collider& other) {
    if (other.object().layer() != kTeacherLayer) return;
    if (missing_.check(bool(EnemyController::instance), *this, "EnemyController.instance"))
        EnemyController::instance->GotHit();
}

PH_COMPONENT(stone);
