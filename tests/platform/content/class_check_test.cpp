// Class checks: what a class registers with PH_CHECK is run by the content checker on
// each placed component's own values, with the whole file at hand, before anything is
// built; its failures read like every other content error.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/content/class_check.h"
#include "platform/content/content.h"
#include "platform/core/world.h"
#include "tests/support/lines.h"

using namespace ph;

namespace {

using test::joinedLines;

// Counts the runs of CcSwitch::checkContent, including those made for a CcTimedSwitch; the other
// checks here leave it alone. It is shared by the whole process, so a test that reads it sets it
// to 0 first, or it would also count the runs of earlier tests.
int gChecksRun = 0;

// Gives the switch an array of records, so that a check can point at a path with an index and a
// member, such as "rungs[1].height".
struct CcRung {
    float height = 0.3f;  // m, > 0
    ObjectRef grip;
};
PH_RECORD(CcRung, PH_FIELD(height), PH_FIELD(grip));

class CcLamp : public Component {
public:
    bool on = false;
    void Toggle() { on = !on; }
};
// Toggle has to be registered here for the lookup in CcSwitch to find it: the switch asks the
// class for an operation by its name as text, and "Toggle" is its default.
PH_COMPONENT(CcLamp, PH_FIELD(on), PH_OP(Toggle));

// A switch that must name a lamp and an operation the lamp has.
class CcSwitch : public Component {
public:
    ObjectRef lamp;           // required; must carry a CcLamp
    std::string action = "Toggle";
    // Left at 0 when the file does not write it, which the check accepts; the scene "Bad" relies
    // on this for its second switch.
    float delay = 0;          // s, >= 0
    std::vector<CcRung> rungs;
    std::string thrower;      // "yes": the check throws

