#include "chase/enemy_controller.h"

#include <string>

#include "escape/game_manager.h"
#include "escape/player_handler.h"
#include "escape/ui_manager.h"
#include "platform/content/class_check.h"
#include "platform/core/collider.h"
#include "platform/core/world.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/debug_rays.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/image.h"

ph::Ref<EnemyController> EnemyController::instance;

namespace {

constexpr int kTeacherLayer = 7;             // the layer a stone tests
constexpr double kChaseStep = 0.1;           // s between two chase steps
constexpr double kDistanceCheck = 3;         // s between two give-up checks
constexpr double kKnockDown = 30;            // s from a hit to the wake-up
constexpr float kWatchVideoAfter = 4;        // s from a catch to the video offer
constexpr float kTauntAfter = 1.1f;          // s from a catch to blood and sound
constexpr ph::Colour kRayColour{1, 0, 0, 1};  // the vision rays in the debug-ray view

}  // namespace

// --- lifecycle -----------------------------------------------------------------

void EnemyController::start() {
    Singleton();
    if (instance.get() == this) Initialize();
}

void EnemyController::update() {
    // 1. patrol: the agent's remaining distance, read once
    if (ph::NavAgent* a = agent.get()) {
        const bool onMesh = a->isOnNavMesh();
        if (arrives(isIdle, isPlayerDetected, onMesh, onMesh && a->pathPending(), a->remainingDistance()))
            GoToDestination();
    }

    // 2. catch, on the chase flag as the patrol left it
    GameManager* gm = GameManager::instance.get();
    if (isPlayerDetected && missing_.check(gm, *this, "GameManager.instance") && target &&
        catches(isPlayerDetected, gm->isGameOver, ph::distance(target->position(), object().position()), attackDistance))
        catchPlayer();

    // 3. the caught player keeps facing the teacher until the retry
    if (gm && gm->isGameOver && lookAtTransform)
        if (ph::Object* p = player()) p->lookAt(lookAtTransform->position());
}

void EnemyController::onTriggerEnter(ph::Collider& other) {
    const std::string& tag = other.object().tag();
    if (tag == "IdleWayPoint") {
        if (!isPlayerDetected) GoIdle();
    } else if (tag == "WalkWayPoint") {
        GoToDestination();
    }
}

// --- patrol --------------------------------------------------------------------

void EnemyController::Singleton() {
    // A teacher left from an earlier scene reads as absent once its object is gone.
    if (instance && instance.get() != this) {
        world().destroy(&object());
        return;
    }
    instance = this;
}

void EnemyController::Initialize() {
    waitForSeconds_RayCastRight = {0.1f};
    waitForSeconds_RayCastLeft = {0.05f};
    waitForSeconds_RayCastMiddle = {0.05f};
    waitForSeconds_Back = {0.5f};
    if (agent) agent->autoBraking = false;  // it walks through its points without slowing
    currentPatrolPoints = 0;
    // No destination yet: the first per-frame step finds a remaining distance of 0.
}

void EnemyController::GoToDestination() {
    ph::NavAgent* a = agent.get();
    if (!isPlayerDetected && a && a->isOnNavMesh()) {
        if (const LevelPatrolPoints* r = route()) {
            a->isStopped = false;
            a->speed = agentSpeed;
            // A route switched to a shorter one: the index starts it again.
            const int count = int(r->patrolPoints.size());
            if (destinationPoint < 0 || destinationPoint >= count) destinationPoint = 0;
            if (const ph::ObjectRef& point = r->patrolPoints[size_t(destinationPoint)])
                a->setDestination(point->position());
            else
                missing_.check(false, *this, "a point of the route in use");
            destinationPoint = (destinationPoint + 1) % count;
            setWalking(true, false);
        }
    }
    // The fans, also while chasing or off the mesh; one of each at most.
    if (frontFan_.done()) frontFan_ = startRoutine(StartRayCast_Coroutine());
    if (isBackRayCast && backFan_.done()) backFan_ = startRoutine(StartRayCast_Coroutine_Back());
}

void EnemyController::SetDestinationAtStart() { GoToDestination(); }

void EnemyController::GoIdle() {
    isIdle = true;
    isPlayerDetected = false;
    if (ph::NavAgent* a = agent.get(); a && a->isOnNavMesh()) a->isStopped = true;  // the destination stays
    setWalking(false, true);
    startRoutine(StartMovingAgain());
}

