// NavAgent on small scenes: walking around an obstacle, path pending, a patrol that
// advances on arrival, the stop flag, colliders on the way, time scale 0, destinations
// off the mesh, agents switched on late or moved by game code.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/headless/headless.h"
#include "tests/platform/nav/nav_fixture.h"
#include "tests/support/maze.h"

using namespace ph;
using namespace ph::test;

namespace {

float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The patrol of the escape-mode teacher: when its agent is on the mesh, has no path
// pending and less than 0.5 m to go, it heads for the next point. Each arrival records
// how far the agent stood from the point it had been heading for.
class NvTestPatrol : public Component {
public:
    std::vector<ObjectRef> points;

    struct Arrival {
        int point;
        float off;  // m, flat
    };
    std::vector<Arrival> arrivals;
    int heading = -1;

    void update() override {
        auto* agent = object().getComponent<NavAgent>();
        if (!agent->isOnNavMesh() || agent->pathPending() || agent->remainingDistance() >= 0.5f) return;
        if (heading >= 0) arrivals.push_back({heading, flatDistance(object().position(), points[size_t(heading)]->position())});
        heading = (heading + 1) % int(points.size());
        agent->setDestination(points[size_t(heading)]->position());
    }
};
PH_COMPONENT(NvTestPatrol, PH_FIELD(points));

// A wall 12 m long across the middle of the floor: from x = -6 to x = 6 the way goes
// round one of its ends.
const std::string kWall =
    R"({ "name": "Wall", "position": [0, 1, 0], "components": [ { "type": "BoxCollider", "size": [0.4, 2, 12] } ] },)";
const std::string kTeacher = R"({ "name": "Teacher", "position": [-6, 0, 0], "components": [ { "type": "NavAgent" } ] })";

// Sends its agent to (6, 0, 0) when a script calls Go.
class NvTestGoer : public Component {
public:
    void Go() { object().getComponent<NavAgent>()->setDestination({6, 0, 0}); }
};
PH_COMPONENT(NvTestGoer, PH_OP(Go));

// The teacher as the escape scene has it: a capsule collider on the agent's object.
const std::string kCapsuleTeacher = R"({ "name": "Teacher", "position": [-6, 0, 0], "components": [
    { "type": "NavAgent" }, { "type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8 },
    { "type": "NvTestHeard" } ] })";

// Notes the trigger enters and exits its object hears: "enter Other", "exit Other".
class NvTestHeard : public Component {
public:
    std::vector<std::string> heard;
    void onTriggerEnter(Collider& other) override { heard.push_back("enter " + other.object().name()); }
    void onTriggerExit(Collider& other) override { heard.push_back("exit " + other.object().name()); }
};
PH_COMPONENT(NvTestHeard);

bool insideWall(Vec3 p) { return std::abs(p.x) < 0.2f + 0.25f && std::abs(p.z) < 6 + 0.25f; }

TEST(NavAgentWalk, AroundAnObstacleToArrival) {
    NavWorld w;
    ASSERT_TRUE(w.load("Yard", floorScene(kWall, kTeacher)));
    NavAgent& agent = w.agent("Teacher");
    // On the mesh before the first frame; nothing to walk to yet.
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasDestination());
    EXPECT_EQ(agent.remainingDistance(), 0);
    w.frames(2);
    EXPECT_EQ(agent.remainingDistance(), 0);
    EXPECT_FALSE(agent.pathPending());

    w.duringNextFrame([&] { ASSERT_TRUE(agent.setDestination({6, 0, 0})); });
    ASSERT_FALSE(agent.pathPending());
    // Along the path round the wall's end, not the 12 m straight through it.
    EXPECT_GT(agent.remainingDistance(), 16.0f);
    float last = agent.remainingDistance();
    int frame = 0;
    for (; frame < 900 && agent.remainingDistance() >= 0.5f; ++frame) {
        w.frames(1);
        ASSERT_FALSE(insideWall(agent.object().position())) << "frame " << frame;
        EXPECT_LE(agent.remainingDistance(), last + 1e-4f);
        last = agent.remainingDistance();
    }
    ASSERT_LT(agent.remainingDistance(), 0.5f);
    // About 17.7 m at 3.5 m/s: some 5 s.
    EXPECT_GT(frame, 290);
    EXPECT_LT(frame, 360);
    w.frames(60);
    EXPECT_EQ(agent.remainingDistance(), 0);
    EXPECT_LT(flatDistance(agent.object().position(), {6, 0, 0}), 0.01f);
    EXPECT_TRUE(agent.hasDestination());
    // It turned to walk: it faces the way it came in, roughly +x on the last leg.
    EXPECT_GT(agent.object().forward().x, 0.5f);
}

