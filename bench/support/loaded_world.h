#pragma once
// Worlds as the game runs them, for benchmarks of whole frames and loads. gameWorld:
// every service, the content's settings, a store in memory with `keys` written, on a
// screen of `screen` px (the world's default when left out), nothing loaded yet.
// loadedWorld: the same with `scene` of `content` loaded; null when it did not load.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/content.h"
#include "platform/core/screen.h"
#include "platform/core/service.h"
#include "platform/core/world.h"
#include "platform/store/store.h"

namespace ph::bench {

inline std::unique_ptr<World> gameWorld(Content& content, const std::vector<std::pair<const char*, int>>& keys = {},
                                        std::optional<Screen> screen = std::nullopt) {
    auto world = std::make_unique<World>();
    world->setLogToStderr(false);
    if (screen) world->setScreen(*screen);
    world->setSceneSource(&content);
    world->settings() = content.settings();
    world->setStore(std::make_unique<MemoryStore>());
    installServices(*world);
    for (auto& [k, v] : keys) world->setInt(k, v);
    return world;
}

inline std::unique_ptr<World> loadedWorld(Content& content, const char* scene,
                                          const std::vector<std::pair<const char*, int>>& keys = {},
                                          std::optional<Screen> screen = std::nullopt) {
    auto world = gameWorld(content, keys, screen);
    std::vector<std::string> errors;
    const int index = content.sceneIndex(scene);
    if (index < 0 || !world->loadSceneNow(index, errors)) return nullptr;
    return world;
}

// The whole of a file; empty when it cannot be read.
inline std::string fileText(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

// The shipped content with a test fixture (`fixture`, relative to the source tree, e.g.
// "tests/escape/GP.json") added as scene `scene`.
inline std::unique_ptr<Content> contentWithFixture(const char* scene, const std::string& fixture) {
    std::vector<std::string> errors;
    auto c = Content::open(PH_CONTENT_DIR, errors);
    c->addScene(scene, fileText(std::string(PH_CONTENT_DIR "/../") + fixture), fixture);
    return c;
}

}  // namespace ph::bench
