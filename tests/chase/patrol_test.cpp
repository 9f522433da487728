// The teacher's patrol on the fixture's navigation mesh: the arrival, catch and give-up
// tests alone, the route in order, waypoints, idle pauses, route switches, the dropped
// destination and the singleton.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "chase/enemy.h"
#include "tests/chase/chase_fixture.h"

using namespace ph;
using namespace ph::test;

namespace {

const Vec3 kB0{0, 0, 6}, kB1{6, 0, 6}, kB2{6, 0, 0}, kT0{24, 3, -2}, kT1{27, 3, 2};

bool near(Vec3 a, Vec3 b, float within = 0.15f) { return distance(a, b) < within; }
float above(float x) { return std::nextafter(x, std::numeric_limits<float>::infinity()); }
float below(float x) { return std::nextafter(x, -std::numeric_limits<float>::infinity()); }


}  // namespace

// Each test by itself: the strict bounds, and what stops each.
TEST(ChaseTests, StrictBoundsAndWhatStopsEach) {
    struct Row {
        const char* what;
        bool got, want;
    };
    const Row rows[] = {
        {"arrival at exactly 0.5 m", EnemyController::arrives(false, false, true, false, 0.5f), false},
        {"arrival just inside 0.5 m", EnemyController::arrives(false, false, true, false, below(0.5f)), true},
        {"arrival at 0 (no destination yet)", EnemyController::arrives(false, false, true, false, 0), true},
        {"idle", EnemyController::arrives(true, false, true, false, 0), false},
        {"chasing", EnemyController::arrives(false, true, true, false, 0), false},
        {"path pending", EnemyController::arrives(false, false, true, true, 0), false},
        {"off the mesh", EnemyController::arrives(false, false, false, false, 0), false},
        {"catch at exactly attackDistance", EnemyController::catches(true, false, 1.5f, 1.5f), false},
        {"catch just inside attackDistance", EnemyController::catches(true, false, below(1.5f), 1.5f), true},
        {"catch when not chasing", EnemyController::catches(false, false, 0, 1.5f), false},
        {"catch when the game is over", EnemyController::catches(true, true, 0, 1.5f), false},
        {"give-up at exactly the distance", EnemyController::givesUp(15, 15), false},
        {"give-up just beyond", EnemyController::givesUp(above(15), 15), true},
        {"simple catch at exactly 2 m", enemy::catches(2), false},
        {"simple catch just inside 2 m", enemy::catches(below(2)), true},
    };
    for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
}

// Auto-braking off; point 0 of route 0 in the first frame, then 1, 2 and 0 again.
TEST(Patrol, WalksTheRouteInOrderAndWraps) {
    ChaseRun run;
    ASSERT_TRUE(run.ok()) << run.why();
    EnemyController& t = run.teacher();
    EXPECT_FALSE(run.agent().autoBraking);
    EXPECT_TRUE(near(run.agent().destination(), kB0));
    EXPECT_EQ(t.destinationPoint, 1);
    EXPECT_TRUE(run.animator().getBool("Walk"));
    EXPECT_FALSE(run.animator().getBool("Idle"));
    for (Vec3 next : {kB1, kB2, kB0, kB1}) {
        ASSERT_TRUE(run.stepUntil([&] { return near(run.agent().destination(), next); }, 900));
        // Sent on only once within 0.5 m of the point before.
        EXPECT_FALSE(run.agent().isStopped);
        EXPECT_FLOAT_EQ(run.agent().speed, 2);
    }
    EXPECT_EQ(t.destinationPoint, 2);
}

// A route of one point: sent to it again on each arrival, so it stays there.
TEST(Patrol, OnePointRouteIsSentAgain) {
    ChaseRun run([](JsonValue& s) {
        auto& route = componentIn(placed(s, "Teacher"), "EnemyController").find("patrolPoints")->items()[0];
        route.find("patrolPoints")->items().resize(1);
    });
    ASSERT_TRUE(run.ok()) << run.why();
    run.step(300);
    EXPECT_LT(distance(run.at("Teacher").position(), kB0), 0.5f);
    EXPECT_TRUE(near(run.agent().destination(), kB0));
    EXPECT_EQ(run.teacher().destinationPoint, 0);
}