TEST(NavAgentWalk, PathPendingFromTheCallUntilThePathExists) {
    struct Case {
        int budget;        // search iterations per motion step
        bool severalFrames;
    };
    for (Case c : {Case{4096, false}, Case{4, true}}) {
        SCOPED_TRACE(c.budget);
        NavWorld w;
        ASSERT_TRUE(w.load("Yard", floorScene(kWall, kTeacher)));
        w.nav().setSearchBudget(c.budget);
        NavAgent& agent = w.agent("Teacher");
        const Vec3 start = agent.object().position();
        bool pendingAtCall = false;
        w.duringNextFrame([&] {
            agent.setDestination({6, 0, 0});
            pendingAtCall = agent.pathPending();
        });
        EXPECT_TRUE(pendingAtCall);
        int pendingFrames = 0;
        while (agent.pathPending() && pendingFrames < 100) {
            // Holding still, the straight line as its estimate.
            EXPECT_EQ(agent.object().position(), start);
            EXPECT_FLOAT_EQ(agent.remainingDistance(), distance(start, agent.destination()));
            w.frames(1);
            ++pendingFrames;
        }
        EXPECT_FALSE(agent.pathPending());
        EXPECT_EQ(pendingFrames > 0, c.severalFrames);
        EXPECT_GT(agent.remainingDistance(), 16.0f);  // the whole path, round the wall
        w.frames(1);
        EXPECT_NE(agent.object().position(), start);
    }
}

TEST(NavAgentWalk, FourPointPatrolNeverSkipsAPoint) {
    NavWorld w;
    ASSERT_TRUE(w.load("Yard", floorScene(kWall + R"(
        { "name": "P0", "position": [-6, 0, -7] }, { "name": "P1", "position": [6, 0, -8] },
        { "name": "P2", "position": [6, 0, 6] }, { "name": "P3", "position": [-7, 0, 8] },)",
                                          R"({ "name": "Teacher", "position": [-6, 0, 0], "components": [
            { "type": "NavAgent", "autoBraking": false },
            { "type": "NvTestPatrol", "points": ["Ground/P0", "Ground/P1", "Ground/P2", "Ground/P3"] } ] })")));
    w.frames(60 * 60);
    const auto& arrivals = w.object("Teacher").getComponent<NvTestPatrol>()->arrivals;
    ASSERT_GE(arrivals.size(), 8u);
    for (size_t i = 0; i < arrivals.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(arrivals[i].point, int(i % 4));
        EXPECT_LT(arrivals[i].off, 0.5f);
    }
}

TEST(NavAgentWalk, SentOnEveryFrameItKeepsItsSpeed) {
    // A chase renews the destination each frame (the simple chaser) or every 0.1 s:
    // a path planned again is no reason to start from standing.
    NavWorld w;
    ASSERT_TRUE(w.load("Yard", floorScene("", kTeacher)));
    NavAgent& agent = w.agent("Teacher");
    Object& o = agent.object();
    Vec3 before;
    for (int i = 0; i < 120; ++i) {
        if (i == 90) before = o.position();
        w.duringNextFrame([&] { agent.setDestination({6, 0, -6 + 0.05f * float(i)}); });
    }
    // The last half second at full speed: 3.5 m/s.
    EXPECT_NEAR(distance(before, o.position()), 3.5f * 0.5f, 0.05f);
}

