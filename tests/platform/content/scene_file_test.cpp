// The scene-file loader: every kind of content error with the line and object it
// names, references, prefabs, creation order, and the shipped content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/content/content.h"
#include "platform/core/world.h"

using namespace ph;
namespace fs = std::filesystem;

namespace {

// --- test components: small, with every kind of field a scene sets -------------------

enum class SfTestMood { Calm, Angry };
// Registering the names lets a scene write an enumerator as a string: "Angry" loads as
// SfTestMood::Angry, and "Happy" is reported as no value of SfTestMood.
PH_ENUM(SfTestMood, PH_ENUMERATOR(Calm), PH_ENUMERATOR(Angry));

// A record held by value in an array. It carries a reference, so the loader has to resolve paths
// below the top level of a component, and an error there spells out the whole route, as in
// "SfTestMover.links[0].to".
struct SfTestLink {
    ObjectRef to;
    int weight = 0;
};
PH_RECORD(SfTestLink, PH_FIELD(to), PH_FIELD(weight));

// Base of two sibling classes. A field of type Ref<SfTestBase> accepts either one, which is how
// the tests make a reference that two components on one object could satisfy.
class SfTestBase : public Component {
public:
    int id = 0;
};
class SfTestLeft : public SfTestBase {};
class SfTestRight : public SfTestBase {};
PH_COMPONENT(SfTestBase, PH_FIELD(id));
PH_COMPONENT(SfTestLeft, PH_FIELD(id));
PH_COMPONENT(SfTestRight, PH_FIELD(id));

// The component most cases are written against. The scenes that check loaded values use ones that
// differ from the defaults here, so a field the loader skipped would show up.
class SfTestMover : public Component {
public:
    float speed = 1;
    int count = 0;
    bool flag = false;
    std::string label;
    Vec3 offset;
    SfTestMood mood = SfTestMood::Calm;
    // Written in a scene as a plain object path. "A#SfTestMover" is refused here, since the field
    // wants the object and not one of its components.
    ObjectRef target;
    // Written as the path of the object that holds the component. That object must have exactly
    // one SfTestMover: none and two are both errors, and two of the same class cannot be told
    // apart by "#Class" either.
    Ref<SfTestMover> buddy;
    // Matches any registered subclass. With both SfTestLeft and SfTestRight on one object, the
    // scene has to name one, as in "Both#SfTestRight".
    Ref<SfTestBase> base;
    std::vector<ObjectRef> targets;
    std::vector<SfTestLink> links;
    AudioClipRef clip;
    SpriteRef icon;
    // Registered below like the other fields although it is static, so that a scene setting it
    // gets the message "SfTestMover.shared is static" instead of one about an unknown field.
    static int shared;
};
int SfTestMover::shared = 0;
PH_COMPONENT(SfTestMover, PH_FIELD(speed), PH_FIELD(count), PH_FIELD(flag), PH_FIELD(label), PH_FIELD(offset),
             PH_FIELD(mood), PH_FIELD(target), PH_FIELD(buddy), PH_FIELD(base), PH_FIELD(targets), PH_FIELD(links),
             PH_FIELD(clip), PH_FIELD(icon), PH_FIELD(shared));

// Global because the components that append to it are created by the loader and have no way to
// reach the test. It outlives each test, so SetUp() has to empty it.
std::vector<std::string> gWakes;

// Logs "path:label" when it wakes: the order a scene's components were created in.
class SfTestRecorder : public Component {
public:
    std::string label;
    // Reads label at wake time, so the log also shows that fields are filled in before wake()
    // runs. A recorder with no label in the file logs a bare "Keeper:".
    void wake() override { gWakes.push_back(object().path() + ":" + label); }
};
PH_COMPONENT(SfTestRecorder, PH_FIELD(label));

// 1-based line of the "/*!*/" marker: the line an error must name.
int markedLine(const std::string& text) {
    // The marker is an ordinary comment in the scene text, so it can stay in what the loader
    // parses without changing the content.
    size_t at = text.find("/*!*/");
    // 0 is no valid line. The table test relies on it to tell that a scene has no marker and that
    // the prefab text must hold it.
    if (at == std::string::npos) return 0;
    return 1 + int(std::count(text.begin(), text.begin() + ptrdiff_t(at), '\n'));
}

// Used as the failure message of assertions, so that a wrong error count prints the errors
// themselves.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += l + "\n";
    return out;
}

// Gives each test its own in-memory Content and a World that loads from it. The world is handed a
// pointer to content, so the order of the members matters: content is declared first and is
// therefore destroyed after world.
class SceneFile : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so content and world start empty. gWakes does not
    // belong to the fixture and must be cleared by hand.
    void SetUp() override {
        gWakes.clear();
        world.setLogToStderr(false);
        world.setSceneSource(&content);
        content.addAsset("sounds/Click", AssetKind::AudioClip);
        // Added as a texture, not a sprite. One test expects it to fill a sprite field, and a
        // broken case expects an audio clip field to refuse it.
        content.addAsset("ui/Star", AssetKind::Texture);
    }

    // Adds the scene under the given name and loads it at once, without waiting for a frame to
    // end. Prefabs it uses have to be in content before the call. On false, errors holds the
    // messages of this load alone, as the list is cleared first.
    bool load(const std::string& name, const std::string& text) {
        content.addScene(name, text);
        errors.clear();
        return world.loadSceneNow(content.sceneIndex(name), errors);
    }

    // Inactive objects too, unlike World::find.
    Object* at(std::string_view path) {
        // With no '/', find() gives npos and first is the whole path. For "Hall/Front/Hinge" first
        // is "Hall", and "Front/Hinge" is left for findChild().
        std::string_view first = path.substr(0, path.find('/'));
        // The first root of that name decides the result, even if the rest of the path is not
        // found under it. A path whose first part names no root gives null.
        for (auto& r : world.activeScene()->roots())
            if (r->name() == first)
                return first.size() == path.size() ? r.get() : r->findChild(path.substr(first.size() + 1));
        return nullptr;
    }
    // Null both when the object is missing and when it has no SfTestMover. On an object with
    // several, it returns whichever one getComponent() picks, so tests use it on objects that hold
    // one.
    SfTestMover* mover(std::string_view path) {
        Object* o = at(path);
        return o ? o->getComponent<SfTestMover>() : nullptr;
    }

    Content content;
    World world;
    std::vector<std::string> errors;
};

