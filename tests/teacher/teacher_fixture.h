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

// The "GamePlay" scene with `roots` (level number → the level root object, written
// whole) in place of the empty level roots, opened once per name.
inline Content& levelFrame(const std::string& name, const std::map<int, std::string>& roots) {
    std::string text = readBytes(std::string(PH_CONTENT_DIR) + "/scenes/GamePlay.json");
    for (auto& [level, root] : roots) {
        const std::string empty = R"({"name": "Level)" + std::to_string(level) + R"(", "active": false})";
        const size_t at = text.find(empty);
        EXPECT_NE(at, std::string::npos) << empty;
        if (at != std::string::npos) text.replace(at, empty.size(), root);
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
