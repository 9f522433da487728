// The chase after a sighting, the give-up, and the catch with what follows it up to the retry.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "escape/player_handler.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/image.h"
#include "tests/chase/chase_fixture.h"

using namespace ph;
using namespace ph::test;

namespace {

// The frames of each log line `text`, from the run's first frame after the load.
std::vector<int64_t> framesOf(const ChaseRun& run, const std::string& text) {
    std::vector<int64_t> out;
    for (auto& e : run.events("log"))
        if (e.find("text")->asString() == text) out.push_back(int64_t(e.find("frame")->asNumber()));
    return out;
}

}  // namespace

// Seen once; a chase step every 6 frames; the give-up only at a 3 s check, into a pause.
TEST(Chase, SightingChaseStepsAndGiveUp) {
    ChaseRun run([](JsonValue& s) { moveTo(s, "Player", 0, 0.92f, 9); });
    ASSERT_TRUE(run.ok()) << run.why();
    EnemyController& t = run.teacher();
    run.step(2);  // frame 4: the middle ray
    ASSERT_TRUE(t.isPlayerDetected);
    EXPECT_EQ(t.target.get(), &run.player());
    // The player is carried off, beyond the give-up distance but on the mesh.
    run.during([&] { run.player().setPosition({-18, 0.92f, -18}); });
    run.step(178);  // up to the check at frame 4 + 180
    EXPECT_TRUE(t.isPlayerDetected);
    EXPECT_FALSE(t.isIdle);
    run.step(1);
    EXPECT_FALSE(t.isPlayerDetected);
    EXPECT_TRUE(t.isIdle);
    EXPECT_TRUE(run.agent().isStopped);
    EXPECT_EQ(run.count("Player Detected"), 1);
    const auto steps = framesOf(run, "Player Detected Follow Coroutine");
    ASSERT_GE(steps.size(), 29u);
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i], 10 + 6 * int64_t(i));
}

// The distance counts height: the player upstairs, right above the give-up distance
// in three dimensions but not on the floor plan.
TEST(Chase, DistanceCountsHeight) {
    ChaseRun run([](JsonValue& s) { teacherValue(s, "distanceBTWPlayerandEnemy_X_Axis", JsonValue::number(3)); });
    run.during([&] {
        run.at("Teacher").setPosition({25, 3, 0});
        run.player().setPosition({25, 0.92f, 2.5f});  // 2.5 m off on the plan, about 3.27 m with height
        run.teacher().GoToPlayerCustom(&run.player(), false);
        run.agent().isStopped = true;
    });
    run.step(179);
    EXPECT_TRUE(run.teacher().isPlayerDetected);
    run.step(1);
    EXPECT_FALSE(run.teacher().isPlayerDetected);
}

// "Run" every 0.1 s at the running speed; walking speed without runWhileFollow.
TEST(Chase, RunWhileFollow) {
    for (bool running : {true, false}) {
        SCOPED_TRACE(running ? "running" : "walking");
        ChaseRun run([&](JsonValue& s) {
            teacherValue(s, "runWhileFollow", JsonValue::boolean(running));
            componentIn(placed(s, "Teacher"), "AnimationController").set("controller", JsonValue::string("anim/TeacherQuickRun"));
        });
        Object& spot = run.at("Routes/B2");
        run.during([&] { run.teacher().GoToPlayerCustom(&spot, false); });
        run.step(60);
        const auto states = run.states("Teacher");
        EXPECT_EQ(std::count(states.begin(), states.end(), "Run"), running ? 10 : 0);
        EXPECT_FLOAT_EQ(run.agent().speed, running ? 4 : 2);
    }
}

// Seen during an idle pause with the player within reach: caught in the next frame,
// though it has not moved; farther, it moves only when the pause ends.
TEST(Chase, SightingDuringAnIdlePause) {
    {
        ChaseRun near([](JsonValue& s) { moveTo(s, "Player", 0, 0.92f, 1.0f); });
        near.during([&] { near.teacher().GoIdle(); });  // frame 3
        near.step();                                      // frame 4: the middle ray
        EXPECT_TRUE(near.teacher().isPlayerDetected);
        EXPECT_EQ(near.count("Attacking Player"), 0);
        near.step();
        EXPECT_EQ(near.count("Attacking Player"), 1);
    }

    ChaseRun far([](JsonValue& s) { moveTo(s, "Player", 0, 0.92f, 8); });
    far.during([&] { far.teacher().GoIdle(); });
    far.step(10);  // the middle ray saw it in the pause
    ASSERT_TRUE(far.teacher().isPlayerDetected);
    const Vec3 stood = far.at("Teacher").position();
    far.step(100);
    EXPECT_LT(distance(far.at("Teacher").position(), stood), 0.05f);
    far.step(30);  // the pause of 2 s ended
    EXPECT_GT(distance(far.at("Teacher").position(), stood), 0.2f);
}