// --- broken scenes: one fault each, and the one line that reports it ------------------

struct BrokenCase {
    // Shown through SCOPED_TRACE when the case fails, as all the cases run inside a single test.
    const char* what;
    std::string scene;   // "/*!*/" marks the offending line, unless in the prefab
    const char* path;    // the object the error names; "" for none
    std::string phrase;  // a key part of the problem
    std::string prefab = {};  // the text of prefab "Door", when the case uses one
    std::vector<std::pair<std::string, std::string>> morePrefabs = {};  // name, text
};

// --- shapes of content that once kept a check busy for seconds -----------------------

// A component of `n` keys, one a line, the last repeating an early one.
std::string manyKeysScene(int n) {
    std::string s = R"({ "objects": [ { "name": "A", "components": [ { "type": "SfTestMover",)" "\n";
    for (int i = 0; i < n; ++i) s += "\"k" + std::to_string(i) + "\": 0,\n";
    return s + "/*!*/ \"k7\": 1 } ] } ] })";
}

// The two siblings differ in their last character alone, and the override in shapeCases() ends in
// 'c' after the same 39,999 letters, so it is one edit away from both. Cut to 200 characters for
// the message, the siblings read the same, and either one satisfies the expected phrase.
const std::string kLongName(40'000, 'a');
const std::string kLongSibling = std::string(39'999, 'a') + "b";

std::string longNamesDoor() {
    return R"({ "name": "Door", "children": [ { "name": ")" + kLongName + R"(" }, { "name": ")" + kLongSibling + R"(" } ] })";
}

// A prefab tree `width` wide: "Door" holds `width` instances of "Level1", each of
// those `width` of "Level2", down to "Level<depth - 1>", which holds nothing.
std::vector<std::pair<std::string, std::string>> prefabTree(int width, int depth) {
    std::vector<std::pair<std::string, std::string>> out;
    // Level 0 is called "Door" because that is the prefab the scenes instantiate. A tree has 1 +
    // width + width^2 + ... objects, depth terms in all: 10 wide and 5 deep gives 1 + 10 + 100 +
    // 1,000 + 10,000 = 11,111. At 16 deep that passes 10^15, out of sixteen short texts, so a
    // check that expanded every object would not finish.
    for (int level = 0; level < depth; ++level) {
        std::string name = level ? "Level" + std::to_string(level) : "Door";
        std::string text = R"({ "name": ")" + name + R"(", "children": [)";
        // The first condition leaves the deepest level without children. Without it the last
        // prefab would refer to a level that does not exist, and the case would report a missing
        // prefab instead.
        for (int i = 0; level + 1 < depth && i < width; ++i)
            text += std::string(i ? "," : "") + R"( { "prefab": "Level)" + std::to_string(level + 1) + R"(", "name": "C)" +
                    std::to_string(i) + R"(" })";
        out.emplace_back(name, text + " ] }");
    }
    return out;
}

// `count` instances of "Door", one a line, the last marked.
std::string doorsScene(int count) {
    std::string s = R"({ "objects": [)" "\n";
    for (int i = 0; i < count; ++i)
        s += std::string(i + 1 == count ? "/*!*/ " : "") + R"({ "prefab": "Door", "name": "D)" + std::to_string(i) + R"(" })" +
             (i + 1 < count ? ",\n" : "\n");
    return s + "] }";
}

