// The two-finger gesture values, case by case on touch lists given outright, and the
// direction of a finger line (Angle) through the tests' friend.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "input/touch_handler.h"

using ph::Touch;
using ph::TouchPhase;
using ph::Vec2;

// Feeds lists of touches to TouchHandler::Calculate and compares the five static values it leaves
// behind. finger and round build the input, calculate overwrites the shared statics, makes the
// call and copies them out, and the tests compare that copy. Since the results live in statics, a
// value can outlast the call that set it, so tests here either start from the overwritten state or
// set a known non-zero one first. The probe stands outside the anonymous namespace because
// friendship is granted to one exact type, and a type of the same name inside would be another.
struct TouchHandlerProbe {
    static float angle(Vec2 a, Vec2 b) { return TouchHandler::Angle(a, b); }
};

namespace {

constexpr TouchPhase kMoved = TouchPhase::Moved, kStill = TouchPhase::Stationary;

// `at` is where the finger is now and `delta` how it got there, so its previous position is at -
// delta. Left out, delta is zero, which suits a finger that stays.
Touch finger(int id, TouchPhase phase, Vec2 at, Vec2 delta = {}) { return {id, phase, at, delta}; }

// A finger at `degrees` round `centre`, `radius` px out.
Vec2 round(Vec2 centre, float radius, double degrees) {
    // Worked out in double and narrowed only at the end, so the expected angles carry little
    // rounding of their own.
    const double r = degrees * 3.14159265358979 / 180;
    return {centre.x + radius * float(std::cos(r)), centre.y + radius * float(std::sin(r))};
}

// The field order must match the braces calculate returns and those of each `want`, since both
// fill it by position.
struct Outputs {
    float turnAngleDelta, turnAngle, pinchDistanceDelta, pinchDistance, sweepDistanceDelta;
};

// Returns a copy, so a later call cannot change results already taken. 77 is an expected value in
// no case, so an output left unwritten shows up as a failure.
Outputs calculate(const std::vector<Touch>& touches) {
    // Garbage from an earlier call must not survive.
    TouchHandler::turnAngleDelta = TouchHandler::turnAngle = TouchHandler::pinchDistanceDelta =
        TouchHandler::pinchDistance = TouchHandler::sweepDistanceDelta = 77;
    TouchHandler::Calculate(touches);
    return {TouchHandler::turnAngleDelta, TouchHandler::turnAngle, TouchHandler::pinchDistanceDelta,
            TouchHandler::pinchDistance, TouchHandler::sweepDistanceDelta};
}

const float kPi = 3.14159265f;
const Vec2 kCentre{640, 360};
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
const float kAny = kNaN;  // in a case's expectations: not looked at

}  // namespace

