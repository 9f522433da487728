// What the teachers' components cost a frame: a cut-scene of three teachers walking
// looping paths through ten tagged volumes each (camera and door volumes, to which
// they react), their figures posed, against the same scene with plain clip players and
// no teacher components. Both worlds step in every round, so the ratio compares like
// with like; the teachers' frames are counted for heap allocations.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/allocations.h"
#include "bench/support/loaded_world.h"
#include "platform/anim/clip_player.h"
#include "platform/content/content.h"
#include "platform/core/world.h"

using namespace ph;

namespace {

constexpr double kStep = 1.0 / 60;  // s, the headless frame
constexpr int kTeachers = 3;
constexpr int kVolumes = 10;  // per teacher, round her 20 m square

// The scene: teacher k walks a square at x = 30 k; her volumes sit on its sides, tagged
// in turn "facecamon", "sidecamon", "dooranim". With `reacting`, each carries the
// playing teacher's component, which switches her cameras and opens the door.
std::string scene(bool reacting) {
    static const char* const kTags[] = {"facecamon", "sidecamon", "dooranim"};
    std::string s = R"({ "objects": [
      { "name": "Player", "tag": "Player", "position": [0, 0, -50] }, { "name": "Controls" },
      { "name": "Spot", "tag": "caught" },
      { "name": "Caught", "active": false, "components": [ { "type": "LevelFailTeacher" } ] },
      { "name": "Door", "tag": "door",
        "components": [ { "type": "AnimationController", "enabled": false, "controller": "anim/showcase/Idle" } ] })";
    for (int k = 0; k < kTeachers; ++k) {
        const std::string t = "T" + std::to_string(k), x0 = std::to_string(30 * k), x1 = std::to_string(30 * k + 5);
        s += R"(, { "name": ")" + t + R"(", "children": [ { "name": "Front", "active": false }, { "name": "Side" },
          { "name": "Teacher", "position": [)" + x0 + R"(, 0, 0], "components": [
            { "type": "ClipPlayer", "clips": [ { "name": "Walking", "clip": "anim/TeacherWalk",
                "path": { "points": [[)" + x0 + ", 0, 5], [" + x1 + ", 0, 5], [" + x1 + ", 0, 0], [" + x0 +
             R"(, 0, 0]], "speed": 4, "loop": true } } ] },
            { "type": "RigidBody", "isKinematic": true },
            { "type": "BoxCollider", "size": [0.6, 1.7, 0.4], "center": [0, 0.85, 0] },
            { "type": "Figure" })";
        if (reacting)
            s += R"(, { "type": "TeacherController3", "FaceFrontCam": ")" + t + R"(/Front", "SideCam": ")" + t +
                 R"(/Side", "Player": "Player", "PlayerControls": "Controls", "LevelFailTeacher": "Caught" })";
        s += " ] }";
        for (int v = 0; v < kVolumes; ++v) {
            // Round the square's four sides, 2 m apart.
            const float along = float(v) * 2, side = along < 5 ? 0 : along < 10 ? 1 : along < 15 ? 2 : 3;
            const float u = along - side * 5;
            const float x = float(30 * k) + (side == 0 ? 0 : side == 1 ? u : side == 2 ? 5 : 5 - u);
            const float z = side == 0 ? u : side == 1 ? 5 : side == 2 ? 5 - u : 0;
            s += R"(, { "name": "V)" + std::to_string(v) + R"(", "tag": ")" + kTags[v % 3] + R"(", "position": [)" +
                 std::to_string(x) + ", 1, " + std::to_string(z) +
                 R"(], "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1] } ] })";
        }
        s += " ] }";
    }
    return s + " ] }";
}

Content& content() {
    static std::unique_ptr<Content> c = [] {
        std::vector<std::string> errors;
        auto c = Content::open(PH_CONTENT_DIR, errors);
        c->addScene("Teachers", scene(true), "teachers.json");
        c->addScene("Plain", scene(false), "plain.json");
        return c;
    }();
    return *c;
}

// A world with every service, `name` loaded and warmed for 2 s; null when it did not load.
std::unique_ptr<World> started(const char* name, benchmark::State& state) {
    auto world = bench::gameWorld(content());
    std::vector<std::string> errors;
    if (!world->loadSceneNow(content().sceneIndex(name), errors)) {
        state.SkipWithError((std::string(name) + ": " + (errors.empty() ? "did not load" : errors[0])).c_str());
        return nullptr;
    }
    // Without a teacher component nothing plays her walk: the benchmark does, once, as
    // her start would, so both scenes walk the same paths.
    world->forEachObject([](Object& o) {
        if (auto* clips = o.getComponent<ClipPlayer>()) clips->Play("Walking");
        return false;
    });
    for (int i = 0; i < 120; ++i) world->step(kStep);
    return world;
}

}  // namespace

void BM_CutSceneVsPlainClips(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    auto plain = started("Plain", state);
    auto teachers = started("Teachers", state);
    if (!teachers || !plain) return;
    double teacherNs = 0, plainNs = 0;
    size_t allocations = 0, plainAllocations = 0;
    bool teachersFirst = true;  // alternated, so neither world gains from going second
    const auto timed = [](World& w, double& ns, size_t& allocs) {
        const size_t before = ph::bench::gAllocations;
        const auto t0 = Clock::now();
        w.step(kStep);
        ns += double(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count());
        allocs += ph::bench::gAllocations - before;
    };
    for (auto _ : state) {
        if (teachersFirst) timed(*teachers, teacherNs, allocations);
        timed(*plain, plainNs, plainAllocations);
        if (!teachersFirst) timed(*teachers, teacherNs, allocations);
        teachersFirst = !teachersFirst;
    }
    const double n = double(state.iterations());
    state.counters["teachers_us"] = teacherNs / n / 1000;
    state.counters["plain_us"] = plainNs / n / 1000;
    state.counters["ratio"] = plainNs > 0 ? teacherNs / plainNs : 0;
    state.counters["allocs_per_frame"] = double(allocations) / n;
    state.counters["plain_allocs_per_frame"] = double(plainAllocations) / n;
}
BENCHMARK(BM_CutSceneVsPlainClips)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