// Each row must produce exactly one error. The marker goes on the line the loader reports, in the
// scene or, if the scene has none, in the prefab; a marker in the scene wins. The prefab text is
// added under the name "Door" whatever its own "name" says. The object path is written as the
// message shows it, so escapes appear as text, and an object without a usable name goes by its
// position, as in "Root/children[1]" or "objects[0]".
const BrokenCase kBroken[] = {
    // what the file holds is echoed escaped, on one line, cut when long
    {"a name with a line break and an escape sequence",
     R"({ "objects": [ { /*!*/ "name": "Bad\nName\u001b[31m", "components": [ { "type": "Sf\u001b[2JNope" } ] } ] })",
     "Bad\\nName\\u001b[31m", "unknown component class \"Sf\\u001b[2JNope\""},
    {"a name with C1 controls and a line separator",
     R"({ "objects": [ { /*!*/ "name": "A\u0085B\u2028C\u007f", "components": [ { "type": "SfNope" } ] } ] })",
     "A\\u0085B\\u2028C\\u007f", "unknown component class \"SfNope\""},
    {"a very long class name",
     R"({ "objects": [ { "name": "A", "components": [ { /*!*/ "type": ")" + std::string(5000, 'Z') + R"(" } ] } ] })", "A",
     "unknown component class \"" + std::string(200, 'Z') + "...\" (5000 characters)"},
    {"syntax error", R"({ "objects": [
        { "name": "A" }
        /*!*/ { "name": "B" }
    ] })", "", "expected ',' or ']'"},
    {"unknown top-level key", R"({ "objects": [],
        /*!*/ "objets": [] })", "", "unknown key \"objets\" (did you mean \"objects\"?)"},
    {"missing name", R"({ "objects": [ { "name": "Root", "children": [
        { "name": "A" },
        /*!*/ { "tag": "Player" }
    ] } ] })", "Root/children[1]", "has no \"name\""},
    {"name with a slash", R"({ "objects": [
        { /*!*/ "name": "A/B" } ] })", "objects[0]", "contains '/' or '#'"},
    {"unknown object key", R"({ "objects": [ { "name": "A",
        /*!*/ "postion": [0, 0, 0] } ] })", "A", "did you mean \"position\""},
    {"active not a bool", R"({ "objects": [ { "name": "A",
        /*!*/ "active": 1 } ] })", "A", "\"active\" takes true or false"},
    {"position of two numbers", R"({ "objects": [ { "name": "A",
        /*!*/ "position": [1, 2] } ] })", "A", "\"position\": expected Vec3"},
    {"empty tag", R"({ "objects": [ { "name": "A",
        /*!*/ "tag": "" } ] })", "A", "\"tag\" takes a non-empty string"},
    {"layer out of range", R"({ "objects": [ { "name": "A",
        /*!*/ "layer": 40 } ] })", "A", "layer 40 is outside 0..31"},
    {"unknown layer name", R"({ "objects": [ { "name": "A",
        /*!*/ "layer": "Watr" } ] })", "A", "unknown layer \"Watr\" (did you mean \"Water\"?)"},
    {"unknown component class", R"({ "objects": [ { "name": "A", "components": [
        { "type": /*!*/ "SfTestMovr" } ] } ] })", "A", "unknown component class \"SfTestMovr\" (did you mean \"SfTestMover\"?)"},
    {"component without type", R"({ "objects": [ { "name": "A", "components": [
        /*!*/ { "speed": 2 } ] } ] })", "A", "components[0]: the component has no \"type\""},
    {"unknown field", R"({ "objects": [ { "name": "A", "components": [ { "type": "SfTestMover",
        /*!*/ "sped": 2 } ] } ] })", "A", "SfTestMover has no field \"sped\" (did you mean \"speed\"?)"},
    {"static field", R"({ "objects": [ { "name": "A", "components": [ { "type": "SfTestMover",
        /*!*/ "shared": 3 } ] } ] })", "A", "SfTestMover.shared is static"},
    {"wrong type", R"({ "objects": [ { "name": "A", "components": [ { "type": "SfTestMover",
        /*!*/ "speed": "fast" } ] } ] })", "A", "SfTestMover.speed: expected float"},
    {"fraction for an int", R"({ "objects": [ { "name": "A", "components": [ { "type": "SfTestMover",
        /*!*/ "count": 1.5 } ] } ] })", "A", "SfTestMover.count: expected int"},
    {"unknown enumerator", R"({ "objects": [ { "name": "A", "components": [ { "type": "SfTestMover",
        /*!*/ "mood": "Happy" } ] } ] })", "A", "SfTestMood has no value \"Happy\""},
    {"unresolved reference lists what is there", R"({ "objects": [
        { "name": "Canvas", "children": [ { "name": "Panel", "children": [ { "name": "Bar" }, { "name": "Title" } ] } ] },
        { "name": "A", "components": [ { "type": "SfTestMover",
            /*!*/ "target": "Canvas/Panel/Barr" } ] } ] })", "A",
     "SfTestMover.target: no object \"Canvas/Panel/Barr\" (\"Canvas/Panel\" holds Bar, Title; did you mean \"Canvas/Panel/Bar\"?)"},
    {"a name cut short", R"({ "objects": [
        { "name": "Cams", "children": [ { "name": "FrontCam" }, { "name": "Side" } ] },
        { "name": "A", "components": [ { "type": "SfTestMover", /*!*/ "target": "Cams/Front" } ] } ] })", "A",
     "(\"Cams\" holds FrontCam, Side; did you mean \"Cams/FrontCam\"?)"},
    {"unresolved root lists the roots", R"({ "objects": [ { "name": "Lamp" },
        { "name": "A", "components": [ { "type": "SfTestMover", /*!*/ "target": "Lmp" } ] } ] })", "A",
     "no object \"Lmp\" (the scene's roots: Lamp, A; did you mean \"Lamp\"?)"},
    {"two objects at one path", R"({ "objects": [ { "name": "Twin" }, { "name": "Twin" },
        { "name": "A", "components": [ { "type": "SfTestMover", /*!*/ "target": "Twin" } ] } ] })", "A",
     "\"Twin\" names 2 objects"},
    {"no component of the class", R"({ "objects": [ { "name": "Plain", "components": [ { "type": "SfTestRecorder" } ] },
        { "name": "A", "components": [ { "type": "SfTestMover", /*!*/ "buddy": "Plain" } ] } ] })", "A",
     "SfTestMover.buddy: \"Plain\" has no SfTestMover (its components: SfTestRecorder)"},
    {"two components of the class", R"({ "objects": [
        { "name": "Pair", "components": [ { "type": "SfTestMover" }, { "type": "SfTestMover" } ] },
        { "name": "A", "components": [ { "type": "SfTestMover", /*!*/ "buddy": "Pair" } ] } ] })", "A",
     "\"Pair\" has 2 SfTestMover components; a reference cannot tell them apart"},
    {"two classes that fit", R"({ "objects": [
        { "name": "Both", "components": [ { "type": "SfTestLeft" }, { "type": "SfTestRight" } ] },
        { "name": "A", "components": [ { "type": "SfTestMover", /*!*/ "base": "Both" } ] } ] })", "A",
     "pick one with \"Both#SfTestLeft\""},
    {"#Class of the wrong kind", R"({ "objects": [ { "name": "Plain", "components": [ { "type": "SfTestRecorder" } ] },
        { "name": "A", "components": [ { "type": "SfTestMover",
            /*!*/ "buddy": "Plain#SfTestRecorder" } ] } ] })", "A",
     "\"Plain#SfTestRecorder\" is a SfTestRecorder, the field wants a SfTestMover"},
    {"#Class not registered", R"({ "objects": [ { "name": "A", "components": [ { "type": "SfTestMover",
        /*!*/ "buddy": "A#SfTestMovr" } ] } ] })", "A", "unknown component class \"SfTestMovr\" in \"A#SfTestMovr\""},
    {"#Class on an object field", R"({ "objects": [ { "name": "A", "components": [ { "type": "SfTestMover",
        /*!*/ "target": "A#SfTestMover" } ] } ] })", "A", "write the path alone, \"A\""},
    {"bad element of an array of references", R"({ "objects": [ { "name": "A", "components": [ { "type": "SfTestMover",
        "targets": ["A",
                    /*!*/ "Nope"] } ] } ] })", "A", "SfTestMover.targets[1]: no object \"Nope\""},
    {"unknown field of a record", R"({ "objects": [ { "name": "A", "components": [ { "type": "SfTestMover",
        "links": [ { "to": "A" },
                   { "to": "A", /*!*/ "wieght": 2 } ] } ] } ] })", "A",
     "SfTestMover.links[1]: SfTestLink has no field \"wieght\" (did you mean \"weight\"?)"},
    {"reference inside a record", R"({ "objects": [ { "name": "A", "components": [ { "type": "SfTestMover",
        "links": [ { "weight": 1,
                     /*!*/ "to": "Gone" } ] } ] } ] })", "A", "SfTestMover.links[0].to: no object \"Gone\""},
    {"misspelt asset", R"({ "objects": [ { "name": "A", "components": [ { "type": "SfTestMover",
        /*!*/ "clip": "sounds/Clik" } ] } ] })", "A", "no audio clip \"sounds/Clik\" (did you mean \"sounds/Click\"?)"},
    {"asset of another kind", R"({ "objects": [ { "name": "A", "components": [ { "type": "SfTestMover",
        /*!*/ "clip": "ui/Star" } ] } ] })", "A", "asset \"ui/Star\" is a texture, the field wants an audio clip"},
    {"missing prefab", R"({ "objects": [ { "name": "A", /*!*/ "prefab": "Dor" } ] })", "A",
     "no prefab \"Dor\" (did you mean \"Door\"?)", R"({ "name": "Door" })"},
    {"malformed prefab, and no second error for a path into it", R"({ "objects": [ { /*!*/ "prefab": "Door" },
        { "name": "A", "components": [ { "type": "SfTestMover", "target": "Door/Hinge", "buddy": "Door" } ] } ] })", "Door",
     "prefab \"Door\" cannot be read: prefabs/Door.json:3: expected ',' or '}'", R"({ "name": "Door",
        "tag": "x"
        "layer": 3 })"},
    {"prefab that contains itself", R"({ "objects": [ { "prefab": "Door", "name": "Front" } ] })", "Front/Inner",
     "prefab \"Door\" contains itself: Door > Door", R"({ "name": "Door", "children": [
        { /*!*/ "prefab": "Door", "name": "Inner" } ] })"},
    {"fault inside a prefab names the instance", R"({ "objects": [ { "prefab": "Door", "name": "Front" } ] })",
     "Front/Hinge", "SfTestMover.speed: expected float", R"({ "name": "Door", "children": [
        { "name": "Hinge", "components": [ { "type": "SfTestMover", /*!*/ "speed": "x" } ] } ] })"},
    {"prefab-relative reference", R"({ "objects": [ { "prefab": "Door" } ] })", "Door",
     "no object \"Hnge\" (the prefab root holds Hinge; did you mean \"Hinge\"?)", R"({ "name": "Door",
        "components": [ { "type": "SfTestMover", /*!*/ "target": "Hnge" } ],
        "children": [ { "name": "Hinge" } ] })"},
    {"override written as a plain path", R"({ "objects": [ { "prefab": "Door", "overrides": {
        /*!*/ "Hinge/SfTestMover.speed": 2 } } ] })", "Door",
     "write a component field as \"PATH#Class.field\" (here \"Hinge#SfTestMover.speed\"?)",
     R"({ "name": "Door", "children": [ { "name": "Hinge", "components": [ { "type": "SfTestMover" } ] } ] })"},
    {"override of a missing object", R"({ "objects": [ { "prefab": "Door", "overrides": {
        /*!*/ "Hnge#SfTestMover.speed": 2 } } ] })", "Door",
     "overrides \"Hnge#SfTestMover.speed\": no object \"Hnge\" (the prefab root holds Hinge",
     R"({ "name": "Door", "children": [ { "name": "Hinge", "components": [ { "type": "SfTestMover" } ] } ] })"},
    {"override of a missing field", R"({ "objects": [ { "prefab": "Door", "overrides": {
        /*!*/ "Hinge#SfTestMover.sped": 2 } } ] })", "Door/Hinge", "did you mean \"speed\"",
     R"({ "name": "Door", "children": [ { "name": "Hinge", "components": [ { "type": "SfTestMover" } ] } ] })"},
    {"override value of the wrong type", R"({ "objects": [ { "prefab": "Door", "overrides": {
        /*!*/ "Hinge.active": "no" } } ] })", "Door/Hinge", "\"active\" takes true or false",
     R"({ "name": "Door", "children": [ { "name": "Hinge" } ] })"},
};

