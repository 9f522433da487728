// Input: what a frame reads after the window or a script fed it at the Input point, and
// how it ages at the end of the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/core/trace.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

using namespace ph;

namespace {

// A world with only the input service, stepped on the fixed 1/60 s clock; `feed` runs
// at the Input point of the next frame and `read` after its every-frame pass.
class InputFrames : public ::testing::Test {
protected:
    void SetUp() override {
        world.setLogToStderr(false);
        input = world.addService(std::make_unique<Input>(world));
    }
    void frame(std::function<void()> feed = {}) {
        world.setInputHandler([&, feed] {
            if (feed) feed();
        });
        world.step(1.0 / 60);
        world.setInputHandler(nullptr);
    }
    World world;
    Input* input = nullptr;
};

struct Recorder : TouchListener {
    std::vector<std::vector<Touch>> fed;
    std::vector<std::vector<int>> lost;
    void touchesFed(std::span<const Touch> t, std::span<const int> l) override {
        fed.emplace_back(t.begin(), t.end());
        lost.emplace_back(l.begin(), l.end());
    }
};

TEST_F(InputFrames, AxesHoldUntilChangedAndClamp) {
    frame([&] { input->setAxis("Horizontal", 1); });
    frame();
    EXPECT_EQ(input->axis("Horizontal"), 1);
    frame([&] { input->setAxis("Vertical", -3); });  // clamped
    EXPECT_EQ(input->axis("Vertical"), -1);
    frame([&] { input->setAxis("Horizontal", 0); });
    EXPECT_EQ(input->axis("Horizontal"), 0);
    EXPECT_EQ(input->move().y, -1);
}

TEST_F(InputFrames, ButtonPressIsDownOnlyInItsFrameAndHeldKeyStays) {
    bool downInUpdate = false;
    frame([&] {
        input->pressButton("Jump");
        input->setKey(Key::LeftShift, true);
        downInUpdate = input->buttonDown("Jump") && input->button("Jump");
    });
    EXPECT_TRUE(downInUpdate);
    EXPECT_TRUE(input->keyDown(Key::LeftShift));
    frame();
    EXPECT_FALSE(input->buttonDown("Jump"));
    EXPECT_FALSE(input->button("Jump"));  // a one-frame press is released at the end of its frame
    EXPECT_TRUE(input->key(Key::LeftShift));
    EXPECT_FALSE(input->keyDown(Key::LeftShift));
    // Held down by the window: down once, then held without going down again.
    frame([&] { input->setButton("Jump", true); });
    EXPECT_TRUE(input->buttonDown("Jump"));
    frame([&] { input->setButton("Jump", true); });
    EXPECT_FALSE(input->buttonDown("Jump"));
    EXPECT_TRUE(input->button("Jump"));
}

TEST_F(InputFrames, UnknownNamesReadZeroAndLogOnce) {
    Trace trace;
    world.setTrace(&trace);
    frame();
    EXPECT_EQ(input->axis("Horizontl"), 0);
    EXPECT_EQ(input->axis("Horizontl"), 0);
    EXPECT_FALSE(input->buttonDown("Fire"));
    std::string log = trace.lines();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
    EXPECT_NE(log.find("no axis \\\"Horizontl\\\" (there are: Horizontal, Vertical)"), std::string::npos) << log;
}

TEST_F(InputFrames, TouchListStaysThroughTheFrameThenAges) {
    Recorder rec;
    input->setTouchListener(&rec);
    frame([&] {
        Touch a{0, TouchPhase::Began, {100, 200}, {}};
        Touch b{1, TouchPhase::Began, {300, 400}, {}};
        input->setTouches(std::vector<Touch>{a, b});
    });
    ASSERT_EQ(input->touchCount(), 2);  // read after the GUI pass: still this frame's list
    EXPECT_EQ(input->touches()[0].phase, TouchPhase::Stationary) << "aged at the end of the frame";

    // Next frame: finger 0 moves (its delta from its last position), finger 1 ends.
    std::vector<Touch> seenInUpdate;
    frame([&] {
        Touch a{0, TouchPhase::Moved, {110, 195}, {}};
        Touch b{1, TouchPhase::Ended, {300, 400}, {}};
        input->setTouches(std::vector<Touch>{a, b});
        seenInUpdate.assign(input->touches().begin(), input->touches().end());
    });
    ASSERT_EQ(seenInUpdate.size(), 2u);
    EXPECT_EQ(seenInUpdate[0].delta, (Vec2{10, -5}));
    EXPECT_EQ(seenInUpdate[1].delta, (Vec2{0, 0}));
    // The ended finger left the list at the end of the frame; the other stays, stationary.
    ASSERT_EQ(input->touchCount(), 1);
    EXPECT_EQ(input->touches()[0].fingerId, 0);
    EXPECT_EQ(input->touches()[0].delta, (Vec2{0, 0}));

    // A feed that leaves finger 0 out cancels it for the listener.
    frame([&] { input->setTouches({}); });
    ASSERT_EQ(rec.lost.size(), 3u);
    EXPECT_EQ(rec.lost[2], std::vector<int>{0});
    EXPECT_EQ(input->touchCount(), 0);
}

// A list fed for the game alone: read, with its deltas, but the UI never hears it.
TEST_F(InputFrames, AListForTheGameAloneIsReadButNotHeard) {
    Recorder rec;
    input->setTouchListener(&rec);
    frame([&] { input->setTouches(std::vector<Touch>{{5, TouchPhase::Began, {100, 100}, {}}}, false); });
    std::vector<Touch> seen;
    frame([&] {
        input->setTouches(std::vector<Touch>{{5, TouchPhase::Moved, {130, 90}, {}}}, false);
        seen.assign(input->touches().begin(), input->touches().end());
    });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].delta, (Vec2{30, -10}));
    EXPECT_TRUE(rec.fed.empty());
    frame([&] { input->setTouches(std::vector<Touch>{{5, TouchPhase::Moved, {140, 90}, {}}}); });
    ASSERT_EQ(rec.fed.size(), 1u);  // a list for both is heard as ever
}

TEST_F(InputFrames, MoveAddsControlsAndCutsToLengthOne) {
    struct Stick : TouchControl {
        Vec2 m, l;
        Vec2 moveInput() const override { return m; }
        Vec2 lookInput() const override { return l; }
    } stick;
    stick.m = {0, 1};
    stick.l = {3, -2};
    input->addControl(&stick);
    frame([&] {
        input->setAxis("Horizontal", 1);
        input->addLook({1, 1});
    });
    Vec2 m = input->move();
    EXPECT_NEAR(m.x, 0.70710678f, 1e-6f);
    EXPECT_NEAR(m.y, 0.70710678f, 1e-6f);
    EXPECT_EQ(input->look(), (Vec2{3, -2})) << "the mouse's look ends with its frame";
    EXPECT_EQ(input->touchMove(), (Vec2{0, 1}));
    EXPECT_EQ(input->touchLook(), (Vec2{3, -2}));
    input->removeControl(&stick);
    EXPECT_EQ(input->look(), (Vec2{0, 0}));
}

TEST(InputNames, KeysAndPhasesByName) {
    Key k;
    ASSERT_TRUE(keyByName("LeftShift", k));
    EXPECT_EQ(k, Key::LeftShift);
    EXPECT_STREQ(keyName(Key::Alpha9), "Alpha9");
    EXPECT_FALSE(keyByName("Shift", k));
    TouchPhase p;
    ASSERT_TRUE(touchPhaseByName("cancelled", p));
    EXPECT_EQ(int(p), 4);
    EXPECT_EQ(int(TouchPhase::Stationary), 2);
}

}  // namespace