TEST(NavAgentWalk, StopFlagHoldsAtOnce) {
    NavWorld w;
    ASSERT_TRUE(w.load("Yard", floorScene(kWall, kTeacher)));
    NavAgent& agent = w.agent("Teacher");
    w.duringNextFrame([&] { agent.setDestination({6, 0, 0}); });
    w.frames(90);  // at full speed by now
    Object& o = agent.object();
    Vec3 held;
    w.duringNextFrame([&] {
        agent.isStopped = true;
        held = o.position();
        o.setRotation(Quat::euler({0, 200, 0}));  // game code turns it (a catch)
    });
    const Quat turned = Quat::euler({0, 200, 0});
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(o.position(), held);
        EXPECT_EQ(o.rotation(), turned);
        w.frames(1);
    }
    EXPECT_TRUE(agent.hasDestination());
    EXPECT_GT(agent.remainingDistance(), 1.0f);
    // Released, it starts again from standing: one frame of acceleration.
    w.duringNextFrame([&] { agent.isStopped = false; });
    const float firstStep = distance(o.position(), held);
    EXPECT_NEAR(firstStep, agent.acceleration / (60.0f * 60.0f), 1e-4f);
}

TEST(NavAgentWalk, PassesThroughCollidersOnTheMesh) {
    // A wall with a doorway, its door a collider on layer 2 (left out of the mesh), a
    // crate put on the path after the build and a loose box (a body physics moves):
    // the agent, a capsule to physics, walks through all three and pushes none.
    NavWorld w;
    ASSERT_TRUE(w.load("Hall", floorScene(R"(
        { "name": "WallA", "position": [0, 1.25, -5.5], "components": [ { "type": "BoxCollider", "size": [0.2, 2.5, 9] } ] },
        { "name": "WallB", "position": [0, 1.25, 5.5], "components": [ { "type": "BoxCollider", "size": [0.2, 2.5, 9] } ] },
        { "name": "Door", "layer": 2, "position": [0, 1.25, 0], "components": [ { "type": "BoxCollider", "size": [0.1, 2.5, 2] } ] },
        { "name": "Box", "position": [-3, 0.3, 0],
          "components": [ { "type": "BoxCollider", "size": [0.6, 0.6, 0.6] }, { "type": "RigidBody" } ] },)",
                                          kCapsuleTeacher)));
    Object* crate = w.world.createObject("Crate");
    crate->setPosition({3, 0.5f, 0});
    crate->addComponent<BoxCollider>();
    NavAgent& agent = w.agent("Teacher");
    w.duringNextFrame([&] { agent.setDestination({6, 0, 0}); });
    bool throughDoor = false, throughCrate = false, throughBox = false;
    Object& box = w.object("Ground/Box");
    const Vec3 boxAt = box.position();
    for (int i = 0; i < 400; ++i) {
        w.frames(1);
        const Vec3 p = agent.object().position();
        throughDoor |= std::abs(p.x) < 0.05f && std::abs(p.z) < 1;
        throughCrate |= std::abs(p.x - 3) < 0.5f && std::abs(p.z) < 0.5f;
        throughBox |= std::abs(p.x + 3) < 0.3f && std::abs(p.z) < 0.3f;
    }
    EXPECT_TRUE(throughDoor);
    EXPECT_TRUE(throughCrate);
    EXPECT_TRUE(throughBox);
    EXPECT_LT(distance(box.position(), boxAt), 0.01f);
    EXPECT_LT(flatDistance(agent.object().position(), {6, 0, 0}), 0.01f);
}