// Off the mesh: it stands and casts its fans; an idle pause leaves the stop flag alone.
TEST(Patrol, OffTheMeshItStandsAndLooks) {
    ChaseRun run([](JsonValue& s) { moveTo(s, "Teacher", 0, 0, 100); });
    ASSERT_TRUE(run.ok()) << run.why();
    RayCounter rays(run.world);
    int red = 0;
    for (int i = 0; i < 60; ++i) {
        run.step();
        red += rays.red(run.world);
    }
    EXPECT_EQ(red, 0);  // nothing sent it anywhere yet
    run.during([&] { run.teacher().SetDestinationAtStart(); });
    for (int i = 0; i < 60; ++i) {
        run.step();
        red += rays.red(run.world);
    }
    EXPECT_EQ(red, 17);
    EXPECT_TRUE(near(run.at("Teacher").position(), {0, 0, 100}));
    EXPECT_FALSE(run.agent().hasDestination());
    run.during([&] { run.teacher().GoIdle(); });
    EXPECT_TRUE(run.teacher().isIdle);
    EXPECT_FALSE(run.agent().isStopped);
}

// "WalkWayPoint" turns it to the point after at once; another tag does nothing.
TEST(Patrol, WalkWayPointTurnsToTheNextPointAtOnce) {
    ChaseRun run([](JsonValue& s) {
        moveTo(s, "WayPoints/Walk", 0, 1, 3);
        moveTo(s, "WayPoints/Other", 6, 1, 3);
    });
    ASSERT_TRUE(run.ok()) << run.why();
    ASSERT_TRUE(run.stepUntil([&] { return near(run.agent().destination(), kB1); }, 300));
    EXPECT_LT(run.at("Teacher").position().z, 4.5f);  // well short of B0
    EXPECT_EQ(run.teacher().destinationPoint, 2);
    // Through the other volume on the way from B1 to B2: still B2 until it arrives.
    ASSERT_TRUE(run.stepUntil([&] { return near(run.agent().destination(), kB2); }, 900));
    EXPECT_LT(distance(run.at("Teacher").position(), kB1), 0.5f);
}

// "IdleWayPoint": a stop of idleTime where it is, then the point after; none while chasing.
TEST(Patrol, IdleWayPointPausesThenResumesAtThePointAfter) {
    ChaseRun run([](JsonValue& s) { moveTo(s, "WayPoints/Idle", 0, 1, 3); });
    ASSERT_TRUE(run.ok()) << run.why();
    EnemyController& t = run.teacher();
    ASSERT_TRUE(run.stepUntil([&] { return t.isIdle; }, 300));
    const uint64_t paused = run.frame();
    EXPECT_TRUE(run.agent().isStopped);
    EXPECT_TRUE(run.animator().getBool("Idle"));
    EXPECT_FALSE(run.animator().getBool("Walk"));
    const Vec3 stood = run.at("Teacher").position();
    ASSERT_TRUE(run.stepUntil([&] { return !t.isIdle; }, 300));
    EXPECT_EQ(run.frame() - paused, 120u);  // idleTime 2 s
    EXPECT_LT(distance(run.at("Teacher").position(), stood), 0.05f);
    EXPECT_TRUE(near(run.agent().destination(), kB1));  // B0 was being approached
    EXPECT_FALSE(run.agent().isStopped);
    EXPECT_TRUE(run.animator().getBool("Walk"));

}

TEST(Patrol, IdleWayPointIsIgnoredWhileChasing) {
    ChaseRun chasing([](JsonValue& s) { moveTo(s, "WayPoints/Idle", 0, 1, 3); });
    chasing.during([&] { chasing.teacher().isPlayerDetected = true; });
    ASSERT_TRUE(chasing.stepUntil([&] { return chasing.at("Teacher").position().z > 4; }, 300));
    EXPECT_FALSE(chasing.teacher().isIdle);
}

