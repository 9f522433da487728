// The Yard's camera under two fingers, fed by the script's touches step frame by frame:
// a pinch zooms, a twist swings, a sweep tilts, each within its limits; one finger,
// three, or two of which one ends change nothing. Then it sits behind the clown.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/game_run.h"

using namespace ph;
using namespace ph::test;

namespace {

struct Finger {
    int id;
    const char* phase;
    double x, y;
};
using Frame = std::vector<Finger>;

std::string touchesStep(const Frame& f) {
    std::string s = R"({"touches": [)";
    for (size_t i = 0; i < f.size(); ++i)
        s += (i ? ", " : "") + std::string(R"({"id": )") + std::to_string(f[i].id) + R"(, "phase": ")" + f[i].phase +
             R"(", "at": [)" + std::to_string(f[i].x) + ", " + std::to_string(f[i].y) + "]}";
    return s + "]}, {\"frames\": 1}";
}

// Two fingers `r` px from the screen's centre (960, 540), on a line at `degrees`.
Frame pair(const char* phase, double r, double degrees, double up = 0) {
    const double a = degrees * 3.14159265358979 / 180;
    return {{1, phase, 960 + r * std::cos(a), 540 + r * std::sin(a) + up},
            {2, phase, 960 - r * std::cos(a), 540 - r * std::sin(a) + up}};
}

}  // namespace

TEST(GestureCamera, TwoFingersZoomSwingAndTiltItWithinItsLimits) {
    struct Case {
        const char* what;
        std::vector<Frame> frames;
        float distance, yaw, pitch;  // after them; from 6 m, 0 and 20 degrees
    };
    const Case cases[] = {
        {"a pinch 100 px apart: 2 m closer", {pair("began", 100, 0), pair("moved", 150, 0)}, 4, 0, 20},
        {"a pinch 100 px together: 2 m away", {pair("began", 150, 0), pair("moved", 100, 0)}, 8, 0, 20},
        {"a twist of 10 degrees", {pair("began", 100, 0), pair("moved", 100, 10)}, 6, 10, 20},
        {"a twist back by 25 degrees", {pair("began", 100, 30), pair("moved", 100, 5)}, 6, -25, 20},
        {"a sweep 30 px up", {pair("began", 100, 0), pair("moved", 100, 0, 30)}, 6, 0, 26},
        {"a sweep 30 px down", {pair("began", 100, 0), pair("moved", 100, 0, -30)}, 6, 0, 14},
        {"far apart: no closer than 2.5 m", {pair("began", 50, 0), pair("moved", 600, 0)}, 2.5f, 0, 20},
        {"close together: no farther than 15 m", {pair("began", 900, 0), pair("moved", 10, 0)}, 15, 0, 20},
        {"far up: no steeper than 70", {pair("began", 100, 0), pair("moved", 100, 0, 400)}, 6, 0, 70},
        {"far down: no flatter than 5", {pair("began", 100, 0), pair("moved", 100, 0, -400)}, 6, 0, 5},
        {"one finger", {{{1, "began", 900, 500}}, {{1, "moved", 1000, 600}}}, 6, 0, 20},
        {"three fingers",
         {{{1, "began", 900, 500}, {2, "began", 1100, 500}, {3, "began", 1000, 700}},
          {{1, "moved", 800, 600}, {2, "moved", 1200, 600}, {3, "moved", 1000, 800}}},
         6, 0, 20},
        {"two, one of them ending as they part",
         {pair("began", 100, 0), {{1, "moved", 1110, 540}, {2, "ended", 810, 540}}}, 6, 0, 20},
    };
    for (const Case& c : cases) {
        std::string script = "[";
        for (const Frame& f : c.frames) script += touchesStep(f) + ", ";
        script += R"({"expect": "GestureCamera.distance", "equals": )" + std::to_string(c.distance) + R"(, "within": 1e-3},
            {"expect": "GestureCamera.yaw", "equals": )" + std::to_string(c.yaw) + R"(, "within": 1e-3},
            {"expect": "GestureCamera.pitch", "equals": )" + std::to_string(c.pitch) + R"(, "within": 1e-3}])";
        GameRun run({.script = script, .scene = "Yard"});
        EXPECT_TRUE(run.ok()) << c.what << ": " << run.why();
    }
}

// Touches or not, it sits behind the clown at its distance and tilt, looking at a point
// 1.2 m above its feet; and it swings with the clown's heading.
TEST(GestureCamera, ItSitsBehindTheClownLookingAtIt) {
    const double d = 6, p = 20 * 3.14159265358979 / 180;
    const std::string behind = "[0, " + std::to_string(1.2 + d * std::sin(p)) + ", " + std::to_string(-d * std::cos(p)) + "]";
    const std::string beside = "[" + std::to_string(-d * std::cos(p)) + ", " + std::to_string(1.2 + d * std::sin(p)) + ", 0]";
    GameRun run({.script = R"([
        {"frames": 2},
        {"expect": "path:Camera.position", "equals": )" + behind + R"(, "within": 1e-3},
        {"set": "path:Clown.rotation", "value": [0, 90, 0]},
        {"frames": 1},
        {"expect": "path:Camera.position", "equals": )" + beside + R"(, "within": 1e-3}
    ])", .scene = "Yard"});
    EXPECT_TRUE(run.ok()) << run.why();
}
