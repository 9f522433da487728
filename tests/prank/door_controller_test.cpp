// The escape doors: DoorOpen and DoorClose on a door driven by anim/Door, read as a
// player would see it (the controller's state and blend, the state lines of the trace)
// and through isOpen. A door that lost its controller must not crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/animation_controller.h"
#include "prank/door_controller.h"
#include "tests/support/game_run.h"
#include "tests/support/world_lookup.h"

using namespace ph;
using namespace ph::test;

namespace {

// "Door" names its controller; "Unset" leaves the field for start to fill in.
const char* kDoors = R"({ "objects": [
  { "name": "Door", "components": [ { "type": "AnimationController", "controller": "anim/Door" },
                                    { "type": "DoorController", "animator": "Door" } ] },
  { "name": "Unset", "components": [ { "type": "AnimationController", "controller": "anim/Door" },
                                     { "type": "DoorController" } ] } ] })";

std::vector<std::string> statesOf(const GameRun& run, const std::string& path) {
    std::vector<std::string> out;
    for (auto& e : run.events("state"))
        if (e.find("path")->asString() == path) out.push_back(e.find("state")->asString());
    return out;
}

std::vector<std::string> logLines(const GameRun& run) {
    std::vector<std::string> out;
    for (auto& e : run.events("log")) out.push_back(e.find("text")->asString());
    return out;
}

}  // namespace

TEST(DoorController, OpensAndClosesThroughOpenAsItsRequestsAllow) {
    struct Row {
        const char* what;
        const char* door;    // the object
        const char* steps;   // script steps, after the scene's first frame
        const char* state;   // the controller's state at the end
        bool isOpen;
        std::vector<std::string> states;  // the door's state lines, in order
        bool open;                        // the parameter "Open" at the end
        std::vector<std::string> logs = {};
    };
    const Row rows[] = {
        {"DoorOpen on a locked door changes nothing", "Door",
         R"({"set": "DoorController@Door.isLocked", "value": true}, {"call": "DoorController@Door.DoorOpen"}, {"frames": 30})",
         "Closed", false, {"Closed"}, false},
        {"DoorOpen while closing leaves the parameter and the blend ends closed", "Door",
         R"({"call": "DoorController@Door.DoorOpen"}, {"frames": 30},
            {"call": "DoorController@Door.DoorClose"}, {"frames": 2},
            {"expect": "AnimationController@Door.inTransition", "equals": true},
            {"call": "DoorController@Door.DoorOpen"},
            {"expect": "DoorController@Door.isOpen", "equals": true}, {"frames": 30},
            {"expect": "AnimationController@Door.inTransition", "equals": false})",
         "Closed", true, {"Closed", "Open", "Closed"}, false},
        {"DoorOpen on an open door sets nothing again", "Door",
         R"({"call": "DoorController@Door.DoorOpen"}, {"frames": 30}, {"call": "DoorController@Door.DoorOpen"}, {"frames": 30})",
         "Open", true, {"Closed", "Open"}, true},
        {"DoorClose on a locked open door closes it", "Door",
         R"({"call": "DoorController@Door.DoorOpen"}, {"frames": 30},
            {"set": "DoorController@Door.isLocked", "value": true}, {"call": "DoorController@Door.DoorClose"}, {"frames": 30})",
         "Closed", false, {"Closed", "Open", "Closed"}, false},
        {"an unset animator is the controller of its own object", "Unset",
         R"({"call": "DoorController@Unset.DoorOpen"}, {"frames": 30})", "Open", true, {"Closed", "Open"}, true},
        // The controller is still on the object, but the door no longer reaches it.
        {"without a controller isOpen follows the requests and one line is logged", "Door",
         R"({"set": "DoorController@Door.animator", "value": null},
            {"call": "DoorController@Door.DoorOpen"}, {"expect": "DoorController@Door.isOpen", "equals": true},
            {"call": "DoorController@Door.DoorClose"}, {"expect": "DoorController@Door.isOpen", "equals": false},
            {"call": "DoorController@Door.DoorOpen"}, {"frames": 30})",
         "Closed", true, {"Closed"}, false, {"Door: DoorController: no AnimationController to open or close"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        GameRun run({.script = std::string("[") + r.steps + "]", .scene = "Doors", .source = &shippedContentWith("Doors", kDoors)});
        ASSERT_TRUE(run.ok()) << run.why();
        auto& anim = componentAt<AnimationController>(run.world, r.door);
        EXPECT_EQ(anim.stateName(), r.state);
        EXPECT_FALSE(anim.isInTransition(0));
        EXPECT_EQ(anim.getBool("Open"), r.open);
        EXPECT_EQ(componentAt<DoorController>(run.world, r.door).isOpen, r.isOpen);
        EXPECT_EQ(statesOf(run, r.door), r.states);
        EXPECT_EQ(logLines(run), r.logs);
    }
}
