#pragma once
// Scenes built in code, for tests that pin the engine down without scene files.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/world.h"
#include "tests/support/next_frame.h"

namespace ph::test {

class CodeScenes : public SceneSource {
public:
    using Builder = std::function<void(World&, Scene&)>;

    void add(std::string name, Builder b) { scenes_.emplace_back(std::move(name), std::move(b)); }

    int sceneCount() const override { return int(scenes_.size()); }
    std::string sceneName(int i) const override { return scenes_[size_t(i)].first; }
    int sceneIndex(std::string_view name) const override {
        for (size_t i = 0; i < scenes_.size(); ++i)
            if (scenes_[i].first == name) return int(i);
        return -1;
    }
    bool build(int i, World& w, Scene& s, std::vector<std::string>&) override {
        scenes_[size_t(i)].second(w, s);
        return true;
    }

private:
    std::vector<std::pair<std::string, Builder>> scenes_;
};

// A world of its own with scenes built in code, for one case of a table.
struct CaseWorld {
    CodeScenes scenes;  // declared first: the world's closing callbacks may still ask it
    World world;

    CaseWorld() {
        world.setLogToStderr(false);
        world.setSceneSource(&scenes);
    }
    bool load(int index = 0) {
        std::vector<std::string> errors;
        return world.loadSceneNow(index, errors);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0 / 60);
    }
};

// A world stepped on the fixed 1/60 s clock, with scenes built in code.
class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        world.setLogToStderr(false);
        world.setSceneSource(&scenes);
    }
    void load(const std::string& name) {
        std::vector<std::string> errors;
        ASSERT_TRUE(world.loadSceneNow(scenes.sceneIndex(name), errors));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0 / 60);
    }
    // Runs `fn` at the input point of the next frame, as a script step or a button would.
    void duringNextFrame(std::function<void()> fn) { test::duringNextFrame(world, std::move(fn)); }

    CodeScenes scenes;  // declared first: the world's closing callbacks may still ask it
    World world;
};

// The same world with every linked service made, as the runner and the window make it.
class ServiceWorldFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        installServices(world);
    }
};

}  // namespace ph::test
