// A stone's hit: the teacher down for 30 s, the panel at 3 s, the wake-up onto its route.
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/capsule_collider.h"
#include "tests/chase/chase_fixture.h"

using namespace ph;
using namespace ph::test;

namespace {

constexpr int kSecond = 60;  // frames

}  // namespace

// A hit during a chase: stopped at once, down 30 s, then back on its route, not at the player.
TEST(Stun, HitDuringAChase) {
    ChaseRun run([](JsonValue& s) { moveTo(s, "Player", 0, 0.92f, 9); });
    EnemyController& t = run.teacher();
    ASSERT_TRUE(run.stepUntil([&] { return t.isPlayerDetected; }, 10));
    run.step(30);
    run.during([&] { t.GotHit(); });
    const uint64_t hit = run.frame();
    const Vec3 fell = run.at("Teacher").position();
    auto& capsule = *run.at("Teacher").getComponent<CapsuleCollider>();
    EXPECT_TRUE(run.agent().isStopped);
    EXPECT_EQ(run.agent().speed, 0);
    EXPECT_FALSE(run.animator().getBool("Walk"));
    EXPECT_FALSE(capsule.enabled());
    EXPECT_EQ(run.player().tag(), "Untagged");
    EXPECT_FALSE(t.isPlayerDetected);
    EXPECT_TRUE(t.IsDown);
    run.step(5);
    EXPECT_EQ(run.states("Teacher").back(), "Death");

    run.step(3 * kSecond - 6);
    EXPECT_FALSE(run.at("Canvas/EnemyDown").activeSelf());
    run.step(1);
    EXPECT_TRUE(run.at("Canvas/EnemyDown").activeSelf());
    EXPECT_EQ(run.frame() - hit, uint64_t(3 * kSecond));

    run.step(27 * kSecond - 1);
    EXPECT_TRUE(t.IsDown);
    EXPECT_LT(distance(run.at("Teacher").position(), fell), 0.05f);
    run.step(1);  // 30 s after the hit
    EXPECT_FALSE(t.IsDown);
    EXPECT_EQ(run.player().tag(), "Player");
    EXPECT_TRUE(capsule.enabled());
    EXPECT_FALSE(run.agent().isStopped);
    EXPECT_TRUE(run.animator().getBool("Walk"));
    const Vec3 to = run.agent().destination();
    EXPECT_LT(distance(to, {6, 0, 6}), 0.15f);  // the next point of route 0, B1
}

// A pause whose end falls within the 30 s does nothing; one ending after ends normally.
TEST(Stun, IdlePauseAndTheKnockDown) {
    for (float idle : {5.0f, 40.0f}) {
        SCOPED_TRACE(idle);
        ChaseRun run([&](JsonValue& s) {
            componentIn(placed(s, "Teacher"), "EnemyController").set("idleTime", JsonValue::number(idle));
        });
        EnemyController& t = run.teacher();
        run.during([&] { t.GoIdle(); });
        run.during([&] { t.GotHit(); });
        run.step(30 * kSecond);  // the hit was in frame 4
        EXPECT_TRUE(t.isIdle);  // a pause of 5 s found it down and left the flag
        EXPECT_FALSE(t.IsDown);
        EXPECT_FALSE(run.agent().isStopped);  // the wake-up sent it on
        if (idle > 30) {
            run.step(int(idle - 30) * kSecond + 1);
            EXPECT_FALSE(t.isIdle);
        }
    }
}

// Within reach at the wake-up: caught only once a ray sees the player.
TEST(Stun, WithinReachAtTheWakeUp) {
    ChaseRun run([](JsonValue& s) { moveTo(s, "Player", 0, 0.92f, 1.2f); });
    EnemyController& t = run.teacher();
    run.during([&] { t.GotHit(); });
    run.step(30 * kSecond);
    ASSERT_FALSE(t.IsDown);
    EXPECT_EQ(run.count("Attacking Player"), 0);
    ASSERT_TRUE(run.stepUntil([&] { return t.isPlayerDetected || run.count("Attacking Player") > 0; }, 20));
    EXPECT_EQ(run.count("Player Detected"), 1);
    run.step(1);
    EXPECT_EQ(run.count("Attacking Player"), 1);
}