TEST(TouchHandler, GestureValuesOfEachCase) {
    // The finger line turning from 359 to 1 degree: the second finger moves, the first stays.
    const Vec2 from359 = round(kCentre, 200, 359), to1 = round(kCentre, 200, 1);
    // The movement that takes the finger from 359 degrees to 1. As its delta it makes at - delta
    // land back on from359.
    const Vec2 twist = to1 - from359;
    struct Case {
        std::string what;
        std::vector<Touch> touches;
        Outputs want;
        // Cases that give no tolerance get this one. The 0.1 case sets 0, which demands the exact
        // float.
        float within = 1e-4f;
    };
    // Distances compare the fingers now with at - delta. With one finger moving from x 100 to 110
    // and the other at 0, the distance goes from 100 to 110: delta 10, distance 110. A sweep is
    // one finger's movement, not the sum: both up 3 gives 3. In the turning cases a plain 1 - 359
    // would give -358; the short way round is +2, and times pi/2 that is about 3.14.
    const Case cases[] = {
        {"one finger", {finger(0, kMoved, {100, 100}, {5, 5})}, {0, 0, 0, 0, 0}},
        {"three fingers",
         {finger(0, kMoved, {100, 100}, {5, 5}), finger(1, kMoved, {300, 100}, {5, 5}), finger(2, kMoved, {500, 100}, {5, 5})},
         {0, 0, 0, 0, 0}},
        {"two far apart, neither moving",
         {finger(0, kStill, {0, 0}), finger(1, TouchPhase::Began, {1900, 1000})},
         {0, 0, 0, 0, 0}},
        {"only one moving: both count",
         {finger(0, kMoved, {110, 100}, {10, 0}), finger(1, kStill, {0, 100})},
         {0, 0, 10, 110, 0}},
        {"apart by 10 in all", {finger(0, kMoved, {95, 100}, {-5, 0}), finger(1, kMoved, {205, 100}, {5, 0})}, {0, 0, 10, 110, 0}},
        {"moving without a change of distance or direction",
         {finger(0, kMoved, {104, 100}, {4, 0}), finger(1, kMoved, {204, 100}, {4, 0})},
         {0, 0, 0, 0, 0}},
        {"both up 3", {finger(0, kMoved, {100, 103}, {0, 3}), finger(1, kMoved, {200, 103}, {0, 3})}, {0, 0, 0, 0, 3}},
        {"both down 3", {finger(0, kMoved, {100, 97}, {0, -3}), finger(1, kMoved, {200, 97}, {0, -3})}, {0, 0, 0, 0, -3}},
        {"one up, one down along their line",
         {finger(0, kMoved, {100, 103}, {0, 3}), finger(1, kMoved, {100, 297}, {0, -3})},
         {0, 0, -6, 194, 0}},
        {"both up 0.05", {finger(0, kMoved, {100, 100.05f}, {0, 0.05f}), finger(1, kMoved, {200, 100.05f}, {0, 0.05f})},
         {0, 0, 0, 0, 0}},
        {"both up by the float 0.1, which is above the double 0.1",
         {finger(0, kMoved, {100, 100.1f}, {0, 0.1f}), finger(1, kMoved, {200, 100.1f}, {0, 0.1f})},
         {0, 0, 0, 0, 0.1f}, 0},
        {"the line turns from 359 to 1 degree: +2, scaled by pi/2",
         {finger(0, kStill, kCentre), finger(1, kMoved, to1, twist)},
         {2 * kPi / 2, 1, kAny, kAny, 0}, 2e-3f},
        {"the same with the fingers swapped: the direction 180 further, the turn alike",
         {finger(1, kMoved, to1, twist), finger(0, kStill, kCentre)},
         {2 * kPi / 2, 181, kAny, kAny, 0}, 2e-3f},
    };
    for (const Case& c : cases) {
        Outputs got = calculate(c.touches);
        // Takes c and its tolerance by reference, so it must not outlive this pass of the loop.
        auto near = [&](const char* name, float v, float want) {
            // NaN equals nothing, itself included, so kAny has to be found with isnan; passed to
            // EXPECT_NEAR it would fail every time.
            if (!std::isnan(want)) {
                EXPECT_NEAR(v, want, c.within) << c.what << ": " << name;
            }
        };
        near("turnAngleDelta", got.turnAngleDelta, c.want.turnAngleDelta);
        near("turnAngle", got.turnAngle, c.want.turnAngle);
        near("pinchDistanceDelta", got.pinchDistanceDelta, c.want.pinchDistanceDelta);
        near("pinchDistance", got.pinchDistance, c.want.pinchDistance);
        near("sweepDistanceDelta", got.sweepDistanceDelta, c.want.sweepDistanceDelta);
    }
}

