// What the retained UI costs a frame: an unchanged 300-element canvas against 300
// counting components, in the same run (layout is kept between frames, so the canvas
// frame is the renderer walking the draw list); what a full layout of that canvas
// costs; and a hit test.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/content/content.h"
#include "platform/core/service.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"

using namespace ph;

namespace {

constexpr double kStep = 1.0 / 60;  // s, the headless frame
constexpr int kElements = 300;

// Counts its every-frame calls; nothing else.
class BuCounter : public Component {
public:
    int count = 0;
    void update() override { ++count; }
};
PH_COMPONENT(BuCounter, PH_FIELD(count));

// Stands in for the window's renderer: each frame it walks the draw list and reads
// what a draw needs (the rectangle, the colour and fill of each drawn image).
class DrawListWalker : public System {
public:
    explicit DrawListWalker(Ui& ui) : ui_(ui) {}
    void render(World&) override {
        float sum = 0;
        for (const Ui::DrawItem& item : ui_.drawList()) {
            if (!item.drawn()) continue;
            if (const Image* im = item.image()) sum += item.rect.width * im->fillAmount * im->colour.a;
        }
        benchmark::DoNotOptimize(sum);
    }

private:
    Ui& ui_;
};

// 300 elements: 30 panels of a button image, a label and eight icons each.
std::string canvasScene() {
    std::string s = R"({ "objects": [ { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [)";
    for (int p = 0; p < 30; ++p) {
        if (p) s += ",";
        s += R"({ "name": "Panel)" + std::to_string(p) + R"(", "components": [ { "type": "UIRect", "size": [300, 200], "offset": [)" +
             std::to_string(p * 10 - 150) + R"(, 0] }, { "type": "Image" } ], "children": [)";
        s += R"({ "name": "Caption", "components": [ { "type": "UIRect", "size": [280, 40] }, { "type": "Label", "text": "Panel" } ] })";
        for (int i = 0; i < 8; ++i)
            s += R"(, { "name": "Icon)" + std::to_string(i) + R"(", "components": [ { "type": "UIRect", "anchorMin": [0, 0],)"
                 R"( "anchorMax": [0, 0], "size": [30, 30], "offset": [)" + std::to_string(20 + i * 32) + R"(, 20] }, { "type": "Image" } ] })";
        s += "] }";
    }
    return s + "] } ] }";
}

std::string counterScene() {
    std::string s = R"({ "objects": [)";
    for (int i = 0; i < kElements; ++i)
        s += std::string(i ? "," : "") + R"({ "name": "C)" + std::to_string(i) + R"(", "components": [ { "type": "BuCounter" } ] })";
    return s + "] }";
}

struct BenchWorld {
    Content content;
    std::unique_ptr<DrawListWalker> walker_;  // before the world: it must outlive it
    World world;
    explicit BenchWorld(const std::string& scene, benchmark::State& state, bool walker) {
        world.setLogToStderr(false);
        installServices(world);
        content.addScene("Bench", scene);
        world.setSceneSource(&content);
        std::vector<std::string> errors;
        if (!world.loadSceneNow(0, errors)) state.SkipWithError(errors.empty() ? "no load" : errors.front().c_str());
        if (walker) {
            walker_ = std::make_unique<DrawListWalker>(*world.service<Ui>());
            world.addSystem(walker_.get());
        }
        for (int i = 0; i < 3; ++i) world.step(kStep);  // started; the one-off passes dropped
    }
};

}  // namespace

// The two frames one after the other in every round; the ratio is the goal.
void BM_UnchangedCanvasVsCounters(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    BenchWorld canvas(canvasScene(), state, true), counters(counterScene(), state, false);
    Ui& ui = *canvas.world.service<Ui>();
    if (ui.drawList().size() != size_t(kElements)) state.SkipWithError("the canvas does not hold 300 elements");
    uint64_t layouts = ui.layoutCount();
    double canvasNs = 0, counterNs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        canvas.world.step(kStep);
        benchmark::ClobberMemory();
        auto t1 = Clock::now();
        counters.world.step(kStep);
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        canvasNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count());
        counterNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t2 - t1).count());
    }
    if (ui.layoutCount() != layouts) state.SkipWithError("an unchanged canvas was laid out again");
    double n = double(state.iterations());
    state.counters["canvas_ns"] = canvasNs / n;
    state.counters["counters_ns"] = counterNs / n;
    state.counters["ratio"] = counterNs > 0 ? canvasNs / counterNs : 0;
}
BENCHMARK(BM_UnchangedCanvasVsCounters)->Unit(benchmark::kMicrosecond);

// A full layout of the 300 elements: what a change costs once.
void BM_LayOut300(benchmark::State& state) {
    BenchWorld canvas(canvasScene(), state, false);
    Ui& ui = *canvas.world.service<Ui>();
    for (auto _ : state) {
        ui.invalidate();
        benchmark::DoNotOptimize(ui.drawList().data());
    }
}
BENCHMARK(BM_LayOut300)->Unit(benchmark::kMicrosecond);

// One hit test over the 300 elements, at a spot where the topmost target is an icon.
void BM_HitTest300(benchmark::State& state) {
    BenchWorld canvas(canvasScene(), state, false);
    Ui& ui = *canvas.world.service<Ui>();
    Object* o = canvas.world.find("Canvas/Panel29/Icon3");
    if (!o) {
        state.SkipWithError("no icon");
        return;
    }
    Vec2 at = ui.screenRect(*o->getComponent<UIRect>()).centre();
    if (ui.hitTest(at) != o->getComponent<Image>()) state.SkipWithError("the icon is not on top");
    for (auto _ : state) benchmark::DoNotOptimize(ui.hitTest(at));
}
BENCHMARK(BM_HitTest300);
BENCHMARK_MAIN();
