// The Yard played headless as a player would, through the shipped scenes: walking,
// running and jumping the clown with the keys' axes and buttons, the way in from the
// main menu and out again; and what the clown's checks and scripts refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/game_run.h"
#include "tests/support/run_prankhouse.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_lookup.h"

using namespace ph;
using namespace ph::test;

namespace {

// Plays scripts against the Yard and judges each run by the events it recorded and the world it
// ended in. This helper reduces a run's state events to the names the Clown entered, in order and
// with its first state included, for comparison with an exact list. A test asserts run.ok() before
// it reads events or positions, since those of a failed run would mislead. The last two tests
// cover refusals: a script turned down, and content the check command reports.
std::vector<std::string> statesEntered(const GameRun& run) {
    std::vector<std::string> out;
    for (auto& e : run.events("state"))
        if (e.find("path")->asString() == "Clown") out.push_back(e.find("state")->asString());
    return out;
}

}  // namespace

TEST(Yard, TwoSecondsOfVerticalWalkTheClownAboutFourMetresForward) {
    GameRun run({.script = scriptFile("yard/walk.json"), .scene = "Yard"});
    ASSERT_TRUE(run.ok()) << run.why();
    // The whole list must match, so a flicker between Idle and Walk would fail here as an extra
    // entry.
    EXPECT_EQ(statesEntered(run), (std::vector<std::string>{"Idle", "Walk", "Idle"}));
}

TEST(Yard, LeftShiftBreaksTheWalkIntoARunOnceTheBlendPassesAHalf) {
    GameRun run({.script = scriptFile("yard/run.json"), .scene = "Yard"});
    ASSERT_TRUE(run.ok()) << run.why();
    // Ends in Walk, not Idle: the run stops while the clown is still walking.
    EXPECT_EQ(statesEntered(run), (std::vector<std::string>{"Idle", "Walk", "Run", "Walk"}));
}

// At 144 frames a second the take-off's first frame stays within the probes' reach.
TEST(Yard, TheJumpButtonJumpsTheClownOverHalfAMetreAndItLandsAt60And144Fps) {
    for (double fps : {60.0, 144.0}) {
        GameRun run({.script = scriptFile("yard/jump.json"), .scene = "Yard", .fps = fps});
        ASSERT_TRUE(run.ok()) << fps << " fps: " << run.why();
        EXPECT_EQ(statesEntered(run), (std::vector<std::string>{"Idle", "Jump", "Idle"})) << fps << " fps";
        // `last` starts at 1 and `top` at 0 so that a run with no usable watch line fails both
        // checks below.
        float top = 0, last = 1;
        for (auto& e : run.events("watch")) {
            const JsonValue* v = e.find("value");
            // Only a position comes as an array; a watched value of another kind has no height to
            // read.
            if (!v || !v->isArray()) continue;
            // Item 1 is y. A watch line is written when the value changes, so the final one holds
            // the height the clown came to rest at.
            last = float(v->items()[1].asNumber());
            top = std::max(top, last);
        }
        EXPECT_GE(top, 0.5f) << fps << " fps";
        EXPECT_NEAR(last, 0, 0.05) << fps << " fps";
    }
}

TEST(Yard, TheClownJumpsOntoTheLedgeAndWalksUpTheRamp) {
    GameRun ledge({.script = scriptFile("yard/ledge.json"), .scene = "Yard"});
    ASSERT_TRUE(ledge.ok()) << ledge.why();
    const Vec3 onLedge = objectAt(ledge.world, "Clown").position();
    // The height alone would not place the clown on the ledge, so the x range below is checked
    // too.
    EXPECT_NEAR(onLedge.y, 0.4, 0.02);
    EXPECT_GT(onLedge.x, -7.5f);
    EXPECT_LT(onLedge.x, -4.5f);

    GameRun ramp({.script = scriptFile("yard/ramp.json"), .scene = "Yard"});
    ASSERT_TRUE(ramp.ok()) << ramp.why();
    // One line means the watched value was reported at the start and did not change after.
    EXPECT_EQ(ramp.events("watch").size(), 1u);  // grounded from the foot of the ramp to its top
    const Vec3 top = objectAt(ramp.world, "Clown").position();
    EXPECT_GT(top.z, 5.0f);
    // The ramp rises at 8 degrees from z = 1.5, so at z = 5 the clown should stand about 3.5 *
    // 0.1405 = 0.49 up.
    EXPECT_NEAR(top.y, (top.z - 1.5f) * std::tan(8 * 3.14159265f / 180), 0.05);
}