TEST(NavAgentWalk, CountsAsAMoverForTriggers) {
    // A waypoint volume across the way: the agent's capsule enters and leaves it, and
    // both sides hear it.
    NavWorld w;
    ASSERT_TRUE(w.load("Yard", floorScene(R"(
        { "name": "Waypoint", "position": [0, 1, 0],
          "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [1, 2, 4] }, { "type": "NvTestHeard" } ] },)",
                                          kCapsuleTeacher)));
    NavAgent& agent = w.agent("Teacher");
    w.duringNextFrame([&] { agent.setDestination({6, 0, 0}); });
    w.frames(300);
    EXPECT_EQ(w.object("Ground/Waypoint").getComponent<NvTestHeard>()->heard,
              (std::vector<std::string>{"enter Teacher", "exit Teacher"}));
    EXPECT_EQ(w.object("Teacher").getComponent<NvTestHeard>()->heard,
              (std::vector<std::string>{"enter Waypoint", "exit Waypoint"}));
}

TEST(NavAgentWalk, AnAgentAddedLaterMakesItsObjectAMover) {
    // A crate hung in a trigger volume, too high above the floor to be put on the mesh
    // (so the agent does not move it), is a static: no pair. Given an agent, it is a
    // mover, and the volume hears it.
    NavWorld w;
    ASSERT_TRUE(w.load("Yard", floorScene(R"(
        { "name": "Zone", "position": [3, 5, 0],
          "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2] }, { "type": "NvTestHeard" } ] },
        { "name": "Crate", "position": [3, 5, 0], "components": [ { "type": "BoxCollider" } ] },)", "")));
    const auto& heard = w.object("Ground/Zone").getComponent<NvTestHeard>()->heard;
    w.frames(3);
    EXPECT_TRUE(heard.empty());
    Object& crate = w.object("Ground/Crate");
    w.duringNextFrame([&] { crate.addComponent<NavAgent>(); });
    EXPECT_FALSE(crate.getComponent<NavAgent>()->isOnNavMesh());
    w.frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"enter Crate"}));
}

TEST(NavAgentWalk, NothingMovesAtTimeScaleZero) {
    NavWorld w;
    ASSERT_TRUE(w.load("Yard", floorScene(kWall, kTeacher)));
    NavAgent& agent = w.agent("Teacher");
    w.duringNextFrame([&] { agent.setDestination({6, 0, 0}); });
    w.frames(30);
    Object& o = agent.object();
    Vec3 at;
    w.duringNextFrame([&] {
        w.world.setTimeScale(0);
        at = o.position();
    });
    w.frames(1);
    w.duringNextFrame([&] { agent.setDestination({-6, 0, 8}); });
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(o.position(), at);
        EXPECT_TRUE(agent.pathPending());  // no planning while the game stands still
        w.frames(1);
    }
    w.world.setTimeScale(1);
    w.frames(2);
    EXPECT_FALSE(agent.pathPending());
    EXPECT_NE(o.position(), at);
}

TEST(NavAgentWalk, ArrivalAndBraking) {
    struct Case {
        const char* agent;  // NavAgent fields
        float remaining;    // m, when it has stopped
        bool eases;         // the steps shrink before it stops
    };
    const std::vector<Case> cases = {
        {R"("autoBraking": true)", 0, true},
        {R"("autoBraking": false)", 0, false},
        {R"("stoppingDistance": 1.5)", 1.5f, true},
        {R"("stoppingDistance": 1.5, "autoBraking": false)", 1.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.agent);
        NavWorld w;
        ASSERT_TRUE(w.load("Yard", floorScene("", R"({ "name": "Teacher", "position": [-6, 0, 0], "components": [
            { "type": "NavAgent", )" + std::string(c.agent) + " } ] }")));
        NavAgent& agent = w.agent("Teacher");
        Object& o = agent.object();
        w.duringNextFrame([&] { agent.setDestination({6, 0, 0}); });
        std::vector<float> steps;
        for (int i = 0; i < 400; ++i) {
            const Vec3 before = o.position();
            w.frames(1);
            steps.push_back(distance(before, o.position()));
        }
        EXPECT_NEAR(agent.remainingDistance(), c.remaining, 1e-3f);
        EXPECT_NEAR(distance(o.position(), {6, o.position().y, 0}), c.remaining, 1e-3f);
        // The last step that moved, against a step at full speed (3.5 m/s).
        size_t last = steps.size() - 1;
        while (last > 0 && steps[last] == 0) --last;
        const float full = 3.5f / 60;
        if (c.eases) EXPECT_LT(steps[last], full * 0.5f);
        else EXPECT_GT(steps[last - 1], full * 0.99f);
    }
}