ph::Routine EnemyController::StartMovingAgain() {
    co_await ph::waitSeconds(idleTime);
    if (IsDown) co_return;  // isIdle stays set: the wake-up does not clear it
    isIdle = false;
    if (ph::NavAgent* a = agent.get(); a && a->isOnNavMesh()) a->isStopped = false;
    GoToDestination();
}

void EnemyController::SetDestinationAfter_Drop(ph::Object* position) {
    if (isPlayerDetected) return;
    // Neither the index nor the pause nor the stop flag: a pausing teacher stays put,
    // and a walking one resumes its route from the spot.
    if (agent && position) {
        agent->setDestination(position->position());
        agent->speed = agentSpeed;
    }
    setWalking(true, false);
}

// --- vision ----------------------------------------------------------------------

void EnemyController::RayCast(const ph::ObjectRef& startPos, ph::RayHit hit) {
    ph::Physics* physics = world().service<ph::Physics>();
    if (!missing_.check(physics, *this, "the physics service") || !missing_.check(bool(startPos), *this, "a ray start"))
        return;
    const ph::Vec3 origin = startPos->position(), direction = startPos->forward();
    if (physics->raycast(origin, direction, rayCastDistance, hit, detectionLayer)) {
        ph::Object& seen = *hit.object;
        const std::string& tag = seen.tag();
        if (tag == "Player") {
            if (!isPlayerDetected) {
                log("Player Detected");
                target = &seen;
                startChase();
            }
        } else if (tag == "Door" || tag == "Drawer") {
            doorController = seen.getComponent<DoorController>();
            if (doorController) {
                doorController->isEnemy = true;
                doorController->DoorOpen();  // a locked door stays shut
            }
        }
    }
    ph::drawRay(world(), origin, direction * rayCastDistance, kRayColour);
}

ph::Routine EnemyController::StartRayCast_Coroutine() {
    for (;;) {  // 0.2 s a cycle: middle at 0.05, right at 0.15, left at 0.2
        co_await ph::waitSeconds(waitForSeconds_RayCastMiddle.seconds);
        RayCast(rayCastPosition_Middle, raycastHit_Middle);
        co_await ph::waitSeconds(waitForSeconds_RayCastRight.seconds);
        RayCast(rayCastPosition_Right, raycastHit_Right);
        co_await ph::waitSeconds(waitForSeconds_RayCastLeft.seconds);
        RayCast(rayCastPosition_Left, raycastHit_Left);
    }
}

ph::Routine EnemyController::StartRayCast_Coroutine_Back() {
    for (;;) {  // one ray every 0.5 s, the three in turn
        co_await ph::waitSeconds(waitForSeconds_Back.seconds);
        RayCast(rayCastPosition_Back_Middle, raycastHit_Back);
        co_await ph::waitSeconds(waitForSeconds_Back.seconds);
        RayCast(rayCastPosition_Back_Right, raycastHit_Back);
        co_await ph::waitSeconds(waitForSeconds_Back.seconds);
        RayCast(rayCastPosition_Back_Left, raycastHit_Back);
    }
}

// --- chase and catch ---------------------------------------------------------------

void EnemyController::startChase() {
    isPlayerDetected = true;
    startRoutine(CheckDistanceBTW_Enemy_And_Target());
    startRoutine(FollowPlayer());
}

ph::Routine EnemyController::FollowPlayer() {
    // The flag is read before the wait: a step already waiting when it clears runs once more.
    while (isPlayerDetected) {
        co_await ph::waitSeconds(kChaseStep);
        ph::NavAgent* a = agent.get();
        // The stop flag stays as it is: a chase begun in a pause moves when the pause ends.
        if (a && a->isOnNavMesh()) {
            a->speed = agentSpeed;
            setWalking(true, false);
            if (target) a->setDestination(target->position());
        }
        if (runWhileFollow) {
            if (animator) animator->setTrigger("Run");
            if (a) a->speed = agentRunningSpeed;
        }
        log("Player Detected Follow Coroutine");
    }
}

ph::Routine EnemyController::CheckDistanceBTW_Enemy_And_Target() {
    // Not ended by a knock-down: only a give-up or the catch's stop ends it.
    for (;;) {
        co_await ph::waitSeconds(kDistanceCheck);
        // A target gone from the scene is out of reach.
        if (!target || givesUp(ph::distance(target->position(), object().position()), distanceBTWPlayerandEnemy_X_Axis)) {
            isPlayerDetected = false;
            GoIdle();
            co_return;
        }
    }
}

