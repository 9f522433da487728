// The chase fixture spoilt one way at a time: `prankhouse check` names the file, line,
// object and field of each fault of the teacher and the simple chaser.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/chase/chase_fixture.h"
#include "tests/support/lines.h"

using namespace ph;
using namespace ph::test;

namespace {

// Returns a reference into the scene's own tree, so a `set` on the result edits the scene the test
// will dump. A missing object or component throws from the fixture's lookups instead of yielding
// null.
JsonValue& teacher(JsonValue& s) { return componentIn(placed(s, "Teacher"), "EnemyController"); }
JsonValue& chaser(JsonValue& s) { return componentIn(placed(s, "SimpleChase/Chaser"), "enemy"); }
// Erases every component of `type`, where `componentIn` stops at the first. If none matches,
// nothing changes and nothing is thrown.
void drop(JsonValue& object, const std::string& type) {
    std::erase_if(object.find("components")->items(), [&](const JsonValue& c) { return c.find("type")->asString() == type; });
}
// Looks at the scene's top-level objects alone; a match goes with its components and children. An
// unknown name leaves the scene as it was, so it must be spelt as in the fixture.
void dropRoot(JsonValue& s, const std::string& name) {
    std::erase_if(s.find("objects")->items(), [&](const JsonValue& o) { return o.find("name")->asString() == name; });
}
// The field name occurs at two levels: this outer list holds the routes, and each route is an
// object whose own "patrolPoints" lists its points.
JsonValue& routes(JsonValue& s) { return *teacher(s).find("patrolPoints"); }
// A trigger box tagged "OnTop", built apart from the fixture so that a case can add the volume
// that makes a second route necessary.
JsonValue areaVolume() {
    JsonValue v;
    JsonError e;
    parseJson(R"({ "name": "Upstairs", "tag": "OnTop", "position": [25, 4, 0],
        "components": [ { "type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true } ] })",
              v, e);
    return v;
}

// Shared start of the teacher's errors. The file name must match the one passed to
// `chaseContentOf`. A field's fault goes on with ".field", a fault of the whole object with ": ".
const std::string kAt = "GP.json:1: Teacher: EnemyController";

}  // namespace

TEST(ChaseChecks, EachFaultOfTheTeacherAndTheChaserIsNamed) {
    struct Case {
        const char* what;
        std::function<void(JsonValue&)> spoil;
        // The complete list in order; an empty one means the change must be accepted.
        std::vector<std::string> errors;  // the scene is one line once written back
    };
    // Common ending for the agent, animator and view point cases; the ray fields have endings of
    // their own.
    const std::string required = ": is required: the teacher walks, animates and holds a caught player by it";
    const Case cases[] = {
        {"no agent", [](JsonValue& s) { teacher(s).set("agent", JsonValue::null()); }, {kAt + ".agent" + required}},
        {"no animator", [](JsonValue& s) { teacher(s).set("animator", JsonValue::null()); }, {kAt + ".animator" + required}},
        {"no view point", [](JsonValue& s) { teacher(s).set("lookAtTransform", JsonValue::null()); },
         {kAt + ".lookAtTransform" + required}},
        {"no left ray", [](JsonValue& s) { teacher(s).set("rayCastPosition_Left", JsonValue::null()); },
         {kAt + ".rayCastPosition_Left: is required: the front fan casts a ray from it"}},
        {"no back ray with the back fan", [](JsonValue& s) { teacher(s).set("rayCastPosition_Back_Right", JsonValue::null()); },
         {kAt + ".rayCastPosition_Back_Right: is required with isBackRayCast: the back fan casts a ray from it"}},
        {"no back rays without the back fan",
         [](JsonValue& s) {
             // With the back fan off, its three ray origins may all be null. The case before
             // clears just one and leaves this flag alone, so it relies on the fixture having the
             // fan on.
             teacher(s).set("isBackRayCast", JsonValue::boolean(false));
             for (const char* f : {"rayCastPosition_Back_Right", "rayCastPosition_Back_Middle", "rayCastPosition_Back_Left"})
                 teacher(s).set(f, JsonValue::null());
         },
         {}},
        {"a negative speed", [](JsonValue& s) { teacher(s).set("agentRunningSpeed", JsonValue::number(-1)); },
         {kAt + ".agentRunningSpeed: must not be negative, got -1"}},
        {"a negative pause", [](JsonValue& s) { teacher(s).set("idleTime", JsonValue::number(-0.5)); },
         {kAt + ".idleTime: must not be negative, got -0.5"}},
        {"a negative give-up distance",
         [](JsonValue& s) { teacher(s).set("distanceBTWPlayerandEnemy_X_Axis", JsonValue::number(-2)); },
         {kAt + ".distanceBTWPlayerandEnemy_X_Axis: must not be negative, got -2"}},
        {"rays of no length", [](JsonValue& s) { teacher(s).set("rayCastDistance", JsonValue::number(0)); },
         {kAt + ".rayCastDistance: must be above 0, got 0"}},
        {"no route", [](JsonValue& s) { routes(s).items().clear(); },
         {kAt + ".patrolPoints: needs a route (route 0, the bottom area): the teacher stands without one"}},
        {"an empty route", [](JsonValue& s) { routes(s).items()[1].find("patrolPoints")->items().clear(); },
         {kAt + ".patrolPoints[1].patrolPoints: is empty: a route needs a point"}},
        {"one route and an area volume",
         [](JsonValue& s) {
             // Both changes are needed for the error: removing the last route leaves route 0, and
             // the "OnTop" volume calls for route 1. The next case removes the route alone and
             // expects no error, so the fixture itself must hold no such volume.
             routes(s).items().pop_back();
             s.find("objects")->push(areaVolume());
         },
         {kAt + ".patrolPoints: needs two routes (0 bottom, 1 top): the scene has an \"OnTop\" or \"OnBottom\" volume"}},
        {"one route and no area volume", [](JsonValue& s) { routes(s).items().pop_back(); }, {}},
        {"no capsule", [](JsonValue& s) { drop(placed(s, "Teacher"), "CapsuleCollider"); },
         {kAt + ": the teacher's object needs a CapsuleCollider: the stone touches it and a knock-down switches it off"}},
        {"another layer", [](JsonValue& s) { placed(s, "Teacher").set("layer", JsonValue::integer(0)); },
         {kAt + ": the teacher's object must be on layer 7 (\"Teacher\"), the layer a stone tests; it is on 0"}},
        {"no HUD", [](JsonValue& s) { drop(placed(s, "Canvas"), "UIManager"); },
         {kAt + ": the scene has no UIManager: the catch and the knock-down reach it"}},
        {"no simple chaser's agent", [](JsonValue& s) { chaser(s).set("agent", JsonValue::null()); },
         {"GP.json:1: SimpleChase/Chaser: enemy.agent: is required: the chaser runs on it"}},
        {"no simple chaser's target", [](JsonValue& s) { chaser(s).set("target", JsonValue::null()); },
         {"GP.json:1: SimpleChase/Chaser: enemy.target: is required: what the chaser runs at"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Parsed afresh for each case, so one case's damage never carries into the next.
        JsonValue scene = chaseScene();
        c.spoil(scene);
        // Errors from opening the content and checking the test's controllers go to a list inside
        // `chaseContentOf`, which expects it empty. The list below gets just what `check` reports.
        auto content = chaseContentOf(scene.dump(), "GP.json");
        std::vector<std::string> errors;
        content->check(content->sceneIndex("GP"), errors);
        // Compares whole lists, so an extra, missing or reordered error fails as well as a wrong
        // text.
        EXPECT_EQ(errors, c.errors) << joinedLines(errors);
    }
}

// The manager or the player component gone: named, whatever else their removal breaks
// (the buttons bound to the manager, its reference to the player).
TEST(ChaseChecks, ATeacherWithoutTheManagerOrThePlayerComponentIsNamed) {
    struct Case {
        // Serves as the trace label and as the type name inside the expected message, so it must
        // be spelt exactly as the check prints it.
        const char* gone;
        std::function<void(JsonValue&)> spoil;
    };
    const Case cases[] = {
        {"GameManager", [](JsonValue& s) { dropRoot(s, "GameManager"); }},
        {"PlayerHandler",
         [](JsonValue& s) {
             drop(placed(s, "Player"), "PlayerHandler");
             // The component is removed from the player while the manager stays, so the manager's
             // reference to it is cleared too.
             componentIn(placed(s, "GameManager"), "GameManager").set("playerHandler", JsonValue::null());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gone);
        JsonValue scene = chaseScene();
        c.spoil(scene);
        auto content = chaseContentOf(scene.dump(), "GP.json");
        std::vector<std::string> errors;
        content->check(content->sceneIndex("GP"), errors);
        const std::string want = kAt + ": the scene has no " + c.gone + ": the catch and the knock-down reach it";
        // Other errors may stand beside it, but the wanted line must occur exactly once: a count
        // of 0 or 2 fails.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), want), 1) << joinedLines(errors);
    }
}
