#pragma once
// The escape-mode teacher: it walks a route of points on the navigation mesh, pauses
// at idle spots, looks for the player with timed fans of single rays (opening the
// doors and drawers they meet), chases a player it saw, catches one within reach
// (freezing it, facing the teacher, until the retry after a video) and can be knocked
// down by a slingshot stone for 30 s. Its state is the flags isIdle, isPlayerDetected
// and IsDown with GameManager's isGameOver: patrolling with none set, an idle pause,
// a chase, caught, down.
#include <vector>

#include "escape/missing_log.h"
#include "platform/anim/animation_controller.h"
#include "platform/content/asset.h"
#include "platform/core/component.h"
#include "platform/core/layers.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/physics.h"
#include "prank/door_controller.h"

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
    ph::Ref<ph::NavAgent> agent;                   // required: moves the teacher
    ph::Ref<ph::AnimationController> animator;     // required: "Walk", "Idle", "Run", "Attack", "Death"
    ph::ObjectRef lookAtTransform;                 // required: what a caught player is turned to face
    float agentSpeed = 0;                          // m/s, >= 0: patrol and chase
    float agentRunningSpeed = 0;                   // m/s, >= 0: the chase with runWhileFollow
    float idleTime = 0;                            // s, >= 0: one idle pause
    float rayCastDistance = 0;                     // m, > 0: every vision ray's length
    float attackDistance = 0;                      // m, >= 0: closer than this is a catch
    float distanceBTWPlayerandEnemy_X_Axis = 15;   // m, >= 0: farther than this at a check ends a chase
    std::vector<LevelPatrolPoints> patrolPoints;   // route 0 the bottom area, route 1 the top
    // Each ray starts at its object's position and runs along its forward axis.
    ph::ObjectRef rayCastPosition_Right;
    ph::ObjectRef rayCastPosition_Middle;
    ph::ObjectRef rayCastPosition_Left;
    ph::ObjectRef rayCastPosition_Back_Right;      // the back three: only with isBackRayCast
    ph::ObjectRef rayCastPosition_Back_Middle;
    ph::ObjectRef rayCastPosition_Back_Left;
    bool isBackRayCast = false;
    ph::LayerMask detectionLayer;                  // the layers that stop a vision ray

    // --- state: the scene may give the flags and the index their first values ----
    int destinationPoint = 0;        // index in the route of the point it heads for next
    bool isIdle = false;             // an idle pause
    bool isPlayerDetected = false;   // a chase; the retry clears it
    bool runWhileFollow = false;     // scene-set: chase at agentRunningSpeed, firing "Run"
    bool IsDown = false;             // knocked down, until the wake-up
    // Handed to each query by copy: the stored records never change.
    ph::RayHit raycastHit_Right;
    ph::RayHit raycastHit_Left;
    ph::RayHit raycastHit_Middle;
    ph::RayHit raycastHit_Back;      // shared by the three back rays
    // The fans' pauses, made once at start so a fan cycle makes none.
    ph::WaitSeconds waitForSeconds_RayCastRight;
    ph::WaitSeconds waitForSeconds_RayCastLeft;
    ph::WaitSeconds waitForSeconds_RayCastMiddle;
    ph::WaitSeconds waitForSeconds_Back;
    ph::Ref<DoorController> doorController;  // the last door or drawer a ray met
    ph::ObjectRef target;                    // what it chases: the object a ray found
    // The route in use, an index into patrolPoints (the player's area volumes write 0
    // or 1): an index, since a script may rewrite the list under a pointer.
    int currentPatrolPoints = 0;

    // --- the tests of the per-frame step and the chase, alone --------------------
    static constexpr float kArrivalDistance = 0.5f;  // m: closer than this is an arrival
    static bool arrives(bool idle, bool chasing, bool onMesh, bool pending, float remaining) {
        return !idle && !chasing && onMesh && !pending && remaining < kArrivalDistance;
    }
    static bool catches(bool chasing, bool gameOver, float distance, float attackDistance) {
        return chasing && !gameOver && distance < attackDistance;
    }
    static bool givesUp(float distance, float giveUpDistance) { return distance > giveUpDistance; }

    // --- lifecycle ---------------------------------------------------------
    void start() override;   // Singleton, then Initialize
    void update() override;  // patrol, catch, the caught player's view
    void onTriggerEnter(ph::Collider& other) override;  // "IdleWayPoint", "WalkWayPoint"

    // --- patrol ------------------------------------------------------------
    void Singleton();
    void Initialize();
    void GoToDestination();
    void SetDestinationAtStart();  // the retry
    void GoIdle();
    ph::Routine StartMovingAgain();
    void SetDestinationAfter_Drop(ph::Object* position);

    // --- vision --------------------------------------------------------------
    void RayCast(const ph::ObjectRef& startPos, ph::RayHit hit);
    ph::Routine StartRayCast_Coroutine();
    ph::Routine StartRayCast_Coroutine_Back();

    // --- chase and catch --------------------------------------------------------
    ph::Routine FollowPlayer();
    ph::Routine CheckDistanceBTW_Enemy_And_Target();
    void GoToPlayerCustom(ph::Object* targetPos, bool value);  // `value` has no effect
    ph::Routine TauntSoundSomeSeconds(float time);

    // --- knock-down ----------------------------------------------------------------
    void GotHit();
    ph::Routine WakeUp();

    void checkContent(ph::ClassCheck& check) const;

private:
    void catchPlayer();
    void startChase();
    // The route in use, or null (said once) when there is none or it is empty.
    const LevelPatrolPoints* route();
    void setWalking(bool walk, bool idle);
    ph::Object* player();  // the player's object through GameManager, or null (said once)

    // The fans running: GoToDestination starts one only where none runs.
    ph::RoutineHandle frontFan_;
    ph::RoutineHandle backFan_;
    bool saidNoRoute_ = false;
    MissingLog missing_;
};