// A pinch and a twist at once: the distance and direction are the fingers' own, the
// deltas the change since the previous positions.
TEST(TouchHandler, APinchThatAlsoTurnsGivesBoth) {
    // The fingers sit opposite each other on one circle, so their distance is twice the radius and
    // their line passes through the centre.
    const Vec2 a0 = round(kCentre, 100, 180), b0 = round(kCentre, 100, 0);  // 200 px apart, at 0 degrees
    const Vec2 a1 = round(kCentre, 150, 190), b1 = round(kCentre, 150, 10);  // 300 apart, at 10 degrees
    // The differences serve as deltas, so the previous positions come out as a0 and b0: distance
    // 200 to 300, direction 0 to 10 degrees.
    Outputs got = calculate({finger(0, kMoved, a1, a1 - a0), finger(1, kMoved, b1, b1 - b0)});
    EXPECT_NEAR(got.pinchDistance, 300, 1e-3);
    EXPECT_NEAR(got.pinchDistanceDelta, 100, 1e-3);
    EXPECT_NEAR(got.turnAngle, 10, 1e-3);
    // Ten degrees times pi/2, about 15.71; turnAngle above stays in plain degrees.
    EXPECT_NEAR(got.turnAngleDelta, 10 * kPi / 2, 1e-3);
    EXPECT_EQ(got.sweepDistanceDelta, 0);  // one up, one down
}

TEST(TouchHandler, AngleIsTheDirectionCounterClockwiseFromPlusX) {
    struct Case {
        Vec2 to;
        float degrees;
    };
    const Vec2 from{300, 200};
    // Straight below `from` the answer is 270, not -90: directions run from 0 up towards 360. The
    // target equal to `from` has no direction and counts as 0.
    for (Case c : {Case{{300, 250}, 90}, Case{{300, 150}, 270}, Case{{250, 200}, 180}, Case{{350, 200}, 0},
                   Case{{300, 200}, 0}, Case{{350, 250}, 45}, Case{{350, 150}, 315}})
        EXPECT_NEAR(TouchHandlerProbe::angle(from, c.to), c.degrees, 1e-4) << c.to.x << ", " << c.to.y;
    EXPECT_EQ(TouchHandlerProbe::angle({1, 1}, {1, 1}), 0);
}

// A feed with a position or delta that is not finite gives no gesture and no crash.
TEST(TouchHandler, NotFiniteInputGivesFiveZeros) {
    for (float bad : {kNaN, kInf, -kInf}) {
        // Apart from the bad number each list is two fingers moving up, which would otherwise give
        // a sweep. The bad value visits x and y, position and delta, and both fingers.
        const std::vector<std::vector<Touch>> lists = {
            {finger(0, kMoved, {bad, 100}, {0, 3}), finger(1, kMoved, {200, 103}, {0, 3})},
            {finger(0, kMoved, {100, 103}, {0, 3}), finger(1, kMoved, {200, bad}, {0, 3})},
            {finger(0, kMoved, {100, 103}, {0, bad}), finger(1, kMoved, {200, 103}, {0, 3})},
            {finger(0, kMoved, {100, 103}, {0, 3}), finger(1, kMoved, {200, 103}, {bad, 3})},
        };
        for (size_t i = 0; i < lists.size(); ++i) {
            Outputs got = calculate(lists[i]);
            // EXPECT_EQ also catches a NaN that leaks through, as NaN never equals 0.
            for (float v : {got.turnAngleDelta, got.turnAngle, got.pinchDistanceDelta, got.pinchDistance, got.sweepDistanceDelta})
                EXPECT_EQ(v, 0) << "case " << i << " with " << bad;
        }
    }
}

// With no world running there is no touch list: zeros.
TEST(TouchHandler, CalculateWithoutAWorldGivesZeros) {
    // Leaves a real pinch in the statics, 10 wider at 110, so the zeros below can only come from
    // the call without arguments.
    calculate({finger(0, kMoved, {95, 100}, {-5, 0}), finger(1, kMoved, {205, 100}, {5, 0})});
    // An ASSERT, because without a non-zero start the checks after it would prove nothing.
    ASSERT_EQ(TouchHandler::pinchDistanceDelta, 10);
    TouchHandler::Calculate();
    EXPECT_EQ(TouchHandler::pinchDistanceDelta, 0);
    EXPECT_EQ(TouchHandler::pinchDistance, 0);
}
