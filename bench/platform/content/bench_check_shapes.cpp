// What `prankhouse check` (Content::checkAll) costs on content shaped to make it slow:
// each shape once kept the check busy for 5 to 40 s. Each round checks a fresh
// Content; `errors` counts what the check reported, and a round that does not report
// the fault the shape carries is skipped with an error.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/content.h"

using namespace ph;

namespace {

// --- the shapes ---------------------------------------------------------------------------

struct Shape {
    std::string scene;
    std::vector<std::pair<std::string, std::string>> prefabs;  // name, text
    std::string fault;  // a part of the error the check must report
};

// One object of 100,000 keys; `twice` repeats one at the end (one syntax error),
// otherwise each key is a field the component does not have (100,000 errors).
Shape manyKeys(bool twice) {
    Shape s;
    s.scene = R"({ "objects": [ { "name": "A", "components": [ { "type": "Collider",)" "\n";
    for (int i = 0; i < 100'000; ++i) s.scene += "\"k" + std::to_string(i) + "\": 0,\n";
    s.scene += twice ? "\"k7\": 1 } ] } ] }" : "\"isTrigger\": true } ] } ] }";
    s.fault = twice ? "duplicate key \"k7\"" : "Collider has no field \"k99999\"";
    return s;
}
Shape keysOneTwice() { return manyKeys(true); }
Shape keysUnknownFields() { return manyKeys(false); }

// Two sibling names of 40,000 letters and an override path one letter off both.
Shape longNames() {
    const std::string a(40'000, 'a'), b = std::string(39'999, 'a') + "b", near = std::string(39'999, 'a') + "c";
    Shape s;
    s.scene = R"({ "objects": [ { "prefab": "Door", "overrides": { ")" + near + R"(.active": false } } ] })";
    s.prefabs = {{"Door", R"({ "name": "Door", "children": [ { "name": ")" + a + R"(" }, { "name": ")" + b + R"(" } ] })"}};
    s.fault = "did you mean \"" + a + "\"?";
    return s;
}

// An override path of 800,000 slashes.
Shape slashes() {
    Shape s;
    s.scene = R"({ "objects": [ { "prefab": "Door", "overrides": { ")" + std::string(800'000, '/') + R"(.active": false } } ] })";
    s.prefabs = {{"Door", R"({ "name": "Door", "children": [ { "name": "Hinge" } ] })"}};
    s.fault = "(the prefab root holds Hinge)";
    return s;
}

// Prefabs ten wide and sixteen deep: Level0 holds ten Level1, ..., Level15 nothing;
// 10^16 objects, were they expanded.
Shape deepPrefabs() {
    Shape s;
    s.scene = R"({ "objects": [ { "prefab": "Level0" } ] })";
    for (int level = 0; level < 16; ++level) {
        std::string text = R"({ "name": "Level)" + std::to_string(level) + R"(", "children": [)";
        for (int i = 0; level < 15 && i < 10; ++i)
            text += std::string(i ? "," : "") + R"({ "prefab": "Level)" + std::to_string(level + 1) + R"(", "name": "C)" +
                    std::to_string(i) + "\" }\n";
        s.prefabs.emplace_back("Level" + std::to_string(level), text + "] }");
    }
    s.fault = "prefab \"Level0\" expands to more than 100000 objects";
    return s;
}

// --- the benchmark --------------------------------------------------------------------------

void BM_Check(benchmark::State& state, Shape (*make)()) {
    static std::map<Shape (*)(), Shape> made;  // a shape's text runs to megabytes: made once
    auto it = made.find(make);
    if (it == made.end()) it = made.emplace(make, make()).first;
    const Shape& shape = it->second;

    size_t errors = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto content = std::make_unique<Content>();
        content->addScene("Shape", shape.scene);
        for (auto& [name, text] : shape.prefabs) content->addPrefab(name, text);
        state.ResumeTiming();
        std::vector<std::string> found = content->checkAll();
        state.PauseTiming();
        errors = found.size();
        bool reported = false;
        for (auto& e : found) reported = reported || e.find(shape.fault) != std::string::npos;
        content.reset();
        found.clear();
        state.ResumeTiming();
        if (!reported) {
            state.SkipWithError(("the check did not report: " + shape.fault.substr(0, 80)).c_str());
            break;
        }
    }
    state.counters["errors"] = double(errors);
}
BENCHMARK_CAPTURE(BM_Check, ObjectOf100000KeysOneTwice, keysOneTwice)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Check, ObjectOf100000UnknownFields, keysUnknownFields)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Check, LongSiblingNamesNearMiss, longNames)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Check, OverridePathOf800000Slashes, slashes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Check, PrefabsTenWideSixteenDeep, deepPrefabs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
