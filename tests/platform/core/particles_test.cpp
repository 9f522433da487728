// Particle effects: every preset lets particles out while its object is active, stands
// still at time scale 0 and drains once switched off; bursts come once per start; the
// particles live in world space; scripts read the live count; a preset that does not
// exist is a content error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/content/content.h"
#include "platform/core/effects.h"
#include "platform/core/particles.h"
#include "platform/core/trace.h"
#include "platform/core/world.h"
#include "platform/headless/headless.h"
#include "tests/platform/core/code_scenes.h"
#include "tests/support/run_prankhouse.h"
#include "tests/support/temp_dir.h"
#include "tests/support/trace_events.h"

using namespace ph;
using ph::test::CaseWorld;

namespace {

// A world with one effect on the object "FX" at `at`.
struct EffectWorld : CaseWorld {
    Trace trace;
    Particles* fx = nullptr;
    explicit EffectWorld(std::string_view preset, Vec3 at = {}, Vec3 scale = {1, 1, 1}) {
        // The trace is attached before load(), so lines logged while the scene is built are caught
        // too. The log test below counts on that.
        world.setTrace(&trace);
        // The builder keeps its own std::string of the name, since a string_view would not keep
        // the caller's text alive. It runs when the scene loads, and only then is `fx` set.
        scenes.add("S", [this, p = std::string(preset), at, scale](World& w, Scene& s) {
            Object* o = w.createObject("FX", nullptr, &s);
            o->setPosition(at);
            o->setLocalScale(scale);
            fx = o->addComponent<Particles>();
            fx->preset = p;
        });
        // EXPECT and not ASSERT: a fatal assertion returns from the function, which gtest does not
        // allow in a constructor. A failed load is therefore recorded, and the test body still
        // runs.
        EXPECT_TRUE(load());
    }
    // Copies the particles, so a snapshot keeps its values while the effect steps on.
    std::vector<Particle> snapshot() const { return {fx->particles().begin(), fx->particles().end()}; }
};

// Exact comparison of count, order, position and age, with no tolerance; velocity is not looked
// at. Two empty lists count as the same, so a caller that needs particles has to check for them
// itself.
bool same(const std::vector<Particle>& a, const std::vector<Particle>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i].position == b[i].position) || a[i].age != b[i].age) return false;
    return true;
}

int framesOf(double seconds) { return int(std::ceil(seconds * 60)); }

TEST(Particles, EveryPresetPlaysWhileActiveFreezesAtScaleZeroAndDrainsWhenSwitchedOff) {
    // Runs over the preset table itself, so a preset added there is tested without a change here.
    // The capacity, rates and lifetimes below all come from the entry.
    for (const ParticlePreset& preset : particlePresets()) {
        SCOPED_TRACE(std::string(preset.name));
        EffectWorld w(preset.name);
        const int capacity = particleCapacity(preset);

        // Playing: the first particles in its first frame, then growing by the rate
        // until the first of them run out.
        w.frames(1);
        // A preset with a burst has to show all of it after one frame; one with only a rate has to
        // show at least one particle.
        EXPECT_GE(w.fx->live(), std::max(preset.burst, 1));
        if (preset.burst == 0) {
            const int first = w.fx->live();
            int last = first;
            // Frames in which even the shortest-lived particle cannot have run out, so the count
            // may only grow. With a lifeMin of 1 s this is 58, which with the frame already run
            // makes 59 of 60.
            const int young = framesOf(preset.lifeMin) - 2;
            for (int f = 0; f < young; ++f) {
                w.frames(1);
                EXPECT_GE(w.fx->live(), last) << "frame " << f;
                last = w.fx->live();
            }
            // Half of what the rate gives in that time is enough, which leaves room for rounding.
            // A rate of 40 with a lifeMin of 1 s lets out about 38 in the 58 frames, and more than
            // 20 are asked for.
            EXPECT_GT(last, first + preset.rate * preset.lifeMin * 0.5);
        }
        // For a while: never as many as the pool holds, so none is ever held back.
        for (int f = 0; f < framesOf(3 * preset.lifeMax); ++f) {
            w.frames(1);
            ASSERT_LT(w.fx->live(), capacity);
        }
        // Once births and deaths balance, the live count is the rate times the average lifetime. A
        // rate of 30 with lives of 1 to 3 s gives 60, and the check allows 60 * 0.2 + 2 = 14
        // either way. The fixed 2 keeps the margin usable when the mean is small.
        if (preset.rate > 0) {
            const double mean = preset.rate * (preset.lifeMin + preset.lifeMax) / 2;
            EXPECT_NEAR(w.fx->live(), mean, mean * 0.2 + 2) << "a lifetime's worth of the rate";
        }

        // Time scale 0: nothing born, nothing dies, nothing moves.
        w.fx->object().setActive(false);
        w.fx->object().setActive(true);  // a burst now due waits too
        // The scale drops to 0 after the restart but before any frame has run, and the snapshot
        // follows. A burst let out during the frozen frames would then show up as a different
        // count.
        w.world.setTimeScale(0);
        const std::vector<Particle> frozen = w.snapshot();
        w.frames(30);
        EXPECT_TRUE(same(w.snapshot(), frozen));
        w.world.setTimeScale(1);

        // Switched off: no more are born, and those alive run out.
        w.frames(5);
        w.fx->object().setActive(false);
        int last = w.fx->live();
        int f = 0;
        // Bounded by the longest life plus one frame: with a lifeMax of 2 s, at most 121 frames.
        // The loop leaves early once empty, and a count that rises on the way means something was
        // still being born.
        for (; f < framesOf(preset.lifeMax) + 1 && w.fx->live() > 0; ++f) {
            w.frames(1);
            EXPECT_LE(w.fx->live(), last);
            last = w.fx->live();
        }
        EXPECT_EQ(w.fx->live(), 0) << "drained within a lifetime";
        w.frames(30);
        EXPECT_EQ(w.fx->live(), 0);
    }
}

