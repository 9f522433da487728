#pragma once
// The chase fixture (tests/chase/GP.json, as scene "GP"), played headless at 60 fps
// over the shipped content. A test changes the scene before the load when it must, then
// steps frames, doing what a script step or a button would at a frame's input point.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chase/enemy_controller.h"
#include "escape/game_manager.h"
#include "platform/anim/anim_assets.h"
#include "platform/content/asset_check.h"
#include "escape/ui_manager.h"
#include "platform/content/content.h"
#include "platform/content/json.h"
#include "platform/physics/debug_rays.h"
#include "tests/support/game_run.h"
#include "tests/support/next_frame.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_lookup.h"

namespace ph::test {

inline std::string chaseSceneText() { return readBytes(std::string(PH_TEST_DIR) + "/chase/GP.json"); }

inline JsonValue chaseScene() {
    JsonValue scene;
    JsonError error;
    EXPECT_TRUE(parseJson(chaseSceneText(), scene, error));
    return scene;
}

inline std::unique_ptr<Content> chaseContentOf(const std::string& text, const std::string& fileName) {
    std::vector<std::string> errors;
    auto c = Content::open(PH_CONTENT_DIR, errors);
    c->addScene("GP", text, fileName);
    c->addScene("MM", R"({ "objects": [ { "name": "Menu" } ] })", "MM.json");
    const std::string dir = std::string(PH_TEST_DIR) + "/chase/";
    // The test's own controllers, read and checked as the shipped ones are at open.
    const AssetResolver resolve = [&c](std::string_view name, AssetKind, std::string&) { return c->findAsset(name); };
    for (const char* name : {"ChaserTest", "TeacherQuickRun"}) {
        c->addAsset(std::string("anim/") + name, kAnimationController, dir + name + ".controller.json");
        assetFileCheckFor(kAnimationController)(*c->findAsset(std::string("anim/") + name), resolve, errors);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
    return c;
}

// The object named `name` among `list`'s (a scene's "objects" or an object's "children").
inline JsonValue& named(JsonValue& list, const std::string& name) {
    for (JsonValue& o : list.items())
        if (o.find("name")->asString() == name) return o;
    throw std::runtime_error("no object " + name);
}
// The object at `path` of a scene being changed ("Teacher/Middle").
inline JsonValue& placed(JsonValue& scene, const std::string& path) {
    JsonValue* at = scene.find("objects");
    JsonValue* o = nullptr;
    for (size_t from = 0; from <= path.size();) {
        size_t to = path.find('/', from);
        if (to == std::string::npos) to = path.size();
        o = &named(*at, path.substr(from, to - from));
        at = o->find("children");
        from = to + 1;
    }
    return *o;
}
// The first component of `type` on a scene object being changed.
inline JsonValue& componentIn(JsonValue& object, const std::string& type) {
    for (JsonValue& c : object.find("components")->items())
        if (c.find("type")->asString() == type) return c;
    throw std::runtime_error("no " + type);
}
inline JsonValue vec3(float x, float y, float z) {
    JsonValue v = JsonValue::array();
    for (float f : {x, y, z}) v.push(JsonValue::number(f));
    return v;
}

// A scene being changed: an object moved, a field of the teacher set.
inline void moveTo(JsonValue& scene, const std::string& path, float x, float y, float z) {
    placed(scene, path).set("position", vec3(x, y, z));
}
inline void teacherValue(JsonValue& scene, const std::string& field, JsonValue v) {
    componentIn(placed(scene, "Teacher"), "EnemyController").set(field, std::move(v));
}

struct ChaseScene {
    std::unique_ptr<Content> content;
    explicit ChaseScene(const std::function<void(JsonValue&)>& change) {
        JsonValue scene = chaseScene();
        if (change) change(scene);
        content = chaseContentOf(scene.dump(), "GP.json");
    }
};

// One run: the scene loaded and its first frame played; then the test steps.
struct ChaseRun : ChaseScene, GameRun {
    explicit ChaseRun(const std::function<void(JsonValue&)>& change = {})
        : ChaseScene(change),
          GameRun({.script = R"([{"frames": 1}])", .scene = "GP", .source = content.get(),
                   .settings = R"({ "ads.sdk.fill": 0, "ads.service.fill": 0 })"}) {}

    Object& at(std::string_view path) const { return objectAt(world, path); }
    EnemyController& teacher() const { return componentAt<EnemyController>(world, "Teacher"); }
    NavAgent& agent() const { return componentAt<NavAgent>(world, "Teacher"); }
    AnimationController& animator() const { return componentAt<AnimationController>(world, "Teacher"); }
    Object& player() const { return at("Player"); }
    uint64_t frame() const { return world.time().frame; }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.step(1.0 / 60);
    }
    // Runs `fn` at the next frame's input point, then finishes that frame.
    void during(std::function<void()> fn) { duringNextFrame(world, std::move(fn)); }
    // Steps until `done` holds at a frame's end, at most `limit` frames; false if it never does.
    bool stepUntil(const std::function<bool()>& done, int limit = 3600) {
        for (int i = 0; i < limit; ++i) {
            step();
            if (done()) return true;
        }
        return false;
    }

    std::vector<std::string> logLines() const {
        std::vector<std::string> out;
        for (auto& e : events("log")) out.push_back(e.find("text")->asString());
        return out;
    }
    int count(const std::string& line) const {
        int n = 0;
        for (auto& l : logLines()) n += l == line;
        return n;
    }
    // The frame of the first trace event `name` (-1: none).
    int64_t firstFrame(std::string_view name) const {
        auto all = events(name);
        return all.empty() ? -1 : int64_t(all.front().find("frame")->asNumber());
    }
    // The states an animation controller entered, in order.
    std::vector<std::string> states(const std::string& path) const {
        std::vector<std::string> out;
        for (auto& e : events("state"))
            if (e.find("path")->asString() == path) out.push_back(e.find("state")->asString());
        return out;
    }
};

// Counts the red vision rays each frame while it lives, with the debug-ray view on.
struct RayCounter {
    DebugRays& view;
    explicit RayCounter(World& world) : view(world.service<Physics>()->debugRays()) { view.setEnabled(true); }
    ~RayCounter() { view.setEnabled(false); }
    // The red rays drawn in the frame just played.
    int red(const World& world) const {
        int n = 0;
        for (const DebugRay& r : view.rays()) n += r.frame == world.time().frame && r.colour == Colour{1, 0, 0, 1};
        return n;
    }
};

}  // namespace ph::test
