#pragma once
// The escape-mode teacher, as the escape tasks reach it until the chase AI lands: the
// singleton, its two patrol routes (route 0 the bottom area, route 1 the top) and the
// route in use, the detection flag the retry clears, and the two calls the escape tasks
// make, which only log a line for now.
#include <vector>

#include "platform/core/component.h"

// One patrol route: the positions of its objects, in order.
struct LevelPatrolPoints {
    std::vector<ph::ObjectRef> patrolPoints;
};

class EnemyController : public ph::Component {
public:
    using LevelPatrolPoints = ::LevelPatrolPoints;

    // The teacher of the scene; set at its first-frame start, absent once it is gone.
    static ph::Ref<EnemyController> instance;

    // --- scene-set ---------------------------------------------------------
    std::vector<LevelPatrolPoints> patrolPoints;  // route 0 bottom area, route 1 top area
    bool isPlayerDetected = false;                // set while it chases; the retry clears it
    int currentPatrolPoints = 0;                  // the route in use: an index into patrolPoints

    // --- lifecycle ---------------------------------------------------------
    void start() override;  // singleton: a second teacher destroys its own object

    // --- operations (the stone, the retry) -----------------------------------
    void GotHit();
    void SetDestinationAtStart();
};
