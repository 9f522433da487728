#pragma once
// The teachers' test frame: the shipped "GamePlay" level frame (its controller and
// panels, the time bar, the player, its controls), with some level roots filled by the
// test's own small stages. Teachers walk short clip paths through their volumes; a
// test reads what happened from the trace, by frame.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/content/files.h"
#include "tests/support/game_run.h"

namespace ph::test {

// In place of the house: flat ground, and a 6 m floor under each start point of levels
// 0-9, 2 cm below the player's feet. The tests' stages are laid out round the start
// points, and the house's own doors would be a second "maindoor" or "door" beside theirs.
inline const char* kStandInGround = R"(
    {"name": "Ground", "position": [-40, -1, 30], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
    {"name": "StartFloors", "children": [
      {"name": "F0", "position": [29.32, 1.27, -32.66], "components": [{"type": "BoxCollider", "size": [6, 0.2, 6]}]},
      {"name": "F1", "position": [-65.79, 0.4407, -6.06], "components": [{"type": "BoxCollider", "size": [6, 0.2, 6]}]},
      {"name": "F2", "position": [-1254.04, -691.31, 82.2], "components": [{"type": "BoxCollider", "size": [6, 0.2, 6]}]},
      {"name": "F3", "position": [2.68, 2.63, 17.67], "components": [{"type": "BoxCollider", "size": [6, 0.2, 6]}]},
      {"name": "F4", "position": [-34.7, -0.52, 75.28], "components": [{"type": "BoxCollider", "size": [6, 0.2, 6]}]},
      {"name": "F5", "position": [-17.8, 0.04, 101.29], "components": [{"type": "BoxCollider", "size": [6, 0.2, 6]}]},
      {"name": "F6", "position": [-17.8, 0.04, 59.86], "components": [{"type": "BoxCollider", "size": [6, 0.2, 6]}]},
      {"name": "F7", "position": [-116, 0.04, -33], "components": [{"type": "BoxCollider", "size": [6, 0.2, 6]}]},
      {"name": "F8", "position": [-101.2, 1.27, 56.8], "components": [{"type": "BoxCollider", "size": [6, 0.2, 6]}]},
      {"name": "F9", "position": [-114.8, 1.27, 15.3], "components": [{"type": "BoxCollider", "size": [6, 0.2, 6]}]}
    ]},
)";

// Where the object whose text starts at `at` ends: its closing brace (the scene's
// strings hold no braces).
inline size_t objectEnd(const std::string& text, size_t at) {
    size_t end = at;
    for (int depth = 0; end < text.size(); ++end) {
        if (text[end] == '{') ++depth;
        if (text[end] == '}' && --depth == 0) break;
    }
    return end;
}

// Takes the object whose text starts with `head` out of the scene's text, with the comma
// after it.
inline void eraseObject(std::string& text, const std::string& head) {
    const size_t at = text.find(head);
    EXPECT_NE(at, std::string::npos) << head;
    if (at == std::string::npos) return;
    size_t end = objectEnd(text, at);
    if (end + 1 < text.size() && text[end + 1] == ',') ++end;
    text.erase(at, end + 1 - at);
}

// The "GamePlay" scene with `roots` (level number → the level root object, written
// whole) in place of the shipped level roots, and the stand-in ground in place of the
// house; opened once per name.
inline Content& levelFrame(const std::string& name, const std::map<int, std::string>& roots) {
    std::string text = readBytes(std::string(PH_CONTENT_DIR) + "/scenes/GamePlay.json");
    const size_t begin = text.find("// house:begin"), end = text.find("// house:end");
    EXPECT_TRUE(begin != std::string::npos && end != std::string::npos) << "the house markers";
    if (begin != std::string::npos && end != std::string::npos)
        text.replace(begin, text.find('\n', end) - begin, kStandInGround);
    // Level 2's set keeps a navigation mesh of its own beside the house's; without the
    // house's it would be the scene's only one, taking in every collider of the scene.
    eraseObject(text, R"({"name": "Level2SetNav")");
    for (auto& [level, root] : roots) {
        // The level root under "Levels", whatever the shipped level holds.
        const std::string head = R"({"name": "Level)" + std::to_string(level) + R"(", "active": false)";
        const size_t at = text.find(head, text.find(R"("name": "Levels")"));
        EXPECT_NE(at, std::string::npos) << head;
        if (at == std::string::npos) continue;
        text.replace(at, objectEnd(text, at) + 1 - at, root);
    }
    // The look-at's fields, a line per level marked "// level N": without the house's
    // doors no level of the look-at is complete, and these tests do not use it.
    for (size_t m; (m = text.find(" // level ")) != std::string::npos;) {
        const size_t line = text.rfind('\n', m) + 1;
        text.erase(line, text.find('\n', m) + 1 - line);
    }
    static std::map<std::string, std::string> texts;  // made once per name, as the content is
    std::string& kept = texts[name];
    if (kept.empty()) kept = text;
    return shippedContentWith(name, kept.c_str());
}

// A trigger volume tagged `tag` at `at` ("[x, y, z]"), 2 m wide and high, 1 m deep.
inline std::string volume(const std::string& name, const std::string& tag, const std::string& at) {
    return R"({ "name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": )" + at +
           R"(, "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [2, 2, 1] } ] })";
}