    // Failures are collected rather than ending the check: a bad delay or rung is reported and the
    // later steps still run. Only a missing lamp or a missing CcLamp returns early, because the
    // action cannot be judged without the lamp's class. A scene with both delay -1 and no lamp
    // would therefore give two failures.
    void checkContent(ClassCheck& check) const {
        ++gChecksRun;
        // Comes before the first possible fail, so the exception's own message is the one error
        // the table expects for this scene.
        if (thrower == "yes") throw std::runtime_error("a bad day");
        // The cast to int keeps the message short: -2 prints as "-2", while std::to_string of the
        // float would print "-2.000000".
        if (delay < 0) check.fail("delay", "is seconds >= 0, got " + std::to_string(int(delay)));
        for (size_t i = 0; i < rungs.size(); ++i) {
            // The path is spelled as the checker knows it, counting from 0: the second rung is
            // "rungs[1]", and its height is "rungs[1].height".
            std::string at = "rungs[" + std::to_string(i) + "]";
            if (rungs[i].height <= 0) check.fail(at + ".height", "must be above 0");
            // A grip is optional. Asking whether it was written first separates one left out,
            // which is fine, from one that is written but leads to no object.
            if (check.written(at + ".grip") && !check.target(at + ".grip")) check.fail(at + ".grip", "names nothing");
        }
        PlacedTarget t = check.target("lamp");
        if (!t) {
            // Only a lamp left out is reported here. One that is written but finds nothing returns
            // quietly, since an unresolved path has an error of its own.
            if (!check.written("lamp")) check.fail("lamp", "is required: the object with the lamp");
            return;
        }
        // The result is dereferenced on the next line without a test, which relies on the
        // PH_COMPONENT registration of CcLamp above.
        const ClassInfo* lampClass = Registry::get().findClass("CcLamp");
        int lamp = t.object.findComponent(*lampClass);
        // findComponent answers with an index, negative when the object has no such component. The
        // index must pass this test before it goes to componentClass below.
        if (lamp < 0) {
            check.fail("lamp", "\"" + t.object.path() + "\" has no CcLamp");
            return;
        }
        // The operation is looked up on the class of the component found on the target, using the
        // text from the file. "Toggel" gets no entry, and the message repeats it as it was
        // written.
        if (!t.object.componentClass(lamp).op(action))
            check.fail("action", "CcLamp has no operation \"" + action + "\"");
    }
};
PH_COMPONENT(CcSwitch, PH_FIELD(lamp), PH_FIELD(action), PH_FIELD(delay), PH_FIELD(rungs), PH_FIELD(thrower),
             PH_CHECK(checkContent));

// Inherits the check; the error names the class as placed.
class CcTimedSwitch : public CcSwitch {
public:
    float period = 1;  // s
};
// PH_BASE brings in the switch's fields and its check, so nothing is repeated here. Failures still
// begin with "CcTimedSwitch", the class written in the scene.
PH_COMPONENT(CcTimedSwitch, PH_BASE(CcSwitch), PH_FIELD(period));

// One per scene, and only on a root: a check that looks at the whole scene.
class CcDirector : public Component {
public:
    // Its three rules are tested independently, so one misplaced director can report several
    // failures. They pass no field name, which is why the error reads "CcDirector: ..." without a
    // field after the class.
    void checkContent(ClassCheck& check) const {
        // Asks for the class as placed, and gets the components' objects from the whole scene,
        // including this one.
        auto all = check.objectsWith(check.placedClass());
        // The check runs once per director, so the first one stays silent and only the others
        // complain. With directors on "Stage" and "Other", "Stage" equals all.front() and passes,
        // and "Other" gives the single error.
        if (all.size() > 1 && !(all.front() == check.object()))
            check.fail("a scene has one CcDirector; the first is on \"" + all.front().path() + "\"");
        if (check.object().parent()) check.fail("belongs on a root object, not under \"" + check.object().parent().path() + "\"");
        if (!check.find("Stage")) check.fail("needs a root object \"Stage\"");
    }
};
PH_COMPONENT(CcDirector, PH_CHECK(checkContent));

// Rings the lamp of the object tagged "bell" when the game runs: the file must tag one.
class CcBellPush : public Component {
public:
    // One tagged object with a CcLamp is enough and ends the check at once. The names gathered on
    // the way are used only when none qualifies, to show the reader what was considered.
    void checkContent(ClassCheck& check) const {
        std::string seen;
        for (const PlacedObject& o : check.objectsTagged("bell")) {
            if (o.findComponent(*Registry::get().findClass("CcLamp")) >= 0) return;
            // Each entry starts with its own space, so the list joins directly onto "tagged:", as
            // in "tagged: Porch/Button (inactive) Hall". An empty list becomes " none" below.
            seen += " " + o.path() + (o.activeSelf() ? "" : " (inactive)");
        }
        check.fail("no object tagged \"bell\" has a CcLamp; tagged:" + (seen.empty() ? std::string(" none") : seen));
    }
};
PH_COMPONENT(CcBellPush, PH_CHECK(checkContent));

// 1-based line of the "/*!*/" marker.
int markedLine(const std::string& text) {
    size_t at = text.find("/*!*/");
    // 0 is no valid 1-based line, so a case that lacks its marker fails the comparison instead of
    // matching by chance.
    if (at == std::string::npos) return 0;
    return 1 + int(std::count(text.begin(), text.begin() + ptrdiff_t(at), '\n'));
}

// The last two members are joined to the file and line to form the whole expected message, so
// problem has to begin with the class name, and the field where there is one.
struct FailCase {
    const char* what;
    const char* scene;  // "/*!*/" marks the line the error must name
    const char* path;
    const char* problem;
};

// Each scene holds exactly one fault, because the test below demands exactly one error. Anything
// else in a scene must be valid, which is why most switches here come with a lamp.
const FailCase kFails[] = {
    {"a value out of range names its own line", R"({ "objects": [
        { "name": "Lamp", "components": [ { "type": "CcLamp" } ] },
        { "name": "S", "components": [ { "type": "CcSwitch", "lamp": "Lamp",
            /*!*/ "delay": -2 } ] } ] })",
     "S", "CcSwitch.delay: is seconds >= 0, got -2"},
    {"a required field left out names the component's line", R"({ "objects": [
        { "name": "S", "components": [ /*!*/ { "type": "CcSwitch" } ] } ] })",
     "S", "CcSwitch.lamp: is required: the object with the lamp"},
    {"a reference to an object later in the file, without the component asked for", R"({ "objects": [
        { "name": "S", "components": [ { "type": "CcSwitch",
            /*!*/ "lamp": "Shelf/Box" } ] },
        { "name": "Shelf", "children": [ { "name": "Box" } ] } ] })",
     "S", "CcSwitch.lamp: \"Shelf/Box\" has no CcLamp"},
    {"an operation the target's class lacks", R"({ "objects": [
        { "name": "Lamp", "components": [ { "type": "CcLamp" } ] },
        { "name": "S", "components": [ { "type": "CcSwitch", "lamp": "Lamp",
            /*!*/ "action": "Toggel" } ] } ] })",
     "S", "CcSwitch.action: CcLamp has no operation \"Toggel\""},
    {"a value inside an array of records names that value's line", R"({ "objects": [
        { "name": "Lamp", "components": [ { "type": "CcLamp" } ] },
        { "name": "S", "components": [ { "type": "CcSwitch", "lamp": "Lamp", "rungs": [
            { "height": 1 },
            { /*!*/ "height": 0 } ] } ] } ] })",
     "S", "CcSwitch.rungs[1].height: must be above 0"},
    {"a check inherited by a derived class names the class placed", R"({ "objects": [
        { "name": "Lamp", "components": [ { "type": "CcLamp" } ] },
        { "name": "T", "components": [ { "type": "CcTimedSwitch", "period": 2, "lamp": "Lamp",
            /*!*/ "delay": -1 } ] } ] })",
     "T", "CcTimedSwitch.delay: is seconds >= 0, got -1"},
    {"a check that looks at the whole scene", R"({ "objects": [
        { "name": "Stage", "components": [ { "type": "CcDirector" } ] },
        { "name": "Other", "components": [ /*!*/ { "type": "CcDirector" } ] } ] })",
     "Other", "CcDirector: a scene has one CcDirector; the first is on \"Stage\""},
    {"objects found by their tag, inactive ones too, the tag exact", R"({ "objects": [
        { "name": "Porch", "children": [ { "name": "Button", "tag": "bell", "active": false } ] },
        { "name": "Lamp", "tag": "Bell", "components": [ { "type": "CcLamp" } ] },
        { "name": "Hall", "tag": "bell" },
        { "name": "P", "components": [ /*!*/ { "type": "CcBellPush" } ] } ] })",
     "P", "CcBellPush: no object tagged \"bell\" has a CcLamp; tagged: Porch/Button (inactive) Hall"},
    {"a throwing check is one error and nothing more", R"({ "objects": [
        { "name": "S", "components": [ /*!*/ { "type": "CcSwitch", "thrower": "yes" } ] } ] })",
     "S", "CcSwitch: the content check stopped by an exception: a bad day"},
};