void EnemyController::catchPlayer() {
    // 1. every routine: fans, chase, watch and a pending end of a pause (isIdle stays)
    stopAllRoutines();
    // 2., 3.
    log("Attacking Player");
    isPlayerDetected = false;
    // 4. no ray sees it any more
    ph::Object* p = player();
    if (p) p->setTag("Untagged");
    // 5.
    if (missing_.check(bool(UIManager::instance), *this, "UIManager.instance") && UIManager::instance->playerControls)
        UIManager::instance->playerControls->setActive(false);
    // 6., 7.
    object().lookAt(target->position());
    if (agent) {
        agent->isStopped = true;
        agent->speed = 0;
    }
    // 8.
    setWalking(false, false);
    if (animator) animator->setTrigger("Attack");
    // 9., 10. (the manager was there for the catch test)
    GameManager& gm = *GameManager::instance;
    gm.isGameOver = true;
    if (p && gm.playerHandler && gm.playerHandler->_rigidBody) gm.playerHandler->_rigidBody->isKinematic = true;
    // 11., 12. owned by the teacher
    startRoutine(gm.WatchVideoAfterSomeSeconds(kWatchVideoAfter));
    startRoutine(TauntSoundSomeSeconds(kTauntAfter));
}

void EnemyController::GoToPlayerCustom(ph::Object* targetPos, bool value) {
    (void)value;
    target = targetPos;
    startChase();
}

ph::Routine EnemyController::TauntSoundSomeSeconds(float time) {
    co_await ph::waitSeconds(time);
    if (missing_.check(bool(UIManager::instance), *this, "UIManager.instance") && UIManager::instance->bloodImage)
        UIManager::instance->bloodImage->setEnabled(true);
    if (missing_.check(bool(GameManager::instance), *this, "GameManager.instance") &&
        missing_.check(bool(GameManager::instance->GhostAttackSound), *this, "GameManager.GhostAttackSound"))
        GameManager::instance->GhostAttackSound->Play();
}

// --- knock-down -------------------------------------------------------------------------

void EnemyController::GotHit() {
    // No IsDown test: a second call starts a second wake-up; the first still ends it.
    if (agent) {
        agent->isStopped = true;
        agent->speed = 0;
    }
    if (animator) {
        animator->setTrigger("Death");
        animator->setBool("Walk", false);
    }
    if (auto* capsule = object().getComponent<ph::CapsuleCollider>()) capsule->setEnabled(false);
    if (ph::Object* p = player()) p->setTag("Untagged");
    isPlayerDetected = false;
    IsDown = true;
    if (missing_.check(bool(UIManager::instance), *this, "UIManager.instance"))
        startRoutine(UIManager::instance->EnemyDown());
    startRoutine(WakeUp());
}

ph::Routine EnemyController::WakeUp() {
    co_await ph::waitSeconds(kKnockDown);
    if (ph::Object* p = player()) p->setTag("Player");
    if (auto* capsule = object().getComponent<ph::CapsuleCollider>()) capsule->setEnabled(true);
    GoToDestination();
    IsDown = false;
}

// --- helpers -------------------------------------------------------------------------------

const LevelPatrolPoints* EnemyController::route() {
    const bool have = currentPatrolPoints >= 0 && currentPatrolPoints < int(patrolPoints.size());
    if (have && !patrolPoints[size_t(currentPatrolPoints)].patrolPoints.empty())
        return &patrolPoints[size_t(currentPatrolPoints)];
    if (!saidNoRoute_) {
        saidNoRoute_ = true;
        log(object().path() + ": EnemyController: route " + std::to_string(currentPatrolPoints) +
            (have ? " has no points" : " does not exist") + "; the teacher stands");
    }
    return nullptr;
}

void EnemyController::setWalking(bool walk, bool idle) {
    if (!animator) return;
    animator->setBool("Walk", walk);
    animator->setBool("Idle", idle);
}

ph::Object* EnemyController::player() {
    GameManager* gm = GameManager::instance.get();
    if (!missing_.check(gm, *this, "GameManager.instance") ||
        !missing_.check(bool(gm->playerHandler), *this, "GameManager.playerHandler"))
        return nullptr;
    return &gm->playerHandler->object();
}

// --- content check ---------------------------------------------------------------------------