// A route switch takes effect at the next arrival, the index carried, or wrapped when
// the new route is shorter.
TEST(Patrol, RouteSwitchTakesEffectAtTheNextArrival) {
    {
        ChaseRun carried;
        carried.during([&] { carried.teacher().currentPatrolPoints = 1; });
        EXPECT_TRUE(near(carried.agent().destination(), kB0));
        ASSERT_TRUE(carried.stepUntil([&] { return !near(carried.agent().destination(), kB0); }, 900));
        EXPECT_TRUE(near(carried.agent().destination(), kT1));  // index 1 of route 1
    }

    ChaseRun wrapped;
    ASSERT_TRUE(wrapped.stepUntil([&] { return near(wrapped.agent().destination(), kB2); }, 1200));
    wrapped.during([&] {
        wrapped.teacher().currentPatrolPoints = 1;
        wrapped.teacher().destinationPoint = 2;  // beyond route 1's two points
    });
    ASSERT_TRUE(wrapped.stepUntil([&] { return !near(wrapped.agent().destination(), kB2); }, 900));
    EXPECT_TRUE(near(wrapped.agent().destination(), kT0));
    EXPECT_EQ(wrapped.teacher().destinationPoint, 1);
}

// A spot off the route: walked to, then the route resumes; ignored while chasing; a
// pausing teacher stays standing.
TEST(Patrol, DroppedDestination) {
    {
        ChaseRun run;
        Object& spot = run.at("Routes/B2");
        run.during([&] { run.teacher().SetDestinationAfter_Drop(&spot); });
        EXPECT_TRUE(near(run.agent().destination(), kB2));
        EXPECT_EQ(run.teacher().destinationPoint, 1);
        ASSERT_TRUE(run.stepUntil([&] { return near(run.agent().destination(), kB1); }, 900));
        EXPECT_LT(distance(run.at("Teacher").position(), kB2), 0.5f);
    }
    {
        ChaseRun chasing;
        chasing.during([&] {
            chasing.teacher().isPlayerDetected = true;
            chasing.teacher().SetDestinationAfter_Drop(&chasing.at("Routes/B2"));
        });
        EXPECT_TRUE(near(chasing.agent().destination(), kB0));
    }

    ChaseRun pausing;
    pausing.during([&] {
        pausing.teacher().GoIdle();
        pausing.teacher().SetDestinationAfter_Drop(&pausing.at("Routes/B2"));
    });
    const Vec3 stood = pausing.at("Teacher").position();
    pausing.step(60);
    EXPECT_TRUE(pausing.agent().isStopped);
    EXPECT_LT(distance(pausing.at("Teacher").position(), stood), 0.05f);
    EXPECT_TRUE(pausing.animator().getBool("Walk"));
}

// A second teacher destroys its own object; the first stays the instance.
TEST(Patrol, SecondTeacherDestroysItself) {
    ChaseRun run([](JsonValue& s) {
        JsonValue copy = placed(s, "Teacher");
        copy.set("name", JsonValue::string("Teacher2"));
        s.find("objects")->push(copy);
    });
    ASSERT_TRUE(run.ok()) << run.why();
    run.step();
    EXPECT_EQ(run.world.find("Teacher2"), nullptr);
    EXPECT_EQ(EnemyController::instance.get(), &run.teacher());
}

// A route that is not there (an index beyond the list, or a list a script emptied): the
// teacher stands where the walk left it, logs one line once, and keeps looking.
TEST(Patrol, NoRouteStandsAndSaysSoOnce) {
    for (bool emptied : {false, true}) {
        SCOPED_TRACE(emptied ? "an emptied route" : "a route beyond the list");
        ChaseRun run;
        run.during([&] {
            if (emptied) run.teacher().patrolPoints[0].patrolPoints.clear();
            else run.teacher().currentPatrolPoints = 7;
        });
        run.step(600);
        EXPECT_LT(distance(run.at("Teacher").position(), kB0), 0.5f);
        const std::string line = emptied ? "Teacher: EnemyController: route 0 has no points; the teacher stands"
                                         : "Teacher: EnemyController: route 7 does not exist; the teacher stands";
        EXPECT_EQ(run.count(line), 1);
        RayCounter rays(run.world);
        int red = 0;
        for (int i = 0; i < 60; ++i) {
            run.step();
            red += rays.red(run.world);
        }
        EXPECT_EQ(red, 17);
    }
}