TEST(NavAgentWalk, DestinationsOffTheMesh) {
    struct Case {
        const char* name;
        Vec3 target;        // z past the mesh's edge when `pastEdge`
        bool pastEdge;
        bool accepted;
        const char* log;    // when refused
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Case> cases = {
        {"above the floor", {6, 1.5f, 0}, false, true, ""},
        {"1.9 m past the mesh edge", {6, 0, 1.9f}, true, true, ""},
        {"2.1 m past the mesh edge", {6, 0, 2.1f}, true, false, "is more than 2 m from the navigation mesh"},
        {"3 m up", {6, 3, 0}, false, false,
         "NavAgent on Teacher: destination (6, 3, 0) is more than 2 m from the navigation mesh; the old path stays"},
        {"not a number", {nan, 0, 0}, false, false,
         "NavAgent on Teacher: destination (nan, 0, 0) is not a finite point; the old path stays"},
        {"infinite", {0, 0, -inf}, false, false,
         "NavAgent on Teacher: destination (0, 0, -inf) is not a finite point; the old path stays"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavWorld w;
        ASSERT_TRUE(w.load("Yard", floorScene("", kTeacher)));
        Vec3 edge;  // where the mesh ends towards +z, inside the floor's edge at z = 10
        ASSERT_TRUE(w.nav().mesh()->nearestPoint({6, 0, 10}, 1, edge));
        ASSERT_LT(edge.z, 9.8f);
        Vec3 target = c.target;
        if (c.pastEdge) target.z += edge.z;
        NavAgent& agent = w.agent("Teacher");
        w.duringNextFrame([&] { ASSERT_TRUE(agent.setDestination({-6, 0, 6})); });
        w.frames(10);
        const Vec3 before = agent.destination();
        const float remaining = agent.remainingDistance();
        bool accepted = true;
        w.duringNextFrame([&] { accepted = agent.setDestination(target); });
        EXPECT_EQ(accepted, c.accepted);
        if (c.accepted) {
            EXPECT_LT(agent.destination().y, 0.2f);
            EXPECT_LE(agent.destination().z, edge.z + 1e-3f);
            EXPECT_NEAR(agent.destination().x, 6, 0.01f);
            EXPECT_TRUE(w.logs().empty());
        } else {
            EXPECT_EQ(agent.destination(), before);
            EXPECT_LT(agent.remainingDistance(), remaining);  // still on the old way
            ASSERT_EQ(w.logs().size(), 1u);
            EXPECT_NE(w.logs()[0].find(c.log), std::string::npos) << w.logs()[0];
        }
    }
}

TEST(NavAgentWalk, SwitchedOnLateOffAgainOrMovedByGameCode) {
    NavWorld w;
    ASSERT_TRUE(w.load("Yard", floorScene(kWall, R"({ "name": "Teacher", "active": false, "position": [-6, 0.5, 0],
        "components": [ { "type": "NavAgent" } ] })")));
    Object* teacher = nullptr;
    w.world.forEachObject([&](Object& o) {
        if (o.name() == "Teacher") teacher = &o;
    });
    NavAgent& agent = *teacher->getComponent<NavAgent>();
    EXPECT_FALSE(agent.isOnNavMesh());
    w.duringNextFrame([&] { teacher->setActive(true); });
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_LT(teacher->position().y, 0.2f);  // put down on the mesh

    w.duringNextFrame([&] { agent.setDestination({6, 0, 0}); });
    w.frames(20);
    // Game code carries it to the far side of the wall: it goes on from there.
    w.duringNextFrame([&] { teacher->setPosition({4, 0, 0}); });
    w.frames(1);
    EXPECT_LT(agent.remainingDistance(), 2.1f);
    w.frames(60);
    EXPECT_LT(flatDistance(teacher->position(), {6, 0, 0}), 0.01f);

    // Off again: off the mesh, the destination dropped.
    w.duringNextFrame([&] { agent.setEnabled(false); });
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasDestination());
    EXPECT_EQ(agent.remainingDistance(), 0);
}

TEST(NavAgentWalk, AngularSpeedLimitsHowFastItTurnsToItsWay) {
    // Facing +z, sent straight back along -z: it walks that way at once and turns by
    // angularSpeed a second until it faces it.
    struct Case {
        float angularSpeed;  // degrees/s
        int frames;
        float turned;        // degrees from +z
    } cases[] = {{120, 30, 60}, {120, 60, 120}, {120, 100, 180}, {360, 15, 90}, {0, 60, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.angularSpeed) + " degrees/s, " + std::to_string(c.frames) + " frames");
        NavWorld w;
        ASSERT_TRUE(w.load("Yard", floorScene("", R"({ "name": "Teacher", "position": [0, 0, 8], "components": [
            { "type": "NavAgent", "angularSpeed": )" + std::to_string(c.angularSpeed) + " } ] }")));
        NavAgent& agent = w.agent("Teacher");
        Object& o = agent.object();
        w.duringNextFrame([&] { agent.setDestination({0, 0, -8}); });  // the first step and turn in this frame
        w.frames(c.frames - 1);
        const float degrees = std::acos(std::clamp(o.forward().z, -1.0f, 1.0f)) * 180 / 3.14159265f;
        EXPECT_NEAR(degrees, c.turned, 0.05f);
        EXPECT_NEAR(o.position().x, 0, 1e-3f) << "the turn does not bend its way";
    }
}

TEST(NavAgentWalk, RemainingDistanceIsThisStepsAlongThePath) {
    // Round the wall's end, then straight on: past the wall, after every frame it reads
    // the straight way left from where the agent now stands, not the way left before
    // this frame's step (a step is 5.8 cm at full speed).
    NavWorld w;
    ASSERT_TRUE(w.load("Yard", floorScene(kWall, kTeacher)));
    NavAgent& agent = w.agent("Teacher");
    const Vec3 to{6, 0, 0};
    w.duringNextFrame([&] { agent.setDestination(to); });
    ASSERT_GT(agent.remainingDistance(), flatDistance(agent.object().position(), to) + 2) << "the wall is in the way";
    int straight = 0;
    for (int i = 0; i < 420 && agent.remainingDistance() > 0; ++i) {
        w.frames(1);
        const Vec3 p = agent.object().position();
        if (p.x < 2) continue;  // still going round the wall
        ++straight;
        EXPECT_NEAR(agent.remainingDistance(), flatDistance(p, to), 2e-3f) << "frame " << i;
    }
    EXPECT_GT(straight, 60);
    EXPECT_EQ(agent.remainingDistance(), 0);
    EXPECT_LT(flatDistance(agent.object().position(), to), 0.01f);
}

TEST(NavAgentWalk, PushedOffTheMeshAndBackItIsOnItAgainAndWalks) {
    NavWorld w;
    ASSERT_TRUE(w.load("Yard", floorScene("", kTeacher)));
    NavAgent& agent = w.agent("Teacher");
    Object& o = agent.object();
    w.duringNextFrame([&] { ASSERT_TRUE(agent.setDestination({6, 0, 0})); });
    w.frames(10);
    w.duringNextFrame([&] { o.setPosition(o.position() + Vec3{0, 3, 0}); });  // a blast throws it up
    EXPECT_FALSE(agent.isOnNavMesh());
    const Vec3 up = o.position();
    w.frames(5);
    EXPECT_EQ(o.position(), up) << "off the mesh it does not move";
    EXPECT_FALSE(agent.setDestination({6, 0, 6}));

    w.duringNextFrame([&] { o.setPosition({-6, 1, 0}); });  // it lands back on the floor
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_LT(o.position().y, 0.2f) << "put down on the mesh";
    w.frames(1);
    EXPECT_GT(o.position().x, -6) << "on to the destination it had";
    w.duringNextFrame([&] { EXPECT_TRUE(agent.setDestination({-6, 0, 6})); });
    w.frames(180);
    EXPECT_LT(flatDistance(o.position(), {-6, 0, 6}), 0.01f);
}

TEST(NavAgentWalk, ADestinationFarOffTheMeshIsSaidOnceUntilOneIsTaken) {
    NavWorld w;
    ASSERT_TRUE(w.load("Yard", floorScene("", kTeacher)));
    NavAgent& agent = w.agent("Teacher");
    const std::string line = "NavAgent on Teacher: destination (6, 3.5, 0) is more than 2 m from the navigation mesh; the old path stays";
    for (int i = 0; i < 50; ++i) w.duringNextFrame([&] { EXPECT_FALSE(agent.setDestination({6, 3.5f, 0})); });
    EXPECT_EQ(w.logs(), std::vector<std::string>{line});
    w.duringNextFrame([&] { EXPECT_TRUE(agent.setDestination({6, 0, 0})); });
    for (int i = 0; i < 5; ++i) w.duringNextFrame([&] { EXPECT_FALSE(agent.setDestination({6, 3.5f, 0})); });
    EXPECT_EQ(w.logs(), (std::vector<std::string>{line, line})) << "said again after one was taken";
}

TEST(NavAgentWalk, ADestinationItCannotReachEndsItsPathWhereItCanGet) {
    // A 4 m table top is ground of its own: sent onto it, the agent walks to the floor
    // beside it and stops there, its remaining distance 0.
    NavWorld w;
    ASSERT_TRUE(w.load("Yard", floorScene(
        R"({ "name": "Table", "position": [5, 0.4, 0], "components": [ { "type": "BoxCollider", "size": [4, 0.8, 4] } ] },)",
        kTeacher)));
    NavAgent& agent = w.agent("Teacher");
    w.duringNextFrame([&] { ASSERT_TRUE(agent.setDestination({5, 0.8f, 0})); });
    EXPECT_GT(agent.destination().y, 0.7f) << "the point it was sent to, on the table top";
    const Vec3 end = agent.pathEnd();
    EXPECT_LT(end.y, 0.2f) << "on the floor";
    EXPECT_GE(std::max(std::abs(end.x - 5), std::abs(end.z)), 2.0f) << "beside the table";
    w.frames(300);
    EXPECT_EQ(agent.remainingDistance(), 0);
    EXPECT_LT(flatDistance(agent.object().position(), end), 0.01f);
    EXPECT_GT(flatDistance(agent.object().position(), agent.destination()), 1.5f);
    JsonValue v;
    ASSERT_TRUE(agent.readProperty("pathEnd", v));
    ASSERT_EQ(v.items().size(), 3u);
    EXPECT_NEAR(v.items()[0].asNumber(), end.x, 1e-4);
}

TEST(NavAgentWalk, SameRunSamePositions) {
    auto run = [] {
        NavWorld w;
        EXPECT_TRUE(w.load("Yard", floorScene(kWall + R"(
            { "name": "P0", "position": [6, 0, -8] }, { "name": "P1", "position": [-7, 0, 8] },)",
                                              R"({ "name": "Teacher", "position": [-6, 0, 0], "components": [
                { "type": "NavAgent" }, { "type": "NvTestPatrol", "points": ["Ground/P0", "Ground/P1"] } ] })")));
        std::vector<Vec3> trail;
        for (int i = 0; i < 900; ++i) {
            w.frames(1);
            trail.push_back(w.object("Teacher").position());
        }
        return trail;
    };
    EXPECT_EQ(run(), run());
}