TEST(Particles, ABurstComesEachTimeItStartsPlaying) {
    EffectWorld w("Explosion");
    // presetInfo() is null for a name that is not in the table, as a later test shows, so this
    // dereference depends on "Explosion" being there.
    const ParticlePreset& p = *w.fx->presetInfo();
    w.frames(1);
    EXPECT_EQ(w.fx->live(), p.burst) << "the burst alone: the explosion has no rate";
    w.frames(framesOf(p.lifeMax) + 1);
    EXPECT_EQ(w.fx->live(), 0) << "spent while still active";
    // Off and on with no frame between still counts as a new start.
    w.fx->setEnabled(false);
    w.fx->setEnabled(true);
    w.frames(1);
    EXPECT_EQ(w.fx->live(), p.burst) << "enabled again: a second burst";
    w.fx->setEnabled(false);
    w.frames(framesOf(p.lifeMax) + 1);
    EXPECT_EQ(w.fx->live(), 0);
    w.frames(10);
    EXPECT_EQ(w.fx->live(), 0) << "a disabled effect lets out nothing";
    w.fx->Burst();
    w.frames(1);
    EXPECT_EQ(w.fx->live(), 0) << "nor does Burst on it";

    // Burst while playing: once more, in the next step; at time scale 0 it waits.
    w.fx->setEnabled(true);
    // Enabling is a start and brings a burst of its own. These frames let it run out, so the
    // counts that follow come from Burst alone.
    w.frames(framesOf(p.lifeMax) + 1);
    ASSERT_EQ(w.fx->live(), 0);
    w.world.setTimeScale(0);
    w.fx->Burst();
    w.fx->Burst();  // one burst, however often asked before it comes
    w.frames(3);
    EXPECT_EQ(w.fx->live(), 0);
    w.world.setTimeScale(1);
    w.frames(1);
    EXPECT_EQ(w.fx->live(), p.burst);
    w.frames(10);
    // Read from the effect after the ten frames instead of being taken as p.burst. The sum below
    // holds only if none of these runs out in the one frame that follows.
    const int first = w.fx->live();
    w.fx->Burst();
    w.frames(1);
    EXPECT_EQ(w.fx->live(), first + p.burst) << "a second burst while the first is alive: room for both";
}

