#pragma once
// A world with every linked service (the UI and input), one scene written as scene-file
// text, a trace in memory and the fixed 1/60 s clock; and a probe component whose
// operations the UI bindings call, each call logged in order.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/content/content.h"
#include "platform/core/service.h"
#include "platform/core/trace.h"
#include "platform/core/world.h"
#include "platform/script/expr.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"

namespace ph::test {

inline std::vector<std::string>& probeCalls() {
    static std::vector<std::string> calls;
    return calls;
}

class UiProbe : public Component {
public:
    std::string label;
    void Hit() { probeCalls().push_back(label + ".Hit"); }
    void Take(int n) { probeCalls().push_back(label + ".Take(" + std::to_string(n) + ")"); }
    void Pair(int, int) {}
    void Named(std::string) {}
    void Boom() {
        probeCalls().push_back(label + ".Boom");
        throw std::runtime_error("boom");
    }
    void HideSelf() { object().setActive(false); }
    void jump() {}  // for clip events only
};

struct UiWorld {
    Content content;  // declared first: the world's closing callbacks may still ask it
    Trace trace;
    World world;
    Ui* ui = nullptr;
    Input* input = nullptr;
    std::vector<std::string> errors;

    explicit UiWorld(const std::string& scene, Screen screen = {1920, 1080}) {
        probeCalls().clear();
        world.setLogToStderr(false);
        world.setTrace(&trace);
        trace.setClock(&world.time());
        world.setScreen(screen);
        installServices(world);
        content.addScene("Test", scene);
        world.setSceneSource(&content);
        bool ok = world.loadSceneNow(0, errors);
        EXPECT_TRUE(ok) << (errors.empty() ? std::string("no errors") : errors.front());
        ui = world.service<Ui>();
        input = world.service<Input>();
    }
    Object& at(const std::string& path) {
        Object* o = findObjectByPath(world, path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    template <class T>
    T& get(const std::string& path) {
        T* c = at(path).getComponent<T>();
        if (!c) throw std::runtime_error(path + " lacks the component");
        return *c;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0 / 60);
    }
    // Runs `fn` at the Input point of the next frame, as a script step or the window would.
    void atInput(std::function<void()> fn) {
        world.setInputHandler([this, fn] {
            fn();
            world.setInputHandler(nullptr);
        });
        frames(1);
    }
    void touches(std::vector<Touch> list) {
        atInput([this, list] { input->setTouches(list); });
    }
};

}  // namespace ph::test
