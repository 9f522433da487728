// What loading a big scene file costs: parse, check, build and wake through Content
// and World::loadSceneNow, and the unload that a switch to another scene does; and the
// shipped "GamePlay" (every prank level under it) against the generated scene, by object.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/loaded_world.h"
#include "platform/content/content.h"
#include "platform/content/json.h"
#include "platform/core/world.h"

using namespace ph;

namespace {

// --- components the generated scene uses ---------------------------------------------

class BlItem : public Component {
public:
    float speed = 1;        // m/s
    int count = 0;
    std::string label;
    ObjectRef target;       // set by path in the scene
    static inline int64_t woken = 0;
    void wake() override { ++woken; }
};
PH_COMPONENT(BlItem, PH_FIELD(speed), PH_FIELD(count), PH_FIELD(label), PH_FIELD(target));

class BlPart : public Component {
public:
    float weight = 0;  // kg
    bool solid = true;
    static inline int64_t woken = 0;
    void wake() override { ++woken; }
};
PH_COMPONENT(BlPart, PH_FIELD(weight), PH_FIELD(solid));

// --- the generated scene ---------------------------------------------------------------

constexpr int kObjects = 2000;

// Roots carry an item whose target is one of their own children, by path; every
// other root has two children, the rest one, so 800 roots make 2,000 objects.
struct GeneratedScene {
    std::string text;
    int objects = 0;
    int items = 0;
    int parts = 0;
};

GeneratedScene generateScene(int wantedObjects) {
    GeneratedScene g;
    std::string& s = g.text;
    s.reserve(size_t(wantedObjects) * 200);
    s += "{\n  \"objects\": [\n";
    bool firstRoot = true;
    for (int r = 0; g.objects < wantedObjects; ++r) {
        int children = (r % 2 == 0) ? 1 : 2;
        if (g.objects + 1 + children > wantedObjects) children = wantedObjects - g.objects - 1;
        std::string name = "Item" + std::to_string(r);
        if (!firstRoot) s += ",\n";
        firstRoot = false;
        s += "    { \"name\": \"" + name + "\", \"tag\": \"Untagged\", \"position\": [" + std::to_string(r % 40) +
             ", 0, " + std::to_string(r / 40) + "],\n";
        s += "      \"components\": [ { \"type\": \"BlItem\", \"speed\": " + std::to_string(1 + r % 7) +
             ".5, \"count\": " + std::to_string(r % 13) + ", \"label\": \"item " + std::to_string(r) +
             "\", \"target\": \"" + name + "/Body\" } ]";
        ++g.objects;
        ++g.items;
        if (children > 0) {
            s += ",\n      \"children\": [\n";
            const char* childNames[] = {"Body", "Handle"};
            for (int c = 0; c < children; ++c) {
                if (c) s += ",\n";
                s += "        { \"name\": \"" + std::string(childNames[c]) + "\", \"position\": [0, " +
                     std::to_string(c + 1) + ", 0], \"components\": [ { \"type\": \"BlPart\", \"weight\": " +
                     std::to_string(c + 2) + ".25, \"solid\": " + (c == 0 ? "true" : "false") + " } ] }";
                ++g.objects;
                ++g.parts;
            }
            s += "\n      ]";
        }
        s += " }";
    }
    s += "\n  ]\n}\n";
    return g;
}

const GeneratedScene& scene2000() {
    static const GeneratedScene g = generateScene(kObjects);
    return g;
}

const char* const kEmptyScene = "{ \"objects\": [] }\n";

std::unique_ptr<Content> makeContent(const GeneratedScene& g) {
    auto c = std::make_unique<Content>();
    c->addScene("Big", g.text, "bench/Big.json");
    c->addScene("Empty", kEmptyScene, "bench/Empty.json");
    return c;
}

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

std::string firstError(const std::vector<std::string>& errors) {
    return errors.empty() ? std::string("no error reported") : errors.front();
}

// A load's first parts timed apart: the scene's text parsed alone, then the scene
// parsed and checked as a load does it.
struct Split {
    double parseMs = 0;
    double checkMs = 0;  // parse included
};

Split splitOf(const std::string& text, Content& content, int index) {
    Split split;
    auto t0 = Clock::now();
    JsonValue doc;
    JsonError error;
    parseJson(text, doc, error);
    split.parseMs = msSince(t0);
    benchmark::DoNotOptimize(doc);
    std::vector<std::string> errors;
    t0 = Clock::now();
    content.check(index, errors);
    split.checkMs = msSince(t0);
    return split;
}

// --- the benchmarks ----------------------------------------------------------------------

// The JSON parse alone: the part of a load that reads text.
void BM_SceneParse2000(benchmark::State& state) {
    const auto& g = scene2000();
    for (auto _ : state) {
        JsonValue doc;
        JsonError error;
        if (!parseJson(g.text, doc, error)) {
            state.SkipWithError(("the generated scene does not parse: " + error.message).c_str());
            break;
        }
        benchmark::DoNotOptimize(doc);
    }
    state.counters["bytes"] = double(g.text.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g.text.size()));
}
BENCHMARK(BM_SceneParse2000)->Unit(benchmark::kMillisecond);

