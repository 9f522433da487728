#pragma once
// A content folder written by the test (scenes, clip and controller files), opened as
// the game opens its own, and a world with the animation service run headless over it.
// A recorder logs the clip events it gets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/anim.h"
#include "platform/anim/animation_controller.h"
#include "platform/anim/clip_player.h"
#include "platform/content/content.h"
#include "platform/core/trace.h"
#include "platform/core/world.h"
#include "platform/headless/headless.h"
#include "tests/support/lines.h"
#include "tests/support/temp_dir.h"
#include "tests/support/trace_events.h"
#include "tests/support/world_lookup.h"

namespace ph::test {

// Logs "NAME Step", "NAME jump": what clip events call. `jump` is for events only;
// `Take` has an argument, so no event can call it; `Pause` sets the time scale to 0.
class AnimRecorder : public Component {
public:
    void Step() { world().log(object().name() + " Step"); }
    void Stop() { world().log(object().name() + " Stop"); }
    void Take(int n) { world().log(object().name() + " Take " + std::to_string(n)); }
    void jump() { world().log(object().name() + " jump"); }
    void Pause() {
        world().log(object().name() + " Pause");
        world().setTimeScale(0);
    }
};

using Files = std::vector<std::pair<std::string, std::string>>;  // path under the folder, text

struct AnimScene {
    TempDir dir{"ph_anim"};
    Trace trace;
    std::vector<std::string> openErrors;
    std::unique_ptr<Content> content;  // before the world: its closing callbacks may still ask it
    World world;

    // `scenes` go into the build list in order; `files` are written as they are
    // ("assets/anim/Door.clip.json").
    AnimScene(const Files& scenes, const Files& files) {
        std::string list;
        for (auto& [name, text] : scenes) {
            write("scenes/" + name + ".json", text);
            list += (list.empty() ? "\"" : ", \"") + name + "\"";
        }
        write("build.json", "{ \"scenes\": [" + list + "] }");
        for (auto& [path, text] : files) write(path, text);
        content = Content::open(dir.path(), openErrors);
        world.setLogToStderr(false);
        world.setTrace(&trace);
        world.setSceneSource(content.get());
    }

    void write(const std::string& path, const std::string& text) const {
        std::filesystem::path p = dir.path() / path;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // How messages name a file of the folder: "ph_anim_..._Name/assets/anim/Door.clip.json".
    std::string file(const std::string& path) const { return dir.path().filename().string() + "/" + path; }

    HeadlessResult run(const std::string& script) {
        HeadlessOptions o;
        o.scriptText = script;
        o.scriptName = "anim.json";
        return runHeadless(world, o);
    }
    // Loads the first scene outside a run, for tests that step frames themselves.
    void load() {
        installServices(world);
        trace.setClock(&world.time());
        std::vector<std::string> errors;
        ASSERT_TRUE(world.loadSceneNow(0, errors)) << joinedLines(errors);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0 / 60);
    }

    Object& obj(std::string_view path) { return objectAt(world, path); }
    template <class T>
    T& get(std::string_view path) {
        return componentAt<T>(world, path);
    }

    // "TEXT@FRAME" for each log line.
    std::vector<std::string> logs() const {
        std::vector<std::string> out;
        for (auto& v : traceEvents(trace, "log")) out.push_back(v.find("text")->asString() + "@" + v.find("frame")->dump());
        return out;
    }
    // "VALUE@FRAME" for each traced value of a watched expression.
    std::vector<std::string> watched(const std::string& expr) const {
        std::vector<std::string> out;
        for (auto& v : traceEvents(trace, "watch"))
            if (v.find("expr")->asString() == expr) out.push_back(v.find("value")->dump() + "@" + v.find("frame")->dump());
        return out;
    }
};

// --- content used by several tests -----------------------------------------------------

// A door: its hinge 1 m along x from the door's origin, the panel 0.5 m further out.
inline std::string doorObject(const std::string& components, const std::string& name = "Door") {
    return R"({ "name": ")" + name + R"(", "components": [ )" + components + R"( ],
      "children": [ { "name": "Hinge", "position": [1, 0, 0],
                      "children": [ { "name": "Panel", "position": [0.5, 0, 0] } ] } ] })";
}

// The hinge swings 90 degrees about y in 1 s, once.
inline constexpr const char* kSwingClip = R"({
  "tracks": [
    { "object": "Hinge", "property": "rotation",
      "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 90, 0] } ] } ] })";

// A prank door: its default state swings it open once.
inline constexpr const char* kPrankDoorController = R"({
  "states": [ { "name": "Swing", "clip": "anim/DoorSwing" } ] })";

// An escape door: "Open" moves it between two still poses in 0.25 s blends.
inline constexpr const char* kOpenPose = R"({
  "tracks": [ { "object": "Hinge", "property": "rotation", "keys": [ { "time": 0, "value": [0, 90, 0] } ] } ] })";
inline constexpr const char* kClosedPose = R"({
  "tracks": [ { "object": "Hinge", "property": "rotation", "keys": [ { "time": 0, "value": [0, 0, 0] } ] } ] })";
inline constexpr const char* kEscapeDoorController = R"({
  "parameters": [ { "name": "Open", "type": "bool" } ],
  "defaultState": "Closed",
  "states": [
    { "name": "Closed", "clip": "anim/DoorClosed",
      "transitions": [ { "to": "Open", "conditions": [ { "parameter": "Open", "is": true } ], "duration": 0.25 } ] },
    { "name": "Open", "clip": "anim/DoorOpen",
      "transitions": [ { "to": "Closed", "conditions": [ { "parameter": "Open", "is": false } ], "duration": 0.25 } ] } ] })";

inline Files doorFiles() {
    return {{"assets/anim/DoorSwing.clip.json", kSwingClip},
            {"assets/anim/PrankDoor.controller.json", kPrankDoorController},
            {"assets/anim/DoorOpen.clip.json", kOpenPose},
            {"assets/anim/DoorClosed.clip.json", kClosedPose},
            {"assets/anim/EscapeDoor.controller.json", kEscapeDoorController}};
}

inline std::string sceneOf(const std::string& objects) { return "{ \"objects\": [ " + objects + " ] }"; }

// The yaw (degrees about y) of a rotation that turns about y alone.
inline float yawOf(Quat q) { return q.eulerDegrees().y; }

}  // namespace ph::test