TEST(Particles, TheyStartInTheObjectsBoxAndStayInTheWorldWhenItMoves) {
    // Hail over a square scaled to 60 m, 20 m up, centred on (5, 0, -3).
    EffectWorld w("Hail", {5, 0, -3}, {2, 2, 2});
    w.frames(10);
    // The loop below proves nothing over an empty or nearly empty list, so a good number of
    // particles is required first.
    ASSERT_GT(w.fx->live(), 100);
    for (const Particle& p : w.fx->particles()) {
        // Half of the 60 m side plus 0.5 m of slack, so x lies between -25.5 and 35.5. The z check
        // adds 3 because the centre is at -3.
        EXPECT_LE(std::fabs(p.position.x - 5), 30.5f);
        EXPECT_LE(std::fabs(p.position.z + 3), 30.5f);
        EXPECT_LE(p.position.y, 20.1f);
        // The lowest point for a fall of 29 m/s through all ten frames: 20 - 29 * 10 / 60 is about
        // 15.17 m.
        EXPECT_GE(p.position.y, 20 - 29 * 10 / 60.0f);
        EXPECT_LT(p.velocity.y, -26) << "falling, twice as fast when twice the size";
    }
    const std::vector<Particle> before = w.snapshot();
    // If the particles were held relative to their object, this move would shift each by 495 m in
    // x.
    w.fx->object().setPosition({500, 0, 0});
    w.world.setTimeScale(0);  // nothing but the move happens
    w.frames(1);
    EXPECT_TRUE(same(w.snapshot(), before)) << "those alive stay where they are";
}

TEST(Particles, TheSameSceneLetsOutTheSameParticles) {
    // Two worlds in one process: a random source shared between them would have moved on by the
    // time the second one runs, and the two would differ.
    EffectWorld a("Fire"), b("Fire");
    a.frames(40);
    b.frames(40);
    EXPECT_TRUE(same(a.snapshot(), b.snapshot()));
    EXPECT_GT(a.fx->live(), 0);
}

TEST(Particles, AnUnknownPresetPlaysNothingAndSaysSoOnce) {
    EffectWorld w("Smoke");
    // Twenty frames, so that a message repeated each frame would show up as more than one log
    // event.
    w.frames(20);
    EXPECT_EQ(w.fx->live(), 0);
    EXPECT_EQ(w.fx->presetInfo(), nullptr);
    const auto logs = test::traceEvents(w.trace, "log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].find("text")->asString(), "Particles: no preset \"Smoke\" on FX; it plays nothing");
    // A script naming a real one starts it.
    w.fx->preset = "Fire";
    // The test assigns the field directly, so it gives the notice itself, and only after the new
    // name is in place.
    w.fx->onFieldsWritten();
    w.frames(5);
    EXPECT_GT(w.fx->live(), 0);
}

TEST(Particles, ADestroyedEffectLeavesTheService) {
    EffectWorld w("Fire");
    w.frames(3);
    Effects* effects = w.world.service<Effects>();
    ASSERT_NE(effects, nullptr);
    // This particles() lists effects, not single particles: one entry here, however many particles
    // that effect has alive.
    EXPECT_EQ(effects->particles().size(), 1u);
    EXPECT_EQ(effects->liveParticles(), w.fx->live());
    // The object goes at the end of a frame, not at once. From then on `fx` points at a destroyed
    // component, so the checks below ask only the service.
    w.world.destroy(&w.fx->object());
    w.frames(2);
    EXPECT_EQ(effects->particles().size(), 0u);
    EXPECT_EQ(effects->liveParticles(), 0);
}

// --- scene files and scripts ------------------------------------------------------

TEST(Particles, ScriptsReadTheLiveCount) {
    // Declared before the World that is given its address, so it is destroyed after it.
    Content content;
    content.addScene("S", R"({ "objects": [ { "name": "Bath", "components": [ { "type": "Particles", "preset": "WhiteSmoke" } ] },
        { "name": "Gas", "active": false, "components": [ { "type": "Particles", "preset": "GreenSmoke" } ] } ] })");
    World world;
    world.setLogToStderr(false);
    world.setSceneSource(&content);
    HeadlessOptions o;
    o.scriptName = "smoke.json";
    // The 3.5 s after the swap have to outlast WhiteSmoke's longest life, or Bath would not read
    // 0. The scale stays at 0 when the script ends, so Gas keeps its particles for the check after
    // the run.
    o.scriptText = R"([
        {"expect": "Particles@Gas.live", "equals": 0},
        {"until": "Particles@Bath.live", "timeout": 1},
        {"set": "path:Bath.active", "value": false},
        {"set": "path:Gas.active", "value": true},
        {"seconds": 3.5},
        {"expect": "Particles@Bath.live", "equals": 0},
        {"until": "path:Gas.live", "timeout": 0.1},
        {"set": "time.scale", "value": 0},
        {"watch": "Particles@Gas.live"},
        {"frames": 10} ])";
    const HeadlessResult r = runHeadless(world, o);
    EXPECT_EQ(r.status, RunStatus::Ok) << r.message;
    EXPECT_GT(world.find("Gas")->getComponent<Particles>()->live(), 20);
}