// The shapes above, as cases of the same table; made when the test runs, as their
// texts run to megabytes.
const std::vector<BrokenCase>& shapeCases() {
    // Built once, on the first call, and kept until the program ends, so callers may hold pointers
    // into it. The rows that use prefabTree() leave the prefab text empty, since the tree brings
    // its own "Door" and a second one would be added under the same name.
    static const std::vector<BrokenCase> cases = {
        {"an object of 100,000 keys, one twice", manyKeysScene(100'000), "", "duplicate key \"k7\""},
        {"two long sibling names and an override that nearly matches them",
         R"({ "objects": [ { "prefab": "Door", "overrides": {
            /*!*/ ")" + std::string(39'999, 'a') + R"(c.active": false } } ] })", "Door",
         "; did you mean \"" + std::string(200, 'a') + "...\" (40000 characters)?)", longNamesDoor()},
        {"an override path of 800,000 slashes", R"({ "objects": [ { "prefab": "Door", "overrides": {
            /*!*/ ")" + std::string(800'000, '/') + R"(.active": false } } ] })", "Door", "(the prefab root holds Hinge)",
         R"({ "name": "Door", "children": [ { "name": "Hinge" } ] })"},
        {"prefabs ten wide and sixteen deep", R"({ "objects": [ { /*!*/ "prefab": "Door" } ] })", "Door",
         "prefab \"Door\" expands to more than 100000 objects through its nested prefabs; a scene holds at most 100000", "",
         prefabTree(10, 16)},
        {"prefab instances that together pass the budget", doorsScene(10), "D9",
         "prefab \"Door\" adds 11111 objects here, which takes the scene past 100000, the most it may hold", "",
         prefabTree(10, 5)},
    };
    return cases;
}

TEST_F(SceneFile, EachBrokenSceneReportsOneLineWithFileLineObjectAndProblem) {
    // Holds pointers, not copies, because some of the texts are very large. Both tables have
    // static storage, so the pointers stay valid for the whole test.
    std::vector<const BrokenCase*> all;
    for (const BrokenCase& c : kBroken) all.push_back(&c);
    for (const BrokenCase& c : shapeCases()) all.push_back(&c);
    for (const BrokenCase* pc : all) {
        const BrokenCase& c = *pc;
        SCOPED_TRACE(c.what);
        // A new Content for each case, apart from the fixture's, so that a "Door" or a "Broken"
        // left by one case cannot change the result of the next.
        Content broken;
        broken.addAsset("sounds/Click", AssetKind::AudioClip);
        broken.addAsset("ui/Star", AssetKind::Texture);
        broken.addScene("Broken", c.scene);
        // Skipped for a row with no prefab text, so that "Door" exists only in the cases that
        // bring it. Names suggested in an error come from what is there, so an extra prefab could
        // change a message.
        if (!c.prefab.empty()) broken.addPrefab("Door", c.prefab);
        for (auto& [name, text] : c.morePrefabs) broken.addPrefab(name, text);
        // A fault inside a prefab is reported against the prefab's own file and line, while the
        // object path still starts at the instance in the scene, as in "Front/Hinge".
        bool inPrefab = markedLine(c.scene) == 0;
        std::string file = inPrefab ? "prefabs/Door.json" : "scenes/Broken.json";
        int line = markedLine(inPrefab ? c.prefab : c.scene);
        ASSERT_GT(line, 0) << "the case marks no line";

        std::vector<std::string> errs;
        // Scene 0 is the one added above. check() finds the faults from the content alone, with no
        // World involved.
        EXPECT_FALSE(broken.check(0, errs));
        // One fault must not set off further errors. In the malformed prefab case, for instance,
        // another object refers to "Door/Hinge" and "Door", and neither reference may add a
        // complaint of its own.
        ASSERT_EQ(errs.size(), 1u) << joined(errs);
        // For the "active not a bool" row this gives "scenes/Broken.json:2: A: ". An empty path
        // leaves the object part out, so the syntax error row expects just "scenes/Broken.json:3:
        // ".
        std::string prefix = file + ":" + std::to_string(line) + ": " + (*c.path ? std::string(c.path) + ": " : "");
        // rfind() with position 0 can match only at the very start, which makes this a test for a
        // prefix.
        EXPECT_EQ(errs[0].rfind(prefix, 0), 0u) << errs[0] << "\nshould start with " << prefix;
        EXPECT_NE(errs[0].find(c.phrase), std::string::npos) << errs[0];
    }
}

TEST_F(SceneFile, EveryErrorOfAFileIsReportedTogetherInLineOrderAndNothingIsBuilt) {
    const std::string text = R"({ "objects": [
        { "name": "A", "layer": 99,
          "components": [ { "type": "SfTestMover", "target": "Nowhere" } ] },
        { "name": "B", "components": [ { "type": "SfTestNoSuchClass" } ] },
        { "name": "C", "components": [ { "type": "SfTestMover", "speed": true } ] }
    ] })";
    // Taken before the load, so the checks at the end can show that the failed load neither
    // created an object nor replaced the scene.
    size_t before = world.objectCount();
    // A new world already has an active scene, one without roots.
    Scene* empty = world.activeScene();
    EXPECT_FALSE(load("Broken", text));
    ASSERT_EQ(errors.size(), 4u) << joined(errors);
    EXPECT_EQ(errors[0].rfind("scenes/Broken.json:2: A: layer 99", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("scenes/Broken.json:3: A: SfTestMover.target: no object \"Nowhere\"", 0), 0u) << errors[1];
    EXPECT_EQ(errors[2].rfind("scenes/Broken.json:4: B: unknown component class", 0), 0u) << errors[2];
    EXPECT_EQ(errors[3].rfind("scenes/Broken.json:5: C: SfTestMover.speed: expected float", 0), 0u) << errors[3];
    EXPECT_EQ(world.objectCount(), before);
    EXPECT_EQ(world.activeScene(), empty);
    EXPECT_TRUE(world.activeScene()->roots().empty());
}

TEST_F(SceneFile, ABrokenSceneLoadedAtTheEndOfAFrameLeavesTheOldSceneRunning) {
    ASSERT_TRUE(load("Good", R"({ "objects": [ { "name": "Keeper", "components": [ { "type": "SfTestRecorder" } ] } ] })"))
        << joined(errors);
    // Only adds the scene; the world is asked for it below. "Half" has no fault and comes before
    // the broken object, so a loader that created objects while still checking the file would have
    // built and woken it.
    content.addScene("Broken", R"({ "objects": [ { "name": "Half", "components": [ { "type": "SfTestRecorder" } ] },
        { "name": "Bad", "components": [ { "type": "SfTestMover", "speed": "x" } ] } ] })");
    size_t before = world.objectCount();
    Scene* old = world.activeScene();

    // Unlike load(), this takes no error list. The scene is tried during the step, and what went
    // wrong is read from world.loadErrors() afterwards.
    world.loadScene("Broken");
    world.step(1.0 / 60);

    EXPECT_EQ(world.activeScene(), old);
    EXPECT_EQ(world.activeScene()->name(), "Good");
    EXPECT_EQ(world.objectCount(), before);
    // "Keeper" is still found and the object count is the same as before, so the old scene was
    // neither torn down nor added to.
    EXPECT_NE(world.find("Keeper"), nullptr);
    EXPECT_EQ(world.find("Half"), nullptr);
    EXPECT_EQ(gWakes, std::vector<std::string>{"Keeper:"});  // nothing of the broken scene woke
    ASSERT_EQ(world.loadErrors().size(), 1u);
    EXPECT_EQ(world.loadErrors()[0].rfind("scenes/Broken.json:2: Bad: SfTestMover.speed", 0), 0u) << world.loadErrors()[0];
}