// Calls the checker directly, without a World, so the errors are shown to come before any
// building.
TEST(ClassCheck, AFailureIsOneLineWithFileLineObjectClassFieldAndProblem) {
    for (const FailCase& c : kFails) {
        SCOPED_TRACE(c.what);
        // A new Content for each case keeps the scene "Broken" at index 0 and lets nothing carry
        // over from the case before.
        Content content;
        content.addScene("Broken", c.scene);
        std::vector<std::string> errors;
        EXPECT_FALSE(content.check(0, errors));
        ASSERT_EQ(errors.size(), 1u) << joinedLines(errors);
        // For the first case this gives "scenes/Broken.json:4: S: CcSwitch.delay: is seconds >= 0,
        // got -2".
        std::string expected =
            "scenes/Broken.json:" + std::to_string(markedLine(c.scene)) + ": " + c.path + ": " + c.problem;
        EXPECT_EQ(errors[0], expected);
    }
}

TEST(ClassCheck, ACleanSceneBuildsAndEachCheckSeesItsOwnComponentsValues) {
    // In "Bad" the first switch writes a delay the second leaves at its default: a check
    // that saw values left over from the first would fail the second as well.
    Content content;
    content.addScene("Good", R"({ "objects": [
        { "name": "Lamp", "components": [ { "type": "CcLamp" } ] },
        { "name": "Stage", "components": [ { "type": "CcDirector" } ] },
        { "name": "A", "components": [ { "type": "CcSwitch", "lamp": "Lamp", "delay": 3,
                                         "rungs": [ { "height": 1, "grip": "Lamp" } ] } ] },
        { "name": "B", "components": [ { "type": "CcSwitch", "lamp": "Lamp" } ] } ] })");
    content.addScene("Bad", R"({ "objects": [
        { "name": "A", "components": [ { "type": "CcSwitch", "lamp": "Lamp", "delay": -3 } ] },
        { "name": "Lamp", "components": [ { "type": "CcLamp" } ] },
        { "name": "B", "components": [ { "type": "CcSwitch", "lamp": "Lamp" } ] } ] })");
    // Declared after content, so it is destroyed first and its scene source outlives it.
    World world;
    world.setLogToStderr(false);
    world.setSceneSource(&content);
    std::vector<std::string> errors;
    gChecksRun = 0;
    ASSERT_TRUE(world.loadSceneNow(0, errors)) << joinedLines(errors);
    // One run for each of the switches A and B: loading checks a component once and does not
    // repeat the check while building.
    EXPECT_EQ(gChecksRun, 2);
    EXPECT_NE(world.find("A"), nullptr);

    // A failed check builds nothing, and only the component at fault is named.
    size_t objects = world.objectCount();
    EXPECT_FALSE(world.loadSceneNow(1, errors));
    ASSERT_EQ(errors.size(), 1u) << joinedLines(errors);
    EXPECT_EQ(errors[0], "scenes/Bad.json:2: A: CcSwitch.delay: is seconds >= 0, got -3");
    // The scene loaded earlier stays active with its object count unchanged, so a failed load does
    // not tear down what was there.
    EXPECT_EQ(world.activeScene()->name(), "Good");
    EXPECT_EQ(world.objectCount(), objects);
}

