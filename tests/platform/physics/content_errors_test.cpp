// Bad physics content: each fault named with its file, line, object, class and field;
// a scene with any of them loads nothing and fails a run.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "tests/platform/physics/physics_fixture.h"

namespace ph::test {
namespace {

std::vector<std::string> checkErrors(const std::string& components, const std::string& more = "") {
    Content content;
    content.addScene("S", "{ \"objects\": [\n{ \"name\": \"Thing\"" + more + ",\n  \"components\": [\n    " + components + " ] } ] }",
                     "scenes/S.json");
    std::vector<std::string> errors;
    // Index 0 is the scene added just above, the only one this Content holds.
    content.check(0, errors);
    return errors;
}

TEST(PhysicsContent, BadValuesAreErrorsThatNameFileLineObjectAndField) {
    struct Case {
        std::string components, more;
        // Left empty when only the start of the message is checked.
        std::string error;  // the whole line
    } cases[] = {
        {R"({ "type": "BoxCollider", "size": [1, 0, 1] })", "",
         "scenes/S.json:4: Thing: BoxCollider.size: must be above 0 on every axis, got [1, 0, 1]"},
        {R"({ "type": "SphereCollider", "radius": -0.5 })", "", "scenes/S.json:4: Thing: SphereCollider.radius: must be above 0, got -0.5"},
        {R"({ "type": "CapsuleCollider", "radius": 0.5, "height": 0.8 })", "",
         "scenes/S.json:4: Thing: CapsuleCollider.height: must be at least 2 x radius (1): a capsule is never shorter than its caps, got 0.8"},
        {R"({ "type": "CapsuleCollider", "radius": 0 })", "", "scenes/S.json:4: Thing: CapsuleCollider.radius: must be above 0, got 0"},
        {R"({ "type": "RigidBody", "mass": 0 })", "",
         "scenes/S.json:4: Thing: RigidBody.mass: must be above 0 on a body that is not kinematic, got 0"},
        {R"({ "type": "FirstPersonController", "height": 0.4 })", "",
         "scenes/S.json:4: Thing: FirstPersonController.height: must be at least 2 x radius (0.6), got 0.4"},
        {R"({ "type": "FirstPersonController", "isTrigger": true })", "",
         "scenes/S.json:4: Thing: FirstPersonController.isTrigger: the player's capsule is solid: leave isTrigger false"},
        {R"({ "type": "Camera", "near": 0 })", "", "scenes/S.json:4: Thing: Camera.near: must be above 0, got 0"},
        {R"({ "type": "BoxCollider" })", R"(, "layer": "Teachr")", ""},  // the core's own message, below
    };
    // Each entry has a single fault, so one error per entry also shows that a bad value doesn't
    // set off follow-on messages.
    for (const Case& c : cases) {
        const auto errors = checkErrors(c.components, c.more);
        // An ASSERT, because errors[0] is read next and would be out of range if the check found
        // nothing.
        ASSERT_EQ(errors.size(), 1u) << c.components << "\n" << ::testing::PrintToString(errors);
        if (!c.error.empty()) EXPECT_EQ(errors[0], c.error);
        else EXPECT_NE(errors[0].find("scenes/S.json:2: Thing"), std::string::npos) << errors[0];
    }
    // A kinematic body needs no mass; defaults are all good.
    EXPECT_TRUE(checkErrors(R"({ "type": "RigidBody", "mass": 0, "isKinematic": true })").empty());
    // A second line inside the component text is harmless here, as only the absence of errors is
    // checked.
    EXPECT_TRUE(checkErrors(R"({ "type": "BoxCollider" }, { "type": "SphereCollider" }, { "type": "CapsuleCollider" },
        { "type": "RigidBody" }, { "type": "Camera" })").empty());
}

TEST(PhysicsContent, ABadSceneLoadsNothingAndFailsTheRun) {
    Content content;
    content.addScene("S", R"({ "objects": [ { "name": "Floor", "components": [ { "type": "BoxCollider", "size": [4, 1, 4] } ] },
        { "name": "Wall", "components": [ { "type": "BoxCollider", "size": [4, -1, 4] } ] } ] })", "scenes/S.json");
    World world;
    world.setLogToStderr(false);
    world.setSceneSource(&content);
    HeadlessOptions options;
    const HeadlessResult r = runHeadless(world, options);
    EXPECT_EQ(r.status, RunStatus::ContentError);
    EXPECT_NE(r.message.find("scenes/S.json:2: Wall: BoxCollider.size"), std::string::npos) << r.message;
    EXPECT_EQ(world.objectCount(), 0u) << "nothing half-loads";
    // The service has to exist before its collider count can be read.
    ASSERT_NE(world.service<Physics>(), nullptr);
    EXPECT_EQ(world.service<Physics>()->colliderCount(), 0u);
}

}  // namespace
}  // namespace ph::test
