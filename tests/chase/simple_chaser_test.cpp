// The simple chaser: sent at its target every frame, a catch within 2 m repeated every
// frame after.
#include <gtest/gtest.h>

#include <string>

#include "escape/ui_manager.h"
#include "platform/ui/image.h"
#include "tests/chase/chase_fixture.h"

using namespace ph;
using namespace ph::test;

namespace {

void activate(JsonValue& s) { placed(s, "SimpleChase").set("active", JsonValue::boolean(true)); }

}  // namespace

// Runs at its target, catches within 2 m: direct "Camera" children on, the grandchild
// not, the target off, "hitting" on, blood, speed 0; the offer 2 s after the first catch frame.
TEST(SimpleChaser, RunsAndCatches) {
    ChaseRun run(activate);
    ASSERT_TRUE(run.ok()) << run.why();
    Object& chaser = run.at("SimpleChase/Chaser");
    Object& quarry = run.at("SimpleChase/Quarry");
    auto& agent = *chaser.getComponent<NavAgent>();
    EXPECT_LT(distance(agent.destination(), {-15, 0, 10}), 0.6f);
    run.during([&] { quarry.setPosition({-15, 0.5f, 12}); });
    run.step();
    EXPECT_LT(distance(agent.destination(), {-15, 0, 12}), 0.6f);  // renewed every frame
    ASSERT_TRUE(run.stepUntil([&] { return !quarry.activeSelf(); }, 600));
    const uint64_t caught = run.frame();
    EXPECT_LT(distance(chaser.position(), quarry.position()), 2.0f);
    EXPECT_TRUE(chaser.child(0)->activeSelf());
    EXPECT_TRUE(chaser.child(1)->activeSelf());
    EXPECT_FALSE(chaser.child(2)->child(0)->activeSelf());
    EXPECT_TRUE(chaser.getComponent<AnimationController>()->getBool("hitting"));
    EXPECT_TRUE(UIManager::instance->bloodImage->enabled());
    EXPECT_EQ(agent.speed, 0);
    run.step(119);
    EXPECT_FALSE(run.at("Canvas/WatchVideo").activeSelf());
    run.step();
    EXPECT_TRUE(run.at("Canvas/WatchVideo").activeSelf());
    EXPECT_EQ(run.frame() - caught, 120u);
    // Hidden by a script: shown again at the end of the next frame.
    for (int i = 0; i < 3; ++i) {
        run.during([&] { run.at("Canvas/WatchVideo").setActive(false); });
        EXPECT_TRUE(run.at("Canvas/WatchVideo").activeSelf());
    }
}

// Within 2 m at the start: a catch in the first frame, on the mesh or off it.
TEST(SimpleChaser, CatchesInTheFirstFrameOnOrOffTheMesh) {
    for (float y : {0.0f, 50.0f}) {
        SCOPED_TRACE(y);
        ChaseRun run([&](JsonValue& s) {
            activate(s);
            placed(s, "SimpleChase/Chaser").set("position", vec3(-15, y, 9));
            placed(s, "SimpleChase/Quarry").set("position", vec3(-15, y + 0.5f, 10));
        });
        EXPECT_FALSE(run.at("SimpleChase/Quarry").activeSelf());
        EXPECT_TRUE(run.at("SimpleChase/Chaser").child(0)->activeSelf());
        // The offer 2 s after the first catch frame: frame 1.
        ASSERT_TRUE(run.stepUntil([&] { return run.at("Canvas/WatchVideo").activeSelf(); }, 200));
        EXPECT_EQ(run.frame(), 121u);
    }
}
