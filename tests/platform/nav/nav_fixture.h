#pragma once
// A world with the linked services, loading small scene files given as text, stepped
// on the fixed 1/60 s clock; its debug log is kept line by line.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/content/content.h"
#include "platform/core/trace.h"
#include "platform/core/world.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/navigation.h"
#include "tests/support/next_frame.h"

namespace ph::test {

struct NavWorld {
    Content content;  // declared first: the world's closing callbacks may still ask it
    Trace trace;
    World world;

    NavWorld() {
        world.setLogToStderr(false);
        world.setSceneSource(&content);
        world.setTrace(&trace);
        trace.setClock(&world.time());
        installServices(world);
    }
    ~NavWorld() { world.setTrace(nullptr); }

    bool load(const std::string& name, const std::string& text) {
        content.addScene(name, text, name + ".json");
        std::vector<std::string> errors;
        bool ok = world.loadSceneNow(content.sceneIndex(name), errors);
        for (auto& e : errors) ADD_FAILURE() << e;
        return ok;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0 / 60);
    }
    // Runs `fn` at the input point of the next frame, as a script step or a button would.
    void duringNextFrame(std::function<void()> fn) { test::duringNextFrame(world, std::move(fn)); }
    Navigation& nav() { return *world.service<Navigation>(); }
    Object& object(std::string_view path) {
        Object* o = world.find(path);
        if (!o) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }
    NavAgent& agent(std::string_view path) { return *object(path).getComponent<NavAgent>(); }

    // The debug log so far, a line each.
    std::vector<std::string> logs() const {
        std::vector<std::string> out;
        std::istringstream in(trace.lines());
        for (std::string line; std::getline(in, line);) {
            JsonValue v;
            JsonError e;
            if (!parseJson(line, v, e)) continue;
            if (const JsonValue* ev = v.find("event"); ev && ev->asString() == "log") out.push_back(v.find("text")->asString());
        }
        return out;
    }
};

// A flat 20 × 20 m floor (its top at y = 0) under a NavMesh root, with `extra` objects
// (JSON, each followed by a comma) under the same root and `agents` as further roots.
inline std::string floorScene(const std::string& extra, const std::string& agents, const std::string& mesh = "{}") {
    std::string meshComponent = mesh == "{}" ? R"({ "type": "NavMesh" })"
                                             : R"({ "type": "NavMesh", )" + mesh.substr(1, mesh.size() - 2) + " }";
    return R"({ "objects": [
  { "name": "Ground", "components": [ )" + meshComponent + R"( ], "children": [ )" + extra + R"(
      { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] } ] }
  )" + (agents.empty() ? "" : ", " + agents) + R"(
] })";
}

}  // namespace ph::test
