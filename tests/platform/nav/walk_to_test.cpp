// The walk_to script step on small scenes: the real controller walks round a wall,
// the step ends on a trigger enter whose handler switches the player off, and an
// unreachable, missing or timed-out target fails with what was left.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/physics/first_person_controller.h"
#include "tests/platform/nav/nav_fixture.h"

using namespace ph;
using namespace ph::test;

namespace {

// The zone's handler: the player's enter switches the player off, as a scene switch
// does; it notes the frame. Mark notes the frame a script calls it in.
class NvTestSwitchOff : public Component {
public:
    // Both hold frame numbers. Zero means it has not happened yet, so a test must check that
    // enteredIn is above 0 before comparing the two.
    int enteredIn = 0, markedIn = 0;
    void onTriggerEnter(Collider& other) override {
        if (!other.object().compareTag("Player")) return;
        // The frame is noted before the player goes inactive, while the handler is still dealing
        // with the enter itself.
        enteredIn = int(world().time().frame);
        other.object().setActive(false);
    }
    void Mark() { markedIn = int(world().time().frame); }
};
// PH_OP is what lets the script's "call" step reach Mark by name.
PH_COMPONENT(NvTestSwitchOff, PH_FIELD(enteredIn), PH_FIELD(markedIn), PH_OP(Mark));

// The player: a controller whose camera is 1.6 m above its feet, standing at x = -6.
const std::string kPlayer = R"({ "name": "Player", "tag": "Player", "position": [-6, 0.9, 0],
    "components": [ { "type": "FirstPersonController" } ],
    "children": [ { "name": "Eyes", "position": [0, 0.7, 0], "components": [ { "type": "Camera" } ] } ] })";

// The wall covers z from -6 to 6, so the straight line from the player at x = -6 to the Bell at x
// = 6 is blocked and the walk must go round an end. The Zone's trigger covers x 5 to 7 and z 3 to
// 5. The Prize hangs 0.3 m above the top of a 6 m block, out of reach from the floor.
const std::string kHouse = R"(
    { "name": "Wall", "position": [0, 1, 0], "components": [ { "type": "BoxCollider", "size": [0.4, 2, 12] } ] },
    { "name": "Bell", "position": [6, 1.2, 0] },
    { "name": "Zone", "position": [6, 1, 4],
      "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2] }, { "type": "NvTestSwitchOff" } ] },
    { "name": "Block", "position": [6, 3, -6], "components": [ { "type": "BoxCollider", "size": [3, 6, 3] } ] },
    { "name": "Prize", "position": [6, 6.3, -6] },)";

struct WalkRun {
    HeadlessResult result;
    std::string trace;
};

// The world lives only as long as this call, so the trace is kept as text in the result. A test
// that needs to look at objects after the run has to build its own NavWorld. The names "Yard" and
// "walk.json" turn up in the expected messages.
WalkRun walk(const std::string& script, const std::string& scene = floorScene(kHouse, kPlayer)) {
    NavWorld w;
    w.content.addScene("Yard", scene, "Yard.json");
    HeadlessOptions options;
    options.scriptName = "walk.json";
    options.scriptText = script;
    WalkRun r;
    r.result = runHeadless(w.world, options);
    r.trace = w.trace.lines();
    return r;
}

TEST(WalkTo, ReachesATargetBehindAWall) {
    WalkRun r = walk(R"([
        {"walk_to": "path:Bell", "timeout": 20},
        {"expect": "path:Player.position", "equals": [6, 0.9, 0], "within": 2.1}
    ])");
    EXPECT_EQ(r.result.status, RunStatus::Ok) << r.result.message;
    // Round the wall's end (about 18 m at 3.5 m/s), not through it.
    EXPECT_GT(r.result.frames, 240u);
    // At 60 frames a second, 18 m at 3.5 m/s is about 5.1 s, or 309 frames. Going straight through
    // the wall and stopping 2 m short would be 10 m, about 171 frames, which the lower bound of
    // 240 rules out.
    EXPECT_LT(r.result.frames, 420u);
}

TEST(WalkTo, BuildsAnOnDemandMeshOnItsFirstFrame) {
    // The expected point lies under the Bell at the height the player stands at, 0.9, so the 2.1 m
    // allowance is a distance along the ground.
    WalkRun r = walk(R"([
        {"walk_to": "path:Bell", "timeout": 20},
        {"expect": "path:Player.position", "equals": [6, 0.9, 0], "within": 2.1}
    ])",
                     floorScene(kHouse, kPlayer, R"({ "onDemand": true })"));
    EXPECT_EQ(r.result.status, RunStatus::Ok) << r.result.message;
}