// A marker object: a prop or camera the teachers switch, active or not.
inline std::string prop(const std::string& name, bool active) {
    return R"({ "name": ")" + name + R"(", "active": )" + (active ? "true" : "false") + " }";
}

// A door her contact opens: a controller disabled in the file.
inline std::string door(const std::string& name, const std::string& tag, const std::string& at) {
    return R"({ "name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": )" + at +
           R"(, "components": [ { "type": "AnimationController", "enabled": false, "controller": "anim/showcase/Idle" } ] })";
}

// A teacher standing at `at`: a clip player with `clips` (its list's items), a
// kinematic body, a box collider of her size, her figure, and `component` (written
// whole); `children` (the list's items) go with her.
inline std::string teacherAt(const std::string& name, const std::string& at, const std::string& clips,
                             const std::string& component, const std::string& children = "") {
    return R"({ "name": ")" + name + R"(", "position": )" + at + R"(, "components": [
        { "type": "ClipPlayer", "clips": [ )" + clips + R"( ] },
        { "type": "RigidBody", "isKinematic": true },
        { "type": "BoxCollider", "size": [0.6, 1.7, 0.4], "center": [0, 0.85, 0] },
        { "type": "Figure" }, )" + component + " ]" +
           (children.empty() ? "" : R"(, "children": [ )" + children + " ]") + " }";
}

// A clip of the list: `file` under anim/, with a path ("[[x, y, z], ...]") at 4 m/s when given.
inline std::string clip(const std::string& name, const std::string& file, const std::string& path = "",
                        bool loop = false) {
    std::string s = R"({ "name": ")" + name + R"(", "clip": "anim/)" + file + R"(")";
    if (!path.empty())
        s += R"(, "path": { "points": )" + path + R"(, "speed": 4, "loop": )" + (loop ? "true" : "false") + " }";
    return s + " }";
}

// --- reading the trace ----------------------------------------------------------

inline int frameOf(const JsonValue& e) { return int(e.find("frame")->asNumber()); }

// "frame clip" for each clip begun on an object whose path ends in `path`.
inline std::vector<std::string> clipsOf(const GameRun& run, const std::string& path) {
    std::vector<std::string> out;
    for (auto& e : run.events("clip")) {
        const std::string& p = e.find("path")->asString();
        if (p.size() >= path.size() && p.compare(p.size() - path.size(), path.size(), path) == 0)
            out.push_back(std::to_string(frameOf(e)) + " " + e.find("clip")->asString());
    }
    return out;
}

// The first frame of a clip begun on that object; -1 when none.
inline int clipFrame(const GameRun& run, const std::string& path, const std::string& name, int after = 0) {
    for (auto& c : clipsOf(run, path)) {
        const int f = std::stoi(c);
        if (f > after && c.substr(c.find(' ') + 1) == name) return f;
    }
    return -1;
}

// "frame value" for each line of a watch, the first showing its value when set up.
inline std::vector<std::string> watched(const GameRun& run, const std::string& expr) {
    std::vector<std::string> out;
    for (auto& e : run.events("watch"))
        if (e.find("expr")->asString() == expr) out.push_back(std::to_string(frameOf(e)) + " " + e.find("value")->dump());
    return out;
}

// Each line of one kind whose `field` holds `value`, as its frame.
inline std::vector<int> framesOf(const GameRun& run, const std::string& event, const std::string& field,
                                 const std::string& value) {
    std::vector<int> out;
    for (auto& e : run.events(event))
        if (const JsonValue* v = e.find(field); v && v->isString() && v->asString() == value) out.push_back(frameOf(e));
    return out;
}

}  // namespace ph::test
