// The escape fixture spoilt one way at a time: `prankhouse check` names the file, line,
// object and field of each fault.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/content/content.h"
#include "platform/content/json.h"
#include "tests/escape/escape_fixture.h"
#include "tests/support/lines.h"

using namespace ph;
using namespace ph::test;

namespace {

// Hands back a reference into the scene's own tree, so a `set` on the result changes the scene
// that is checked. The first component of that type wins. A type that is not found throws, so a
// fixture that changed shape fails the case loudly instead of leaving the scene unspoilt.
JsonValue& component(JsonValue& object, const std::string& type) {
    for (JsonValue& c : object.find("components")->items())
        if (c.find("type")->asString() == type) return c;
    throw std::runtime_error("no " + type);
}

// Looks one level down only: "SilverLock" is found from the root "Things", not from the scene.
// Like `component`, it returns the element itself for changing in place.
JsonValue& child(JsonValue& object, const std::string& name) {
    for (JsonValue& o : object.find("children")->items())
        if (o.find("name")->asString() == name) return o;
    throw std::runtime_error("no child " + name);
}

}  // namespace

TEST(EscapeChecks, EachFaultOfTheEscapeSceneIsNamed) {
    struct Case {
        const char* what;
        std::function<void(JsonValue&)> spoil;
        std::vector<std::string> errors;  // the scene is one line once written back
    };
    const Case cases[] = {
        {"the manager before the HUD",
         [](JsonValue& s) {
             auto& list = s.find("objects")->items();
             // Relies on the fixture keeping Canvas and GameManager as its first two roots, in
             // that order; other roots put before them would make this swap something else.
             std::swap(list[0], list[1]);
         },
         {"GP.json:1: GameManager: GameManager: GameManager must come after the UIManager in the file (Canvas): it "
          "starts first otherwise and finds no HUD"}},
        {"a spawn point with one child",
         [](JsonValue& s) { rootOf(s, "Spawn").find("children")->items().pop_back(); },
         {"GP.json:1: GameManager: GameManager.playerSpawnPoint: needs two children, the top area's respawn point (0) "
          "and the bottom's (1); it has 1"}},
        {"a door left unset",
         [](JsonValue& s) { component(rootOf(s, "GameManager"), "GameManager").set("ExitDoor", JsonValue::null()); },
         {"GP.json:1: GameManager: GameManager.ExitDoor: is required: the escape tasks switch it"}},
        {"the stone template active in the hierarchy",
         [](JsonValue& s) { rootOf(s, "Templates").set("active", JsonValue::boolean(true)); },
         {"GP.json:1: Player/Camera/SlingShot: SlingShotMovement.Stone: is active in the hierarchy: put it under an "
          "inactive holder, or it launches itself"}},
        {"a lock without its body",
         [](JsonValue& s) {
             auto& comps = child(rootOf(s, "Things"), "SilverLock").find("components")->items();
             // The InteractableObjects component stays, so the object still counts as a lock and
             // the body is the one thing it lacks.
             std::erase_if(comps, [](const JsonValue& c) { return c.find("type")->asString() == "RigidBody"; });
         },
         {"GP.json:1: Things/SilverLock: InteractableObjects.objectType: a lock needs a RigidBody on its object: it "
          "drops when opened"}},
        {"an item without its component",
         [](JsonValue& s) {
             auto& comps = child(rootOf(s, "Things"), "Axe").find("components")->items();
             // The collider and the layer stay, which is what makes the Axe a fault: the ray can
             // still meet it. The error is therefore listed under the Player, whose mask lets
             // layer 12 through, and not under the Axe.
             std::erase_if(comps, [](const JsonValue& c) { return c.find("type")->asString() == "InteractableObjects"; });
         },
         {"GP.json:1: Player: PlayerHandler.detectionLayerMask: Things/Axe is on layer 12 with a collider but has no "
          "InteractableObjects: the look-at ray offers it"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Parsed afresh for each case, so one case's fault never carries into the next.
        JsonValue scene = escapeScene();
        c.spoil(scene);
        auto content = escapeContentOf(scene.dump(), "GP.json");
        std::vector<std::string> errors;
        content->check(content->sceneIndex("GP"), errors);
        // The whole list is compared, so a second error caused by the same spoiling, or the same
        // errors in another order, fails the case too.
        EXPECT_EQ(errors, c.errors) << joinedLines(errors);
    }
}