TEST(WalkTo, EndsOnTheTriggerEnterEvenWhenItSwitchesThePlayerOff) {
    NavWorld w;
    w.content.addScene("Yard", floorScene(kHouse, kPlayer), "Yard.json");
    HeadlessOptions options;
    options.scriptName = "walk.json";
    options.scriptText = R"([
        {"walk_to": "path:Zone"},
        {"call": "NvTestSwitchOff.Mark"},
        {"expect": "path:Player.active", "equals": false}
    ])";
    HeadlessResult r = runHeadless(w.world, options);
    ASSERT_EQ(r.status, RunStatus::Ok) << r.message;
    // The zone is still there to be read because the run only switched the player off.
    const auto* zone = w.world.find("Zone")->getComponent<NvTestSwitchOff>();
    EXPECT_GT(zone->enteredIn, 0);
    EXPECT_EQ(zone->markedIn, zone->enteredIn + 1);  // the first Input point after it
}

TEST(WalkTo, FailsClearly) {
    struct Case {
        const char* name;
        std::string script;
        std::string scene;
        // Only the start of the message. Texts that end in a distance stop after its first digit,
        // so small changes in the walk do not break the case.
        std::string message;
    };
    // Written out by hand instead of through floorScene: the floor, the target and the player are
    // there, but no navigation data.
    const std::string noMesh = R"({ "objects": [
        { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
        { "name": "Bell", "position": [6, 1.2, 0] }, )" + kPlayer + "] }";
    // The Prize is at 6.3 and the camera at 1.6, so 4.7 m of height remain, plus a little over 1.5
    // m sideways from the block's middle: just above 5 m. The timed-out walk starts about 12 m
    // away and gets one second of the five or so it needs.
    const std::vector<Case> cases = {
        {"on top of a 6 m block", R"([{"walk_to": "path:Prize"}])", floorScene(kHouse, kPlayer),
         "walk.json:1: walk_to path:Prize: unreachable on foot: the camera gets no nearer than 5."},
        {"names nothing", R"([{"walk_to": "tag:Nope"}])", floorScene(kHouse, kPlayer),
         "walk.json:1: walk_to tag:Nope: \"tag:Nope\" names no object in the loaded scenes"},
        {"no NavMesh", R"([{"walk_to": "path:Bell"}])", noMesh,
         "walk.json:1: walk_to path:Bell: scene \"Yard\" has no navigation mesh"},
        {"timed out", R"([{"walk_to": "path:Bell", "timeout": 1}])", floorScene(kHouse, kPlayer),
         "walk.json:1: walk_to path:Bell: timed out: the camera is still 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalkRun r = walk(c.script, c.scene);
        EXPECT_EQ(r.result.status, RunStatus::ScriptError);
        // rfind with position 0 can match only at the very start, which makes this a prefix test.
        EXPECT_EQ(r.result.message.rfind(c.message, 0), 0u) << r.result.message;
    }
}

TEST(WalkTo, ChecksItsTargetBeforeTheRun) {
    // The scene does have an object called Bell, so it is the form of the target that is refused,
    // not a missing object.
    WalkRun r = walk(R"([{"walk_to": "Bell"}])");
    EXPECT_EQ(r.result.status, RunStatus::ScriptError);
    EXPECT_EQ(r.result.message, "walk.json:1: walk_to takes \"tag:NAME\" or \"path:A/B\"; got \"Bell\"");
}

TEST(WalkTo, SameScriptSameTrace) {
    const std::string script = R"([
        {"watch": ["path:Player.position", "path:Player.rotation"]},
        {"walk_to": "path:Bell", "timeout": 20},
        {"walk_to": "path:Zone"}
    ])";
    // Each call builds its own world, so nothing carries over from the first run to the second.
    WalkRun a = walk(script), b = walk(script);
    ASSERT_EQ(a.result.status, RunStatus::Ok) << a.result.message;
    EXPECT_EQ(a.trace, b.trace);
    // Two traces that recorded next to nothing would also compare equal; the size shows that the
    // watched values were really written.
    EXPECT_GT(a.trace.size(), 10000u);
}

}  // namespace
