#pragma once
// The shipped content played headless in this process, as `prankhouse --headless` plays
// it: every service, the content's settings, a store (in memory unless given), a trace
// kept in memory. The world stays alive after the run, so a test can look at it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/content.h"
#include "platform/core/screen.h"
#include "platform/core/service.h"
#include "platform/core/trace.h"
#include "platform/core/world.h"
#include "platform/headless/headless.h"
#include "platform/store/store.h"
#include "tests/support/lines.h"
#include "tests/support/temp_dir.h"
#include "tests/support/trace_events.h"

namespace ph::test {

// The shipped content, opened once for the test process.
inline Content& shippedContent() {
    static std::unique_ptr<Content> content = [] {
        std::vector<std::string> errors;
        auto c = Content::open(PH_CONTENT_DIR, errors);
        EXPECT_TRUE(errors.empty()) << joinedLines(errors);
        return c;
    }();
    return *content;
}

// The shipped content (its assets, its scenes) with one more scene of the test's own,
// opened once per scene name for the test process.
inline Content& shippedContentWith(const std::string& name, const char* sceneText) {
    static std::map<std::string, std::unique_ptr<Content>> contents;
    auto& c = contents[name];
    if (!c) {
        std::vector<std::string> errors;
        c = Content::open(PH_CONTENT_DIR, errors);
        c->addScene(name, sceneText);
    }
    return *c;
}

inline std::string scriptFile(const std::string& name) {
    return readBytes(std::string(PH_TEST_DIR) + "/scripts/" + name);
}

// What a run plays: the script's text (empty: none), the first scene (empty: the build
// list's first), keys written before it loads, the store (in memory when null), another
// content, settings over the content's (a settings.json text), the frame rate, the screen.
struct Play {
    std::string script;
    std::vector<std::pair<std::string, int>> store = {};
    std::string scene = {};
    std::unique_ptr<Store> saved = nullptr;
    SceneSource* source = nullptr;
    std::string settings = {};
    double fps = 60;  // the fixed step is 1/fps s
    Screen screen = {};  // the screen the UI sees (--screen)
};

struct GameRun {
    Trace trace;
    World world;
    HeadlessResult result;

    explicit GameRun(Play play) {
        world.setLogToStderr(false);
        world.setTrace(&trace);
        world.setSceneSource(play.source ? play.source : &shippedContent());
        world.settings() = shippedContent().settings();
        if (!play.settings.empty()) {
            std::vector<std::string> errors;
            EXPECT_TRUE(world.settings().apply(play.settings, "test-settings.json", errors)) << joinedLines(errors);
        }
        world.setStore(play.saved ? std::move(play.saved) : std::make_unique<MemoryStore>());
        HeadlessOptions o;
        o.scene = play.scene;
        o.fps = play.fps;
        o.scriptText = play.script;
        o.scriptName = play.script.empty() ? "" : "script.json";
        o.store = std::move(play.store);
        o.screen = play.screen;
        result = runHeadless(world, o);
    }
    bool ok() const { return result.status == RunStatus::Ok; }
    std::string why() const { return result.message + "\n" + lastLines(); }
    std::vector<JsonValue> events(std::string_view name = {}) const { return traceEvents(trace, name); }
    // The last lines of the trace, for a failure's message.
    std::string lastLines(size_t n = 12) const {
        const std::string& all = trace.lines();
        size_t at = all.size();
        for (size_t k = 0; k <= n && at > 0; ++k) at = all.rfind('\n', at - 1);
        return all.substr(at == std::string::npos ? 0 : at);
    }
};

}  // namespace ph::test