// --- what a good scene builds --------------------------------------------------------

TEST_F(SceneFile, ObjectPropertiesAndComponentStateComeFromTheFile) {
    // Covers what an object and a component can set. "enabled" is not among the fields registered
    // for SfTestMover, so the loader has to accept it for a component on its own account.
    ASSERT_TRUE(load("Props", R"({ "objects": [
        { "name": "Plain" },
        { "name": "Set", "tag": "Player", "layer": "Ignore Raycast", "position": [1, 2, 3],
          "rotation": [0, 90, 0], "scale": [2, 2, 2],
          "children": [ { "name": "Numbered", "layer": 17 } ] },
        { "name": "Off", "active": false, "components": [ { "type": "SfTestRecorder", "label": "off" } ] },
        { "name": "On", "components": [ { "type": "SfTestMover", "enabled": false, "speed": 2.5, "count": 3,
            "flag": true, "label": "hi", "offset": [1, 0, -1], "mood": "Angry",
            "clip": "sounds/Click", "icon": "ui/Star" } ] }
    ] })")) << joined(errors);

    // "Plain" sets nothing but its name, so this line and the next check the defaults.
    EXPECT_EQ(at("Plain")->tag(), "Untagged");
    EXPECT_EQ(at("Plain")->layer(), 0);
    Object* set = at("Set");
    EXPECT_EQ(set->tag(), "Player");
    // A layer may be given by name. No layer names were added to this content, so "Ignore Raycast"
    // has to be known without them, as layer 2.
    EXPECT_EQ(set->layer(), 2);
    // A layer may also be a number, and a child keeps its own: 17 here, under a parent on layer 2.
    EXPECT_EQ(at("Set/Numbered")->layer(), 17);
    EXPECT_EQ(set->localPosition(), (Vec3{1, 2, 3}));
    // The rotation is written in degrees. It is compared with a tolerance, while position and
    // scale must come back exactly.
    EXPECT_NEAR(set->localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(set->localScale(), (Vec3{2, 2, 2}));
    // Looked up with at(), since World::find passes over inactive objects.
    EXPECT_FALSE(at("Off")->activeSelf());
    EXPECT_TRUE(gWakes.empty()) << "a component on an inactive object must not wake";

    SfTestMover* m = mover("On");
    EXPECT_FALSE(m->enabled());
    EXPECT_EQ(m->speed, 2.5f);
    EXPECT_EQ(m->count, 3);
    EXPECT_TRUE(m->flag);
    EXPECT_EQ(m->label, "hi");
    EXPECT_EQ(m->offset, (Vec3{1, 0, -1}));
    EXPECT_EQ(m->mood, SfTestMood::Angry);
    // ASSERT instead of EXPECT, because the next line reads through the reference.
    ASSERT_TRUE(m->clip);
    EXPECT_EQ(m->clip->name, "sounds/Click");
    ASSERT_TRUE(m->icon) << "a texture serves where a sprite is wanted";
    // The catalogue entry was added as a Texture, yet the asset the field ends up with has kind
    // Sprite, under the same name.
    EXPECT_EQ(m->icon->kind, AssetKind::Sprite);
    EXPECT_EQ(m->icon->name, "ui/Star");
}