// A chaser as the simple chase runs: its destination is its target's position, sent
// again every frame.
class NvTestChaser : public Component {
public:
    ObjectRef target;
    void update() override { object().getComponent<NavAgent>()->setDestination(target->position()); }
};
PH_COMPONENT(NvTestChaser, PH_FIELD(target));

// The maze, its goal in the middle of the far side, and chasers in the first `chasers`
// cells of the near half, row by row.
std::string mazeScene(int chasers) {
    auto num = [](float v) { return std::to_string(v); };
    auto vec = [&](Vec3 v) { return "[" + num(v.x) + ", " + num(v.y) + ", " + num(v.z) + "]"; };
    std::string walls;
    for (const MazeBox& b : mazeBoxes())
        walls += (walls.empty() ? "" : ",\n") + std::string(R"({ "name": "Wall", "position": )") + vec(b.centre) +
                 R"(, "components": [ { "type": "BoxCollider", "size": )" + vec(b.size) + " } ] }";
    std::string text = R"({ "objects": [ { "name": "Maze", "components": [ { "type": "NavMesh" } ], "children": [ )" + walls +
                       R"( ] }, { "name": "Goal", "position": )" + vec(mazeCell(10, 19)) + " }";
    for (int k = 0; k < chasers; ++k)
        text += R"(, { "name": "Chaser)" + std::to_string(k) + R"(", "position": )" + vec(mazeCell(k % 20, k / 20)) +
                R"(, "components": [ { "type": "NavAgent" }, { "type": "NvTestChaser", "target": "Goal" } ] })";
    return text + " ] }";
}

