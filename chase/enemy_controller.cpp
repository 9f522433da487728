#include "chase/enemy_controller.h"

#include "platform/core/world.h"

ph::Ref<EnemyController> EnemyController::instance;

void EnemyController::start() {
    if (instance && instance.get() != this) {
        world().destroy(&object());
        return;
    }
    instance = this;
}

void EnemyController::GotHit() { log("EnemyController: GotHit"); }

void EnemyController::SetDestinationAtStart() { log("EnemyController: SetDestinationAtStart"); }

PH_RECORD(LevelPatrolPoints, PH_FIELD(patrolPoints));

PH_COMPONENT(EnemyController, PH_FIELD(instance), PH_FIELD(patrolPoints), PH_FIELD(isPlayerDetected),
             PH_FIELD(currentPatrolPoints), PH_OP(GotHit), PH_OP(SetDestinationAtStart));