// Two custom chases run side by side: two chase steps each 0.1 s.
TEST(Chase, GoToPlayerCustomTwiceRunsTwoChases) {
    ChaseRun run;
    Object& spot = run.at("Routes/B2");
    run.during([&] {
        run.teacher().GoToPlayerCustom(&spot, false);
        run.teacher().GoToPlayerCustom(&spot, true);
    });
    run.step(6);
    EXPECT_EQ(run.count("Player Detected Follow Coroutine"), 2);
}

// The catch in its frame, then blood and sound, the offer, the held view and the retry.
TEST(Catch, InItsFrameAndAfter) {
    ChaseRun run([](JsonValue& s) { moveTo(s, "Player", 0, 0.92f, 4); });
    ASSERT_TRUE(run.ok()) << run.why();
    EnemyController& t = run.teacher();
    ASSERT_TRUE(run.stepUntil([&] { return run.count("Attacking Player") > 0; }, 300));
    const uint64_t caught = run.frame();
    GameManager& gm = *GameManager::instance;
    Object& player = run.player();
    EXPECT_FALSE(t.isPlayerDetected);
    EXPECT_EQ(player.tag(), "Untagged");
    EXPECT_TRUE(player.getComponent<RigidBody>()->isKinematic);
    EXPECT_FALSE(run.at("Canvas/PlayerControls").activeSelf());
    Vec3 toPlayer = player.position() - run.at("Teacher").position();
    EXPECT_GT(dot(normalized(toPlayer), run.at("Teacher").forward()), 0.95f);
    EXPECT_TRUE(run.agent().isStopped);
    EXPECT_EQ(run.agent().speed, 0);
    EXPECT_FALSE(run.animator().getBool("Walk"));
    EXPECT_FALSE(run.animator().getBool("Idle"));
    EXPECT_TRUE(gm.isGameOver);
    run.step(10);
    EXPECT_EQ(run.states("Teacher").back(), "Attack");

    // Only the two routines the catch started: no ray, no chase step.
    RayCounter rays(run.world);
    int red = 0;
    for (int i = 0; i < 229; ++i) {
        run.step();
        red += rays.red(run.world);
        EXPECT_GT(dot(normalized(run.at("Teacher/Face").position() - player.position()), player.forward()), 0.99f);
    }
    EXPECT_EQ(red, 0);
    EXPECT_EQ(run.count("Attacking Player"), 1);
    for (int64_t f : framesOf(run, "Player Detected Follow Coroutine")) EXPECT_LE(f, int64_t(caught));
    EXPECT_EQ(run.firstFrame("sound"), int64_t(caught + 66));
    EXPECT_TRUE(UIManager::instance->bloodImage->enabled());
    EXPECT_FALSE(run.at("Canvas/WatchVideo").activeSelf());
    run.step(1);
    EXPECT_EQ(run.frame() - caught, 240u);
    EXPECT_TRUE(run.at("Canvas/WatchVideo").activeSelf());

    // The retry: walking to the next point, the middle ray 3 frames later.
    run.during([&] { gm.RetryAgainAfterWatchedVideo(); });
    const uint64_t retried = run.frame();
    EXPECT_FALSE(run.agent().isStopped);
    EXPECT_TRUE(run.animator().getBool("Walk"));
    int64_t firstRay = -1;
    for (int i = 0; i < 5 && firstRay < 0; ++i) {
        run.step();
        if (rays.red(run.world) > 0) firstRay = int64_t(run.frame() - retried);
    }
    EXPECT_EQ(firstRay, 3);
}

// With the manager and the HUD gone, the knock-down and the catch skip what needs them,
// each named once, and nothing breaks.
TEST(Catch, MissingManagerAndHudAreSkippedWithOneLineEach) {
    ChaseRun run([](JsonValue& s) { moveTo(s, "Player", 0, 0.92f, 1.0f); });
    run.during([&] {
        run.world.destroyNow(&run.at("GameManager"));
        run.world.destroyNow(&run.at("Canvas"));
    });
    run.during([&] {
        run.teacher().GotHit();
        run.teacher().GoToPlayerCustom(&run.player(), false);
    });
    run.step(120);
    EXPECT_TRUE(run.teacher().IsDown);
    EXPECT_EQ(run.count("Attacking Player"), 0);
    EXPECT_EQ(run.count("Teacher: EnemyController: GameManager.instance is missing; skipped"), 1);
    EXPECT_EQ(run.count("Teacher: EnemyController: UIManager.instance is missing; skipped"), 1);
}