struct ChaseRun {
    std::vector<float> walked;  // m, each chaser's in the run
    int pendingFrames = 0;      // agent-frames that ended with a path pending
    int longestWait = 0;        // frames, the most one chaser had its path pending in a row
};

// `hops`: the goal jumps between the middle and the corner of the far side every half
// second, so every chaser plans anew while it walks.
ChaseRun chase(int chasers, int frames, bool hops) {
    NavWorld w;
    EXPECT_TRUE(w.load("Maze", mazeScene(chasers)));
    Object& goal = w.object("Goal");
    std::vector<NavAgent*> agents;
    for (int k = 0; k < chasers; ++k) agents.push_back(&w.agent("Chaser" + std::to_string(k)));
    ChaseRun run;
    run.walked.assign(size_t(chasers), 0);
    std::vector<int> waiting(size_t(chasers), 0);
    for (int f = 0; f < frames; ++f) {
        if (hops) goal.setPosition(mazeCell(f / 30 % 2 ? 0 : 10, 19));
        std::vector<Vec3> before;
        for (NavAgent* a : agents) before.push_back(a->object().position());
        w.frames(1);
        for (size_t k = 0; k < agents.size(); ++k) {
            run.walked[k] += distance(before[k], agents[k]->object().position());
            waiting[k] = agents[k]->pathPending() ? waiting[k] + 1 : 0;
            run.pendingFrames += agents[k]->pathPending();
            run.longestWait = std::max(run.longestWait, waiting[k]);
        }
    }
    return run;
}

