// Tweens of a local position on the fixed clock: the frame they land in, the default
// ease, replacement, time scale 0 (also when set during the frame), and their object
// going away.
#include <gtest/gtest.h>

#include "platform/core/tween.h"
#include "platform/core/world.h"
#include "tests/platform/core/code_scenes.h"

using namespace ph;
using ph::test::CaseWorld;

namespace {

// Freezes the game from its every-frame call when told to: after the frame's Begin.
class TwFreezer : public Component {
public:
    bool freeze = false;
    void update() override {
        if (freeze) world().setTimeScale(0);
        freeze = false;
    }
};
PH_COMPONENT(TwFreezer, PH_FIELD(freeze));

struct TweenWorld : CaseWorld {
    Object* hand = nullptr;
    TweenWorld() {
        scenes.add("S", [this](World& w, Scene& s) {
            hand = w.createObject("Hand", nullptr, &s);
            hand->addComponent<TwFreezer>();
        });
        load();
    }
    // Starts a tween at the input point of the next frame, as a button press does.
    void pressNextFrame(Vec3 to, float seconds, double frameDelta = 1.0 / 60) {
        world.setInputHandler([this, to, seconds] {
            tweenLocalPosition(*hand, to, seconds);
            world.setInputHandler(nullptr);
        });
        world.step(frameDelta);
    }
};

TEST(Tween, LandsInTheFrameItsDurationSays) {
    struct Case {
        float seconds;
        double fps;
        int frames;  // after the frame it began in
    };
    for (Case c : {Case{0.3f, 60, 18}, Case{0.05f, 60, 3}, Case{1, 60, 60}, Case{0, 60, 1}, Case{0.3f, 30, 9}}) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s at " + std::to_string(c.fps));
        TweenWorld w;
        const Vec3 to{0, -0.2f, 0.5f};
        w.pressNextFrame(to, c.seconds, 1 / c.fps);
        EXPECT_EQ(w.hand->localPosition(), Vec3{});  // not in the frame it began
        for (int i = 1; i < c.frames; ++i) {
            w.world.step(1 / c.fps);
            EXPECT_NE(w.hand->localPosition(), to) << "frame " << i;
        }
        w.world.step(1 / c.fps);
        EXPECT_EQ(w.hand->localPosition(), to);
        EXPECT_EQ(w.world.service<Tweens>()->count(), 0u);
    }
}

TEST(Tween, DefaultEaseStartsFastAndEndsGently) {
    TweenWorld w;
    w.pressNextFrame({1, 0, 0}, 0.3f);
    w.frames(9);  // half-way in time
    EXPECT_FLOAT_EQ(w.hand->localPosition().x, 0.75f);
    EXPECT_FLOAT_EQ(eased(Ease::Linear, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(eased(kDefaultEase, 0), 0);
    EXPECT_FLOAT_EQ(eased(kDefaultEase, 1), 1);
}

TEST(Tween, ANewTweenReplacesTheRunningOneFromWhereItGot) {
    TweenWorld w;
    w.pressNextFrame({1, 0, 0}, 0.3f);
    w.frames(9);
    const Vec3 midway = w.hand->localPosition();
    w.pressNextFrame({0, 0, 0}, 0.3f);  // released half-way through the pull
    EXPECT_EQ(w.hand->localPosition(), midway);
    EXPECT_EQ(w.world.service<Tweens>()->count(), 1u);
    w.frames(17);
    EXPECT_LT(w.hand->localPosition().x, midway.x);
    EXPECT_GT(w.hand->localPosition().x, 0);
    w.frames(1);
    EXPECT_EQ(w.hand->localPosition(), Vec3{});
}

TEST(Tween, StandsStillAtTimeScaleZero) {
    TweenWorld w;
    w.pressNextFrame({1, 0, 0}, 0.3f);
    w.frames(5);
    // Frozen from the every-frame pass of this frame: no motion in it already.
    w.hand->getComponent<TwFreezer>()->freeze = true;
    const Vec3 at = w.hand->localPosition();
    w.frames(30);
    EXPECT_EQ(w.hand->localPosition(), at);
    w.world.setTimeScale(1);
    w.frames(12);
    EXPECT_NE(w.hand->localPosition(), (Vec3{1, 0, 0}));
    w.frames(1);  // 5 + 13 frames that moved: 18
    EXPECT_EQ(w.hand->localPosition(), (Vec3{1, 0, 0}));
}

TEST(Tween, GoesWithItsObject) {
    TweenWorld w;
    Object* other = w.world.createObject("Other");
    tweenLocalPosition(*other, {0, 1, 0}, 1);
    w.pressNextFrame({1, 0, 0}, 1);
    EXPECT_EQ(w.world.service<Tweens>()->count(), 2u);
    w.world.destroyNow(w.hand);
    w.frames(60);
    EXPECT_EQ(other->localPosition(), (Vec3{0, 1, 0}));
    EXPECT_EQ(w.world.service<Tweens>()->count(), 0u);
}

}  // namespace