// Parse and check, building nothing. Each round reads the text into a fresh Content,
// so nothing read before can be reused.
void BM_SceneCheck2000(benchmark::State& state) {
    const auto& g = scene2000();
    for (auto _ : state) {
        state.PauseTiming();
        auto content = makeContent(g);
        state.ResumeTiming();
        std::vector<std::string> errors;
        if (!content->check(0, errors)) {
            state.SkipWithError(("the generated scene does not check: " + firstError(errors)).c_str());
            break;
        }
        state.PauseTiming();
        content.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneCheck2000)->Unit(benchmark::kMillisecond);

// The whole load: parse, check, build and wake, then the unload that switching to an
// empty scene does. The reported time is the load; the counters split it up.
void BM_SceneLoad2000(benchmark::State& state) {
    const auto& g = scene2000();
    double loadMs = 0, unloadMs = 0, parseMs = 0, checkMs = 0;
    int64_t rounds = 0;
    for (auto _ : state) {
        auto content = makeContent(g);
        auto world = std::make_unique<World>();
        world->setLogToStderr(false);
        world->setSceneSource(content.get());
        BlItem::woken = BlPart::woken = 0;
        std::vector<std::string> errors;

        auto t0 = Clock::now();
        bool ok = world->loadSceneNow(0, errors);
        double load = msSince(t0);
        if (!ok) {
            state.SkipWithError(("the generated scene does not load: " + firstError(errors)).c_str());
            break;
        }
        if (world->objectCount() != size_t(g.objects) || BlItem::woken != g.items || BlPart::woken != g.parts) {
            state.SkipWithError("the loaded scene is not the generated one");
            break;
        }
        auto* first = world->activeScene()->roots().front()->getComponent<BlItem>();
        if (!first || !first->target || first->target->name() != "Body") {
            state.SkipWithError("a reference by path did not resolve");
            break;
        }

        t0 = Clock::now();
        ok = world->loadSceneNow(1, errors);
        double unload = msSince(t0);
        if (!ok || world->objectCount() != 0) {
            state.SkipWithError("the switch to the empty scene failed");
            break;
        }

        // The parse and the check of the same text, timed apart for the split.
        auto fresh = makeContent(g);
        const Split split = splitOf(g.text, *fresh, 0);

        state.SetIterationTime(load / 1000.0);
        loadMs += load;
        unloadMs += unload;
        parseMs += split.parseMs;
        checkMs += split.checkMs;
        ++rounds;
    }
    if (rounds == 0) return;
    double n = double(rounds);
    state.counters["load_ms"] = loadMs / n;
    state.counters["unload_ms"] = unloadMs / n;
    state.counters["parse_ms"] = parseMs / n;
    state.counters["check_ms"] = checkMs / n;  // parse included
    state.counters["parse_share"] = parseMs / loadMs;
    state.counters["build_wake_ms"] = (loadMs - checkMs) / n;
    state.counters["objects"] = double(g.objects);
}
BENCHMARK(BM_SceneLoad2000)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- the shipped level scene against the generated one ----------------------------------

Content& shippedContent() {
    static std::unique_ptr<Content> c = [] {
        std::vector<std::string> errors;
        return Content::open(PH_CONTENT_DIR, errors);
    }();
    return *c;
}

// "GamePlay" as Play on level 1 loads it: the house, the player, the canvas and every
// level root (inactive but the chosen one's, built all the same), parsed, checked,
// built and woken by loadSceneNow, against the generated scene's load in the same round.
// Both worlds are made fresh each round, outside the timing; the objects built are
// what World::objectCount counts, so the time per object compares like with like.
void BM_GamePlayLoadVsGenerated(benchmark::State& state) {
    Content& shipped = shippedContent();
    const int gamePlay = shipped.sceneIndex("GamePlay");
    if (gamePlay < 0) return state.SkipWithError("no scene \"GamePlay\" in the build list");
    const std::string gamePlayText = ph::bench::fileText(PH_CONTENT_DIR "/scenes/GamePlay.json");
    const auto& g = scene2000();
    double gameMs = 0, refMs = 0, parseMs = 0, checkMs = 0;
    size_t gameObjects = 0, gameComponents = 0, levelRoots = 0;
    int64_t rounds = 0;
    for (auto _ : state) {
        auto refContent = makeContent(g);
        auto ref = std::make_unique<World>();
        ref->setLogToStderr(false);
        ref->setSceneSource(refContent.get());
        auto game = ph::bench::gameWorld(shipped, {{"Level", 1}});
        std::vector<std::string> errors;

        auto t0 = Clock::now();
        const bool refOk = ref->loadSceneNow(0, errors);
        const double refLoad = msSince(t0);
        t0 = Clock::now();
        const bool gameOk = game->loadSceneNow(gamePlay, errors);
        const double gameLoad = msSince(t0);
        if (!refOk || !gameOk) {
            state.SkipWithError(("a scene did not load: " + firstError(errors)).c_str());
            break;
        }

        const Split split = splitOf(gamePlayText, shipped, gamePlay);

        gameObjects = game->objectCount();
        gameComponents = 0;
        game->forEachObject([&](Object& o) { gameComponents += size_t(o.componentCount()); });
        levelRoots = 0;
        for (const auto& root : game->activeScene()->roots())
            if (root->name() == "Levels") levelRoots = size_t(root->childCount());
        state.SetIterationTime(gameLoad / 1000.0);
        gameMs += gameLoad;
        refMs += refLoad;
        parseMs += split.parseMs;
        checkMs += split.checkMs;
        ++rounds;
    }
    if (rounds == 0) return;
    const double n = double(rounds);
    const double gamePerObject = gameMs * 1000 / n / double(gameObjects);
    const double refPerObject = refMs * 1000 / n / double(g.objects);
    state.counters["gameplay_ms"] = gameMs / n;
    state.counters["gameplay_objects"] = double(gameObjects);
    state.counters["gameplay_components"] = double(gameComponents);  // the generated scene: one an object
    state.counters["level_roots"] = double(levelRoots);
    state.counters["gameplay_us_per_object"] = gamePerObject;
    state.counters["generated_ms"] = refMs / n;
    state.counters["generated_us_per_object"] = refPerObject;
    state.counters["ratio"] = gamePerObject / refPerObject;
    state.counters["parse_ms"] = parseMs / n;
    state.counters["check_ms"] = checkMs / n;  // parse included
    state.counters["build_wake_ms"] = (gameMs - checkMs) / n;
}
BENCHMARK(BM_GamePlayLoadVsGenerated)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