// Puts the component on the fourth line of the text, on the object Bathroom/Fire. The expected
// messages name both, so moving a line break here changes them.
std::vector<std::string> checkEffect(const std::string& component) {
    Content content;
    content.addScene("S", "{ \"objects\": [\n{ \"name\": \"Bathroom\", \"children\": [\n  { \"name\": \"Fire\",\n"
                          "    \"components\": [ " + component + " ] } ] } ] }",
                     "scenes/S.json");
    std::vector<std::string> errors;
    content.check(0, errors);
    return errors;
}

TEST(Particles, APresetThatDoesNotExistIsAnErrorWithFileLineAndObject) {
    // The full list appears when no preset name is close enough to suggest, or when the field is
    // missing. It follows the preset table, so a new preset has to be added here as well.
    const std::string presets = "(presets: Fire, WhiteSmoke, GreenSmoke, Hail, Explosion, LaptopShock)";
    struct Case {
        std::string component;
        std::vector<std::string> errors;
    } cases[] = {
        {R"({ "type": "Particles", "preset": "Fire" })", {}},
        {R"({ "type": "Particles", "preset": "Fyre" })",
         {"scenes/S.json:4: Bathroom/Fire: Particles.preset: there is no preset \"Fyre\" (did you mean \"Fire\"?)"}},
        {R"({ "type": "Particles", "preset": "fire smoke" })",
         {"scenes/S.json:4: Bathroom/Fire: Particles.preset: there is no preset \"fire smoke\" " + presets}},
        {R"({ "type": "Particles" })",
         {"scenes/S.json:4: Bathroom/Fire: Particles.preset: is required: the effect to play " + presets}},
    };
    for (const Case& c : cases) EXPECT_EQ(checkEffect(c.component), c.errors) << c.component;
}

}  // namespace

namespace {

TEST(EffectsContent, PrankhouseCheckListsABadPresetAndABadPartTogetherAndARunStopsWithExit4) {
    test::TempDir dir{"ph_effects"};
    std::filesystem::create_directories(dir.path() / "scenes");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the program reads it.
    std::ofstream(dir.path() / "build.json") << R"({ "scenes": ["Bathroom"] })";
    std::ofstream(dir.path() / "scenes/Bathroom.json") << R"({ "objects": [
  { "name": "Steam", "components": [ { "type": "Particles", "preset": "WhiteSmok" } ] },
  { "name": "TeacherCry", "components": [ { "type": "Figure", "parts": [ { "part": "Glases", "visible": false } ] } ] } ] })";
    test::TempDir out{"ph_effects_out"};
    // Messages are looked up as substrings starting at the directory's own name, so a longer path
    // in front of it does not matter.
    const std::string scene = dir.path().filename().string() + "/scenes/Bathroom.json";

    const test::Outcome check = test::runPrankhouse({"check", "--content", dir.path().string()}, out.path());
    EXPECT_EQ(check.code, 1) << check.err;
    // Both content errors must be there, so the check may not stop at the first. The last element
    // is spelled std::string because the elements of a braced list in a range-for must share one
    // type.
    for (const std::string& line :
         {scene + ":2: Steam: Particles.preset: there is no preset \"WhiteSmok\" (did you mean \"WhiteSmoke\"?)",
          scene + ":3: TeacherCry: Figure.parts[0].part: the figure has no part \"Glases\" (did you mean \"Glasses\"?)",
          std::string("prankhouse check: 2 content error(s)")})
        EXPECT_NE(check.err.find(line), std::string::npos) << line << "\n" << check.err;

    // The same faulty content, now given to a run: the exit code is 4, where the check gave 1.
    const test::Outcome run = test::runPrankhouse({"--headless", "--content", dir.path().string(), "--memory-store"}, out.path());
    EXPECT_EQ(run.code, 4) << run.err;
}

}  // namespace
