#pragma once
// A world as the game runs it, for benchmarks of whole frames: every service, the
// content's settings, a store in memory with `keys` written, and `scene` of `content`
// loaded; null when it did not load.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/content.h"
#include "platform/core/service.h"
#include "platform/core/world.h"
#include "platform/store/store.h"

namespace ph::bench {

inline std::unique_ptr<World> loadedWorld(Content& content, const char* scene,
                                          const std::vector<std::pair<const char*, int>>& keys = {}) {
    auto world = std::make_unique<World>();
    world->setLogToStderr(false);
    world->setSceneSource(&content);
    world->settings() = content.settings();
    world->setStore(std::make_unique<MemoryStore>());
    installServices(*world);
    for (auto& [k, v] : keys) world->setInt(k, v);
    std::vector<std::string> errors;
    const int index = content.sceneIndex(scene);
    if (index < 0 || !world->loadSceneNow(index, errors)) return nullptr;
    return world;
}

}  // namespace ph::bench