TEST_F(SceneFile, ReferencesResolveToTheObjectsAndComponentsTheyName) {
    // Two objects are called "Door", so matching by the last name alone would not be enough. The
    // "//" remarks are part of the scene text, which the loader must skip.
    ASSERT_TRUE(load("Refs", R"({ "objects": [
        { "name": "A", "components": [ { "type": "SfTestMover",
            "target": "Right/Door",               // a path, written before the object exists
            "buddy": "Right/Door",                // the one SfTestMover on it
            "base": "Both#SfTestRight",           // one of two that fit, named
            "targets": ["Left/Door", null, "Right/Door", "Hidden/Deep"],
            "links": [ { "to": "Left/Door", "weight": 4 }, { "to": "A" } ] } ] },
        { "name": "Left", "children": [ { "name": "Door", "components": [ { "type": "SfTestMover" } ] } ] },
        { "name": "Right", "children": [ { "name": "Door", "components": [ { "type": "SfTestMover" } ] } ] },
        { "name": "Both", "components": [ { "type": "SfTestLeft", "id": 1 }, { "type": "SfTestRight", "id": 2 } ] },
        { "name": "Hidden", "active": false, "children": [ { "name": "Deep" } ] }
    ] })")) << joined(errors);

    SfTestMover* a = mover("A");
    // "Right/Door" comes later in the file than "A", so references cannot be resolved while
    // objects are being read in order.
    EXPECT_EQ(a->target.get(), at("Right/Door"));
    EXPECT_EQ(a->buddy.get(), mover("Right/Door"));
    ASSERT_TRUE(a->base);
    // The ids differ so that this can tell which of the two components was taken: 2 belongs to
    // SfTestRight.
    EXPECT_EQ(a->base->id, 2);
    // A null element keeps its place as an empty reference. If it were dropped, the size would be
    // 3 and the entries after it would move up.
    ASSERT_EQ(a->targets.size(), 4u);
    EXPECT_EQ(a->targets[0].get(), at("Left/Door"));
    EXPECT_FALSE(a->targets[1]);
    EXPECT_EQ(a->targets[2].get(), at("Right/Door"));
    // A reference may point at an object under an inactive parent.
    EXPECT_EQ(a->targets[3].get(), at("Hidden/Deep"));
    ASSERT_EQ(a->links.size(), 2u);
    EXPECT_EQ(a->links[0].to.get(), at("Left/Door"));
    EXPECT_EQ(a->links[0].weight, 4);
    // An object may also refer to itself by its scene path.
    EXPECT_EQ(a->links[1].to.get(), at("A"));
}