void EnemyController::checkContent(ph::ClassCheck& check) const {
    for (const char* f : {"agent", "animator", "lookAtTransform"})
        if (!check.target(f)) check.fail(f, "is required: the teacher walks, animates and holds a caught player by it");
    for (const char* f : {"rayCastPosition_Right", "rayCastPosition_Middle", "rayCastPosition_Left"})
        if (!check.target(f)) check.fail(f, "is required: the front fan casts a ray from it");
    if (isBackRayCast)
        for (const char* f : {"rayCastPosition_Back_Right", "rayCastPosition_Back_Middle", "rayCastPosition_Back_Left"})
            if (!check.target(f)) check.fail(f, "is required with isBackRayCast: the back fan casts a ray from it");

    const struct {
        const char* name;
        float value;
    } notNegative[] = {{"agentSpeed", agentSpeed},
                       {"agentRunningSpeed", agentRunningSpeed},
                       {"idleTime", idleTime},
                       {"attackDistance", attackDistance},
                       {"distanceBTWPlayerandEnemy_X_Axis", distanceBTWPlayerandEnemy_X_Axis}};
    for (auto& v : notNegative)
        if (!(v.value >= 0)) check.fail(v.name, "must not be negative, got " + ph::formatNumber(v.value, ph::JsonValue::Precision::Float));
    if (!(rayCastDistance > 0)) check.fail("rayCastDistance", "must be above 0, got " + ph::formatNumber(rayCastDistance, ph::JsonValue::Precision::Float));

    // Routes: one at least, two where the player's area volumes switch to route 1.
    const bool areas = !check.objectsTagged("OnTop").empty() || !check.objectsTagged("OnBottom").empty();
    if (patrolPoints.empty())
        check.fail("patrolPoints", "needs a route (route 0, the bottom area): the teacher stands without one");
    else if (areas && patrolPoints.size() < 2)
        check.fail("patrolPoints", "needs two routes (0 bottom, 1 top): the scene has an \"OnTop\" or \"OnBottom\" volume");
    for (size_t i = 0; i < patrolPoints.size(); ++i)
        if (patrolPoints[i].patrolPoints.empty())
            check.fail("patrolPoints[" + std::to_string(i) + "].patrolPoints", "is empty: a route needs a point");

    const ph::PlacedObject self = check.object();
    const ph::ClassInfo& capsule = *ph::Registry::get().classFor(typeid(ph::CapsuleCollider));
    if (self.findComponent(capsule) < 0)
        check.fail("the teacher's object needs a CapsuleCollider: the stone touches it and a knock-down switches it off");
    if (self.layer() != kTeacherLayer)
        check.fail("the teacher's object must be on layer 7 (\"Teacher\"), the layer a stone tests; it is on " +
                   std::to_string(self.layer()));

    const struct {
        const char* name;
        const ph::ClassInfo* cls;
    } partners[] = {{"GameManager", ph::Registry::get().classFor(typeid(GameManager))},
                    {"UIManager", ph::Registry::get().classFor(typeid(UIManager))},
                    {"PlayerHandler", ph::Registry::get().classFor(typeid(PlayerHandler))}};
    for (auto& p : partners)
        if (check.objectsWith(*p.cls).empty())
            check.fail(std::string("the scene has no ") + p.name + ": the catch and the knock-down reach it");
}

// --- registration -------------------------------------------------------------------------------

PH_RECORD(LevelPatrolPoints, PH_FIELD(patrolPoints));

PH_COMPONENT(EnemyController, PH_FIELD(instance), PH_FIELD(agent), PH_FIELD(animator), PH_FIELD(lookAtTransform),
             PH_FIELD(agentSpeed), PH_FIELD(agentRunningSpeed), PH_FIELD(idleTime), PH_FIELD(rayCastDistance),
             PH_FIELD(attackDistance), PH_FIELD(distanceBTWPlayerandEnemy_X_Axis), PH_FIELD(patrolPoints),
             PH_FIELD(rayCastPosition_Right), PH_FIELD(rayCastPosition_Middle), PH_FIELD(rayCastPosition_Left),
             PH_FIELD(rayCastPosition_Back_Right), PH_FIELD(rayCastPosition_Back_Middle),
             PH_FIELD(rayCastPosition_Back_Left), PH_FIELD(isBackRayCast), PH_FIELD(detectionLayer),
             PH_FIELD(destinationPoint), PH_FIELD(isIdle), PH_FIELD(isPlayerDetected), PH_FIELD(runWhileFollow),
             PH_FIELD(IsDown), PH_FIELD(waitForSeconds_RayCastRight), PH_FIELD(waitForSeconds_RayCastLeft),
             PH_FIELD(waitForSeconds_RayCastMiddle), PH_FIELD(waitForSeconds_Back), PH_FIELD(doorController),
             PH_FIELD(target), PH_FIELD(currentPatrolPoints), PH_OP(SetDestinationAtStart), PH_OP(GoIdle),
             PH_OP(SetDestinationAfter_Drop), PH_OP(GoToPlayerCustom), PH_OP(GotHit), PH_CHECK(checkContent));