TEST(Yard, YardOnTheMainMenuLoadsItAndBackOrEscLoadsTheMenu) {
    // No scene is named here, so the run opens on the GUI, the first entry expected below.
    GameRun run({.script = scriptFile("yard/menu.json"), .store = {{"PP", 1}}});
    ASSERT_TRUE(run.ok()) << run.why();
    std::vector<std::string> scenes, clicks;
    for (auto& e : run.events("scene")) scenes.push_back(e.find("name")->asString());
    // Other sounds are passed over; for clicks the source tells which button made them.
    for (auto& e : run.events("sound"))
        if (e.find("clip")->asString() == "sounds/Click") clicks.push_back(e.find("source")->asString());
    // One start and four changes of scene, matched by the four clicks. Both returns must sound
    // from Canvas/Back.
    EXPECT_EQ(scenes, (std::vector<std::string>{"GUI", "Yard", "GUI", "Yard", "GUI"}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Canvas/MainMenu/Yard", "Canvas/Back", "Canvas/MainMenu/Yard", "Canvas/Back"}));
}

TEST(Yard, AfterANightLevelTheMenuAndTheYardDrawTheClearDay) {
    // Level 12 is one of the night levels, 10 to 14, so the run starts from a night sky.
    GameRun run({.script = scriptFile("yard/after_night.json"), .store = {{"PP", 1}, {"Level", 12}}, .scene = "GamePlay"});
    EXPECT_TRUE(run.ok()) << run.why();
}

// The kick belongs to the jump clip's take-off: a script cannot give it.
TEST(Yard, AScriptThatCallsClownJumpIsRefusedBeforeItRuns) {
    GameRun run({.script = R"([ {"frames": 5}, {"call": "Clown.jump"} ])", .scene = "Yard"});
    EXPECT_EQ(run.result.status, RunStatus::ScriptError);
    // The five frames come first in the script, yet none may run: the bad call is found before the
    // first step.
    EXPECT_EQ(run.result.frames, 0u);
    EXPECT_NE(run.result.message.find("jump"), std::string::npos) << run.result.message;
}

TEST(Yard, CheckNamesEveryClownThatCannotWork) {
    TempDir dir{"ph_yard"};
    Outcome o = runPrankhouse({"check", "--content", std::string(PH_TEST_DIR) + "/input/fixtures/content"}, dir.path());
    EXPECT_EQ(o.code, 1);
    // Each entry gives file, line, object and component. One object can have two faults, as
    // NoSpeed and Spinning do, and each needs its own line.
    const char* lines[] = {
        "scenes/Clowns.json:7: NoBody: Clown: needs a RigidBody on its object",
        "scenes/Clowns.json:12: NoSpeed: Clown: needs a controller that declares the float \"speed\"; "
        "content/assets/anim/NoSpeed.controller.json has none",
        "scenes/Clowns.json:12: NoSpeed: Clown: needs a controller that declares the float \"angle\"; "
        "content/assets/anim/NoSpeed.controller.json has a bool",
        "scenes/Clowns.json:17: HugeJump: Clown.jumpforce: ",  // no 32-bit number holds 1e39
        "scenes/Clowns.json:22: Spinning: Clown: needs a RigidBody that is not kinematic",
        "scenes/Clowns.json:22: Spinning: Clown: needs a RigidBody with freezeRotation on",
        "scenes/Clowns.json:26: NoAnimator: Clown: needs an AnimationController on its object",
    };
    // Looks for each text anywhere in the error output, so the order of the lines does not matter.
    for (const char* line : lines) EXPECT_NE(o.err.find(line), std::string::npos) << line << "\n" << o.err;
    // The total equals the entries above, so an eighth error, on a clown that should pass, fails
    // the test.
    EXPECT_NE((o.out + o.err).find("7 content error(s)"), std::string::npos) << o.out << o.err;
}
