#pragma once
// A scene built in code by one function, for benchmarks that need no scene files.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/world.h"

namespace ph::bench {

class BuiltScene : public SceneSource {
public:
    explicit BuiltScene(std::function<void(World&, Scene&)> build) : build_(std::move(build)) {}
    int sceneCount() const override { return 1; }
    std::string sceneName(int) const override { return "Bench"; }
    int sceneIndex(std::string_view name) const override { return name == "Bench" ? 0 : -1; }
    bool build(int, World& w, Scene& s, std::vector<std::string>&) override {
        build_(w, s);
        return true;
    }

private:
    std::function<void(World&, Scene&)> build_;
};

}  // namespace ph::bench
