#pragma once
// A world with the physics service and one scene given as text, stepped on the fixed
// 1/60 s clock; and a recorder that logs every contact callback it gets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/content/content.h"
#include "platform/core/collider.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "tests/support/world_lookup.h"

namespace ph::test {

// "Zone: trigger enter Stone @3": receiver, callback, the other collider's object, frame.
using ContactLog = std::vector<std::string>;
inline ContactLog gContacts;

// Logs every trigger and contact callback of its object.
class PtRecorder : public Component {
public:
    void onTriggerEnter(Collider& o) override { note("trigger enter", o); }
    void onTriggerExit(Collider& o) override { note("trigger exit", o); }
    void onContactEnter(Collider& o) override { note("contact enter", o); }
    void onContactExit(Collider& o) override { note("contact exit", o); }

private:
    void note(const char* what, Collider& o) {
        gContacts.push_back(object().name() + ": " + what + " " + o.object().name() + " @" +
                            std::to_string(time().frame));
    }
};

struct PhysicsScene {
    Content content;  // declared first: the world's closing callbacks may still ask it
    World world;
    std::vector<std::string> logLines;

    explicit PhysicsScene(const std::string& sceneText, double fps = 60) : step(1.0 / fps) {
        world.setLogToStderr(false);
        world.setSceneSource(&content);
        installServices(world);
        content.addScene("S", sceneText, "S.json");
        std::vector<std::string> errors;
        loaded = world.loadSceneNow(0, errors);
        for (auto& e : errors) ADD_FAILURE() << e;
        gContacts.clear();
    }
    Physics& physics() { return *world.service<Physics>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(step);
    }
    Object& obj(std::string_view path) { return objectAt(world, path); }
    template <class T>
    T& get(std::string_view path) {
        return componentAt<T>(world, path);
    }
    // The name of what a ray hits, or "" for nothing.
    std::string hitName(Vec3 origin, Vec3 dir, float len, LayerMask mask = kDefaultRaycastLayers) {
        RayHit h;
        return physics().raycast(origin, dir, len, h, mask) ? h.object->name() : "";
    }

    double step;
    bool loaded = false;
};

// A scene file from its objects, each a JSON object text.
inline std::string sceneOf(std::initializer_list<std::string> objects) {
    std::string s = "{ \"objects\": [";
    bool first = true;
    for (auto& o : objects) {
        s += first ? "\n" : ",\n";
        s += o;
        first = false;
    }
    return s + "\n] }";
}

// { "name": NAME, "position": [x, y, z], ... more keys, "components": [ ... ] }
inline std::string object(const std::string& name, Vec3 at, const std::string& components, const std::string& more = "") {
    auto num = [](float v) {
        std::string s = std::to_string(v);
        return s;
    };
    return "{ \"name\": \"" + name + "\", \"position\": [" + num(at.x) + ", " + num(at.y) + ", " + num(at.z) + "]" +
           (more.empty() ? "" : ", " + more) + ", \"components\": [" + components + "] }";
}

inline std::string box(Vec3 size, bool trigger = false) {
    return "{ \"type\": \"BoxCollider\", \"isTrigger\": " + std::string(trigger ? "true" : "false") + ", \"size\": [" +
           std::to_string(size.x) + ", " + std::to_string(size.y) + ", " + std::to_string(size.z) + "] }";
}

inline constexpr const char* kRecorder = "{ \"type\": \"PtRecorder\" }";

}  // namespace ph::test