// Many same-named objects under different parents: each path must find its own.
TEST_F(SceneFile, PathsStayDistinctInALargeScene) {
    std::ostringstream s;
    s << "{ \"objects\": [\n";
    // Each room is three objects, Room, Shelf and Box, which makes 600. The Shelf and Box names
    // repeat in every room.
    const int rooms = 200;
    // Room r points at the Box of room 199 - r: Room0 at Room199, Room199 at Room0. The first
    // hundred references look ahead in the file and the rest look back. As 199 is odd, no room
    // points at its own Box.
    for (int r = 0; r < rooms; ++r) {
        s << (r ? "," : "") << "{ \"name\": \"Room" << r << "\", \"components\": [ { \"type\": \"SfTestMover\", "
          << "\"target\": \"Room" << (rooms - 1 - r) << "/Shelf/Box\", \"count\": " << r << " } ], \"children\": ["
          << "{ \"name\": \"Shelf\", \"children\": [ { \"name\": \"Box\", \"components\": [ { \"type\": \"SfTestMover\", "
          << "\"count\": " << r << " } ] } ] } ] }\n";
    }
    s << "] }";
    ASSERT_TRUE(load("Large", s.str())) << joined(errors);
    for (int r = 0; r < rooms; ++r) {
        SfTestMover* m = mover("Room" + std::to_string(r));
        ASSERT_TRUE(m && m->target);
        // Each Box carries the number of its room in count, so this tells which of the 200 was
        // reached: for Room0 it must be 199.
        EXPECT_EQ(m->target->getComponent<SfTestMover>()->count, rooms - 1 - r);
    }
}

TEST_F(SceneFile, CreationOrderIsFileOrderDepthFirstComponentsAsWritten) {
    // The prefab has a component on its root and one on a child, so the places where the scene's
    // additions fall between them can be seen.
    content.addPrefab("Crate", R"({ "name": "Crate", "components": [ { "type": "SfTestRecorder", "label": "crate" } ],
        "children": [ { "name": "Lid", "components": [ { "type": "SfTestRecorder", "label": "lid" } ] } ] })");
    ASSERT_TRUE(load("Order", R"({ "objects": [
        { "name": "A", "components": [ { "type": "SfTestRecorder", "label": "1" }, { "type": "SfTestRecorder", "label": "2" } ],
          "children": [ { "name": "B", "components": [ { "type": "SfTestRecorder", "label": "3" } ] } ] },
        { "prefab": "Crate", "components": [ { "type": "SfTestRecorder", "label": "added" } ],
          "children": [ { "name": "Extra", "components": [ { "type": "SfTestRecorder", "label": "extra" } ] } ] },
        { "name": "C", "components": [ { "type": "SfTestRecorder", "label": "4" } ] }
    ] })")) << joined(errors);
    // Within a prefab instance, the root's own components come first, then those the scene adds to
    // it, then the prefab's children, and last the added children. That is why "added" wakes
    // before "lid" and "extra" after it.
    EXPECT_EQ(gWakes, (std::vector<std::string>{"A:1", "A:2", "A/B:3", "Crate:crate", "Crate:added", "Crate/Lid:lid",
                                                "Crate/Extra:extra", "C:4"}));
}

// --- prefabs -------------------------------------------------------------------------

TEST_F(SceneFile, PrefabInstancesTakeOverridesAndKeepTheirReferencesToThemselves) {
    // In prefab text a path starts below the prefab root, so "Hinge" is its child and "." is the
    // root itself. Both have to resolve again for each instance.
    content.addPrefab("Door", R"({ "name": "Door", "tag": "door",
        "components": [ { "type": "SfTestMover", "speed": 1, "target": "Hinge", "buddy": "Hinge", "label": "door" } ],
        "children": [
            { "name": "Hinge", "components": [ { "type": "SfTestMover", "speed": 5, "target": "." } ] },
            { "name": "Handle", "layer": 3 } ] })");
    // An override key starts at the instance: "#SfTestMover.speed" is a field on its root,
    // "Hinge#SfTestMover.target" one on a child, and "Handle.active", with no "#", a property of
    // the object itself.
    ASSERT_TRUE(load("Prefabs", R"({ "objects": [
        { "name": "Hall", "children": [
            { "prefab": "Door", "name": "Front", "position": [1, 0, 0], "tag": "maindoor",
              "overrides": {
                "#SfTestMover.speed": 3,
                "Hinge#SfTestMover.target": "Hall/Back",
                "Handle.active": false,
                "Handle.layer": "Water" } },
            { "prefab": "Door", "name": "Back",
              "children": [ { "name": "Sign", "components": [ { "type": "SfTestMover", "target": "Hall/Front" } ] } ] } ] },
        { "prefab": "Door" }
    ] })")) << joined(errors);

    SfTestMover* front = mover("Hall/Front");
    SfTestMover* back = mover("Hall/Back");
    ASSERT_TRUE(front && back);
    EXPECT_EQ(at("Hall/Front")->tag(), "maindoor");
    EXPECT_EQ(at("Hall/Front")->localPosition(), (Vec3{1, 0, 0}));
    EXPECT_EQ(front->speed, 3.0f);
    // Front's override must not reach the other instance: Back still has the prefab's 1.
    EXPECT_EQ(back->speed, 1.0f);
    EXPECT_EQ(front->label, "door") << "fields not overridden keep the prefab's values";
    // Relative references point into their own instance.
    EXPECT_EQ(front->target.get(), at("Hall/Front/Hinge"));
    EXPECT_EQ(back->target.get(), at("Hall/Back/Hinge"));
    EXPECT_EQ(back->buddy.get(), mover("Hall/Back/Hinge"));
    // The "." in the prefab leads to the root of this instance, under the name the scene gave it.
    EXPECT_EQ(mover("Hall/Back/Hinge")->target.get(), at("Hall/Back"));
    // What the scene writes resolves as a scene path: overrides, added children.
    EXPECT_EQ(mover("Hall/Back/Sign")->target.get(), at("Hall/Front"));
    // The override replaces the prefab's "." with a path from the scene root. Looked up below the
    // instance, "Hall/Back" would not be found.
    EXPECT_EQ(mover("Hall/Front/Hinge")->target.get(), at("Hall/Back"));
    // Overriding target leaves the other fields of the same component alone, so speed is still the
    // prefab's 5.
    EXPECT_EQ(mover("Hall/Front/Hinge")->speed, 5.0f);
    EXPECT_FALSE(at("Hall/Front/Handle")->activeSelf());
    // "Water" is layer 4, in place of the prefab's 3. Back's handle, checked below, keeps 3.
    EXPECT_EQ(at("Hall/Front/Handle")->layer(), 4);
    EXPECT_TRUE(at("Hall/Back/Handle")->activeSelf());
    EXPECT_EQ(at("Hall/Back/Handle")->layer(), 3);
    // Without "name" an instance takes the prefab root's name.
    ASSERT_NE(at("Door"), nullptr);
    // The instance at the scene's root resolves "Hinge" to its own child too, with two other Door
    // instances in the scene.
    EXPECT_EQ(mover("Door")->target.get(), at("Door/Hinge"));
}