// Fifty chasers in a maze share the path search: each walks on its old path while its
// new one is searched, and the search goes round them all in turn.
TEST(NavAgentChase, FiftyChasersSentEveryFrameWalkAsFarAsOne) {
    for (bool hops : {false, true}) {
        SCOPED_TRACE(hops ? "the goal hops" : "the goal stands");
        const ChaseRun one = chase(1, 120, hops);
        ASSERT_GT(one.walked[0], 6.0f) << "2 s from standing at 3.5 m/s, 8 m/s²";
        const ChaseRun fifty = chase(50, 120, hops);
        float sum = 0;
        for (size_t k = 0; k < fifty.walked.size(); ++k) {
            EXPECT_GT(fifty.walked[k], 0.9f * one.walked[0]) << "Chaser" << k;
            sum += fifty.walked[k];
        }
        EXPECT_GT(sum / 50, 0.9f * one.walked[0]);
        EXPECT_LE(fifty.longestWait, 5) << "frames one chaser waited for a path";
    }
}

TEST(NavAgentWalk, RoundTheMazesCornersAtFullSpeed) {
    // 229 m through the maze, some seventy corners: a step that passed a corner used to
    // graze the wall behind it and slide back, so the agent stood at the first bend.
    NavWorld w;
    std::string text = mazeScene(0);
    text.resize(text.size() - 3);  // the closing " ] }"
    ASSERT_TRUE(w.load("Maze", text + R"(, { "name": "Walker", "position": [19.5, 0, -28.5],
                                            "components": [ { "type": "NavAgent" } ] } ] })"));
    NavAgent& agent = w.agent("Walker");
    w.duringNextFrame([&] { ASSERT_TRUE(agent.setDestination(mazeCell(19, 19))); });
    const float before = agent.remainingDistance();
    ASSERT_GT(before, 200.0f);
    float walked = 0;
    for (int i = 0; i < 600; ++i) {
        const Vec3 p = agent.object().position();
        w.frames(1);
        walked += distance(p, agent.object().position());
    }
    EXPECT_GT(walked, 3.5f * 10 - 1) << "10 s at 3.5 m/s, less the start";
    EXPECT_NEAR(before - agent.remainingDistance(), walked, 0.5f) << "all of it along the path";
}

TEST(NavScripts, ReadTheAgentsPathState) {
    // A script reads where the agent goes, how far it has left and whether its path is
    // pending; a tag lookup finds the agent's object.
    NavWorld w;
    w.content.addScene("Yard", floorScene(kWall, R"({ "name": "Teacher", "tag": "Enemy", "position": [-6, 0, 0],
        "components": [ { "type": "NavAgent" }, { "type": "NvTestGoer" } ] })"));
    HeadlessOptions options;
    options.scriptName = "walk.json";
    options.scriptText = R"([
        {"expect": "NavAgent.destination", "equals": null},
        {"expect": "NavAgent.remainingDistance", "equals": 0},
        {"expect": "tag:Enemy.isOnNavMesh", "equals": true},
        {"call": "NvTestGoer.Go"},
        {"expect": "NavAgent.pathPending", "equals": true},
        {"frames": 1},
        {"expect": "NavAgent.pathPending", "equals": false},
        {"expect": "NavAgent.destination", "equals": [6, 0.0125, 0], "within": 0.05},
        {"until": "NavAgent.remainingDistance", "equals": 0, "within": 0.4, "timeout": 10}
    ])";
    HeadlessResult r = runHeadless(w.world, options);
    EXPECT_EQ(r.status, RunStatus::Ok) << r.message;
}

}  // namespace
