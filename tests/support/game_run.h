#pragma once
// The shipped content played headless in this process, as `prankhouse --headless` plays
// it: every service, the content's settings, a store (in memory unless given), a trace
// kept in memory. The world stays alive after the run, so a test can look at it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/content.h"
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

inline std::string scriptFile(const std::string& name) {
    return readBytes(std::string(PH_TEST_DIR) + "/scripts/" + name);
}

struct GameRun {
    Trace trace;
    World world;
    HeadlessResult result;

    // `script` is the script's text (empty: none); `scene` the first scene (empty: the
    // build list's first); `store` written before the first scene loads.
    GameRun(const std::string& script, std::vector<std::pair<std::string, int>> store = {},
            std::unique_ptr<Store> saved = nullptr, const std::string& scene = {}, SceneSource* source = nullptr) {
        world.setLogToStderr(false);
        world.setTrace(&trace);
        world.setSceneSource(source ? source : &shippedContent());
        world.settings() = shippedContent().settings();
        world.setStore(saved ? std::move(saved) : std::make_unique<MemoryStore>());
        HeadlessOptions o;
        o.scene = scene;
        o.scriptText = script;
        o.scriptName = script.empty() ? "" : "script.json";
        o.store = std::move(store);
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
