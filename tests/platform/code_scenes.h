#pragma once
// Scenes built in code, for tests that pin the engine down without scene files.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/world.h"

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

// Adds a component of class T to an object while a scene is being built.
template <class T>
T* add(Object* o) {
    return o->addComponent<T>();
}

}  // namespace ph::test