// Covers two ways to be skipped: "S" has a value of the wrong type, "T" a path that leads nowhere.
// "S" also leaves out its lamp, so running its check would add a third error.
TEST(ClassCheck, AComponentWhoseValuesFailTheirTypesIsNotCheckedAgain) {
    Content content;
    content.addScene("Broken", R"({ "objects": [
        { "name": "S", "components": [ { "type": "CcSwitch", "delay": "soon" } ] },
        { "name": "T", "components": [ { "type": "CcSwitch", "lamp": "Nowhere" } ] } ] })");
    std::vector<std::string> errors;
    gChecksRun = 0;
    EXPECT_FALSE(content.check(0, errors));
    // The type error and the unresolved path, but no "lamp is required" on top.
    ASSERT_EQ(errors.size(), 2u) << joinedLines(errors);
    EXPECT_NE(errors[0].find("S: CcSwitch.delay: expected float"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("T: CcSwitch.lamp: no object \"Nowhere\""), std::string::npos) << errors[1];
    EXPECT_EQ(gChecksRun, 0);
}

// One faulty line in a prefab reaches the scene through several instances, and the listing must
// show it once, under the prefab's file and line.
TEST(ClassCheck, ChecksInPrefabsAreListedOnceAndResolvePrefabPaths) {
    Content content;
    // The reference is relative to the prefab root; the fault is in the prefab file.
    content.addPrefab("Post", R"({ "name": "Post", "children": [
        { "name": "Bulb", "components": [ { "type": "CcLamp" } ] },
        { "name": "Button", "components": [ { "type": "CcSwitch", "lamp": "Bulb",
            "delay": -1 } ] } ] })");
    // P1 and P3 both take the delay of -1 from the prefab, while P2 overrides it with 0, which
    // passes. The single error names P1, the first instance that shows the fault.
    content.addScene("Street", R"({ "objects": [
        { "prefab": "Post", "name": "P1" },
        { "prefab": "Post", "name": "P2", "overrides": { "Button#CcSwitch.delay": 0 } },
        { "prefab": "Post", "name": "P3" } ] })");
    auto all = content.checkAll();  // what `prankhouse check` lists
    ASSERT_EQ(all.size(), 1u) << joinedLines(all);
    EXPECT_EQ(all[0], "prefabs/Post.json:4: P1/Button: CcSwitch.delay: is seconds >= 0, got -1");
}

}  // namespace
