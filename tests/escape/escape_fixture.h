#pragma once
// The escape fixture (tests/escape/GP.json, as scene "GP") with a bare "MM" to leave
// to, over the shipped content, played headless at 60 fps as a player would: script
// steps, then a look at the world.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/content.h"
#include "platform/content/json.h"
#include "tests/support/game_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_lookup.h"

namespace ph::test {

inline std::string escapeSceneText() { return readBytes(std::string(PH_TEST_DIR) + "/escape/GP.json"); }

// The fixture as a value, to change before it is played or checked.
inline JsonValue escapeScene() {
    JsonValue scene;
    JsonError error;
    EXPECT_TRUE(parseJson(escapeSceneText(), scene, error));
    return scene;
}

// The shipped content with "GP" (the fixture, or `text`) and "MM".
inline std::unique_ptr<Content> escapeContentOf(const std::string& text, const std::string& fileName) {
    std::vector<std::string> errors;
    auto c = Content::open(PH_CONTENT_DIR, errors);
    c->addScene("GP", text, fileName);
    c->addScene("MM", R"({ "objects": [ { "name": "Menu" } ] })", "MM.json");
    return c;
}

inline Content& escapeContent() {
    static std::unique_ptr<Content> content = escapeContentOf(escapeSceneText(), "tests/escape/GP.json");
    return *content;
}

// Both ad sources empty: a rewarded video is never ready.
inline constexpr const char* kNoAds = R"({ "ads.sdk.fill": 0, "ads.service.fill": 0 })";
// The advertising SDK's interstitial alone fills, at once: an interstitial asked for
// from the second frame on comes on the screen.
inline constexpr const char* kSdkInterstitial =
    R"({ "ads.sdk.fill": 0, "ads.service.fill": 0, "ads.sdk.interstitial.fill": 1, "ads.latency": 0 })";

// The fixture changed by `change` (its lines are lost: the scene is one line then).
struct EscapeVariant {
    std::unique_ptr<Content> content;
    explicit EscapeVariant(const std::function<void(JsonValue&)>& change) {
        if (!change) return;
        JsonValue scene = escapeScene();
        change(scene);
        content = escapeContentOf(scene.dump(), "GP.json");
    }
    Content& source() { return content ? *content : escapeContent(); }
};

// One run of the fixture. `steps` are the script's steps without the brackets.
struct EscapeRun : EscapeVariant, GameRun {
    explicit EscapeRun(const std::string& steps, std::vector<std::pair<std::string, int>> store = {},
                       const std::function<void(JsonValue&)>& change = {}, const std::string& settings = kNoAds)
        : EscapeVariant(change),
          GameRun({.script = "[" + steps + "]", .store = std::move(store), .scene = "GP", .source = &source(),
                   .settings = settings}) {}

    Object& at(std::string_view path) const { return objectAt(world, path); }
    template <class T>
    T& on(std::string_view path) const { return componentAt<T>(world, path); }
    bool shown(std::string_view path) const { return at(path).activeSelf(); }
    // Runs `frames` more frames after the script, as the runner does.
    void step(int frames) {
        for (int i = 0; i < frames; ++i) world.step(1.0 / 60);
    }

    std::vector<std::string> logLines() const {
        std::vector<std::string> out;
        for (auto& e : events("log")) out.push_back(e.find("text")->asString());
        return out;
    }
    // The states an animation controller entered, in order.
    std::vector<std::string> states(const std::string& path) const {
        std::vector<std::string> out;
        for (auto& e : events("state"))
            if (e.find("path")->asString() == path) out.push_back(e.find("state")->asString());
        return out;
    }
};

}  // namespace ph::test

namespace ph::test {

// The frame of the first event `name` with field `key` equal to `value` (-1: none).
inline int64_t frameOf(const GameRun& run, std::string_view name, std::string_view key, const JsonValue& value) {
    for (auto& e : run.events(name))
        if (const JsonValue* v = e.find(key); v && v->dump() == value.dump()) return int64_t(e.find("frame")->asNumber());
    return -1;
}

// The frames at which the time scale changed to `scale`, in order.
inline std::vector<int64_t> scaleFrames(const GameRun& run, double scale) {
    std::vector<int64_t> out;
    for (auto& e : run.events("timescale"))
        if (e.find("value")->asNumber() == scale) out.push_back(int64_t(e.find("frame")->asNumber()));
    return out;
}

// The frame of the first click on the button at `path` (-1: none).
inline int64_t clickFrame(const GameRun& run, std::string_view path) {
    return frameOf(run, "ui", "path", JsonValue::string(std::string(path)));
}

}  // namespace ph::test

namespace ph::test {

// The root object named `name` of a scene being changed.
inline JsonValue& rootOf(JsonValue& scene, const std::string& name) {
    for (JsonValue& o : scene.find("objects")->items())
        if (o.find("name")->asString() == name) return o;
    throw std::runtime_error("no root " + name);
}

}  // namespace ph::test