// Follows two fields through three levels. speed is 1 in Hinge and 2 by Door's override; count
// goes from 1 to 2 to 3, the last set by the scene. The speed of 2 shows that the inner override
// is kept, and the count of 3 that the outer one is applied after it.
TEST_F(SceneFile, NestedPrefabsApplyInnerOverridesFirstThenOuter) {
    content.addPrefab("Hinge", R"({ "name": "Hinge", "components": [ { "type": "SfTestMover", "speed": 1, "count": 1 } ] })");
    content.addPrefab("Door", R"({ "name": "Door", "components": [ { "type": "SfTestMover", "target": "Pin" } ],
        "children": [ { "prefab": "Hinge", "name": "Pin", "overrides": { "#SfTestMover.speed": 2, "#SfTestMover.count": 2 } } ] })");
    // The outer override uses "Pin", the name Door gave the nested instance, and not "Hinge", the
    // name of the prefab.
    ASSERT_TRUE(load("Nested", R"({ "objects": [
        { "prefab": "Door", "overrides": { "Pin#SfTestMover.count": 3 } } ] })")) << joined(errors);
    EXPECT_EQ(mover("Door/Pin")->speed, 2.0f);
    EXPECT_EQ(mover("Door/Pin")->count, 3);
    // A reference in Door's text can name a nested instance as it would any child.
    EXPECT_EQ(mover("Door")->target.get(), at("Door/Pin"));
}

// A content folder of its own: layer names, assets by extension, prefabs on disk, a
// scene missing from disk, and one broken prefab used three times in two scenes.
TEST(SceneContent, AFolderReadsLayersAssetsAndPrefabsAndReportsEachFaultOnce) {
    std::vector<std::string> errors;
    // PH_TEST_DIR has to expand to a string literal, as it is joined to the path at compile time.
    // open() reports the missing scene file through errors and still returns content that can be
    // used.
    auto content = Content::open(PH_TEST_DIR "/platform/content/fixtures/scene_content", errors);
    ASSERT_EQ(errors.size(), 1u) << joined(errors);
    // The missing scene is reported against build.json, with a line, and not against the absent
    // file.
    EXPECT_NE(errors[0].find("scene_content/build.json:"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("scene \"Ghost\" has no file scene_content/scenes/Ghost.json"), std::string::npos) << errors[0];
    EXPECT_EQ(content->sceneCount(), 4);

    // Assets are looked up by their path without the extension; the kind comes from the extension.
    ASSERT_NE(content->findAsset("sounds/Click"), nullptr);
    EXPECT_EQ(content->findAsset("sounds/Click")->kind, AssetKind::AudioClip);
    ASSERT_NE(content->findAsset("materials/Wood"), nullptr);
    EXPECT_EQ(content->findAsset("materials/Wood")->kind, AssetKind::Material);
    EXPECT_EQ(content->findAsset("notes"), nullptr) << "files of no asset kind are not in the catalogue";

    auto all = content->checkAll();  // open() has told of Ghost already
    ASSERT_EQ(all.size(), 1u) << joined(all);
    // The message names the prefab's file and one instance, "Lamp1". The other uses of the same
    // prefab add no lines of their own.
    EXPECT_EQ(all[0].rfind("scene_content/prefabs/BrokenLamp.json:4: Lamp1: SfTestMover.speed: expected float", 0), 0u)
        << all[0];

    // Declared after content, so it is destroyed first. setSceneSource() gets a bare pointer, and
    // content stays the owner.
    World world;
    world.setLogToStderr(false);
    world.setSceneSource(content.get());
    std::vector<std::string> loadErrors;
    // Yard loads even though checkAll() found a fault elsewhere in the folder: a load depends on
    // the scene asked for, not on the whole folder.
    ASSERT_TRUE(world.loadSceneNow(content->sceneIndex("Yard"), loadErrors)) << joined(loadErrors);
    Object* teacher = world.find("Teacher");
    ASSERT_NE(teacher, nullptr);
    EXPECT_EQ(teacher->layer(), 7) << "named in layers.json";
    auto* m = teacher->getComponent<SfTestMover>();
    ASSERT_TRUE(m->clip && m->icon);
    // Asset files are given from the content folder's own name onwards, without the directory that
    // open() was passed in front of it.
    EXPECT_EQ(m->clip->file, "scene_content/assets/sounds/Click.wav");
    EXPECT_EQ(m->icon->file, "scene_content/assets/ui/Star.png");
    EXPECT_EQ(m->target.get(), world.find("Crate/Lid"));
    EXPECT_FALSE(world.loadSceneNow(content->sceneIndex("Hall"), loadErrors));
    // After the failed load of Hall, the scene loaded before it is still the active one.
    EXPECT_EQ(world.activeScene()->name(), "Yard");
}

}  // namespace
