// The headless runner driven in-process: scripts against tiny scenes given as text,
// the trace read back from memory. Everything runs on the fixed step.
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/content/content.h"
#include "platform/script/expr.h"
#include "platform/core/reflection.h"
#include "platform/script/script.h"
#include "platform/core/trace.h"
#include "platform/core/world.h"
#include "tests/support/expr_cases.h"
#include "tests/support/trace_events.h"

namespace {

using namespace ph;

// A global, because the engine builds the components from scene text and a test has no way to hand
// them a sink. Each Harness constructor empties it, so making a second Harness in a test drops
// what the first one recorded.
std::vector<std::string> gEvents;  // "what@frame", in the order they happened

// Element type of the probe's `routes`. A list of records lets expressions go two levels down,
// index first and then field, as in ScTestProbe.routes.0.speed.
struct ScTestRoute {
    float speed = 0;  // m/s
    std::string name;
};

// Records what the engine and the script do to it.
class ScTestProbe : public Component {
public:
    // --- scene-set ---------------------------------------------------------
    float speed = 1.5f;
    // The default doubles as a mark of which scene is loaded: First leaves "probe" while Second
    // sets "second", so reading the label tells whether a switch took place.
    std::string label = "probe";
    int readyAt = 0;  // the frame whose update sets `ready`; 0: never
    int quitAt = 0;   // the frame whose update asks to quit; 0: never
    ObjectRef lamp;
    Ref<ScTestProbe> peer;
    // Three items, so index 2 is the last valid one. Reading index 9 gives null, while setting
    // index 5 is a script error.
    std::vector<int> list{10, 20, 30};
    std::vector<ScTestRoute> routes;
    // One value for the whole process, so it outlives any world. The Harness constructor puts it
    // back to 0, without which a Reset or a set in one test would show up in the next.
    static int shared;

    // --- state the script reads --------------------------------------------
    int count = 0;        // every-frame calls
    // Latches: update() turns it on and nothing turns it off, so an `until` that looks a frame
    // later still sees it.
    bool ready = false;
    int phase = 0;        // 0, then 1 from frame 3, 2 from frame 6
    // Starts at -1 so that a wake that never ran can be told from one that found no "Level", since
    // the store reads 0 for a key nobody wrote.
    int levelAtWake = -1; // the store's "Level" when it woke
    // 0 can stand for "never marked" because the first Input point belongs to frame 1. Tests use
    // that to prove that steps after a failure did not run.
    int markedAt = 0;     // the frame of the last Mark
    int total = 0;
    float lastFloat = 0;
    bool lastBool = false;
    std::string lastString;
    ObjectRef lastObject;
    Ref<ScTestProbe> lastProbe;

    // Reads the store while the scene is being loaded, so the value it keeps shows whether a store
    // write came before the load or after it.
    void wake() override {
        levelAtWake = world().getInt("Level");
        note("wake");
    }
    // Leaves two traces that the expression test reads back: the frame rate request makes time.fps
    // 60, and the call to Later, 100 s away, stays pending so that engine.delayed is 1.
    void start() override {
        note("start");
        world().setTargetFrameRate(60);
        invoke("Later", 100);
    }
    // Works from the world's frame number, not from the probe's own age. A probe that arrives with
    // a later scene therefore starts with the phase of the current frame, while its `count` starts
    // at 0.
    void update() override {
        int f = frame();
        // Noted for the first frame alone, which keeps gEvents short enough to compare as a whole
        // list.
        if (f == 1) note("update");
        // For a probe loaded before frame 1 this ends frame f at f. The script's Input point comes
        // earlier in the frame, so a step in frame 3 reads 2.
        ++count;
        if (readyAt && f >= readyAt) ready = true;
        // Tested from the highest bound down, so that frame 6 and later do not stop at the first
        // threshold. Frame 2 gives 0, frames 3 to 5 give 1, frame 6 gives 2.
        phase = f >= 6 ? 2 : f >= 3 ? 1 : 0;
        // Asks in the middle of a frame, and the frame is still finished: with quitAt 3 the run
        // reports 3 frames.
        if (quitAt && f == quitAt) world().requestQuit();
    }

    // --- operations ----------------------------------------------------------
    void Mark() {
        // Overwrites the frame of an earlier call. A test that marks more than once reads the
        // "mark@" entries in gEvents instead.
        markedAt = frame();
        note("mark");
    }
    // Adds instead of assigning, so an operation run twice by mistake would show: Add [2] on a
    // fresh probe must leave 2, not 4.
    void Add(int n) { total += n; }
    // This and the next four operations each take a different parameter type and keep what
    // arrived, so a test can read back how a JSON argument was converted, for example the whole
    // number 2 into a float or 1 into true.
    void Scale(float f) { lastFloat = f; }
    void Flag(bool b) { lastBool = b; }
    void Name(std::string s) { lastString = std::move(s); }
    void Hit(Object* o) { lastObject = o; }
    void Pair(ScTestProbe* p) { lastProbe = p; }
    // Empty on purpose: it exists to be the target of the delayed call that start() makes.
    void Later() {}
    // Static, so a script can call it in a scene without any probe. It writes -1 because 0 is what
    // the Harness has already put there and would prove nothing.
    static void Reset() { shared = -1; }

private:
    int frame() const { return int(time().frame); }
    // The frame in the label is the one current at the call. The load before the first frame still
    // counts as frame 0, hence "wake@0".
    void note(const char* what) { gEvents.push_back(std::string(what) + "@" + std::to_string(frame())); }
};
int ScTestProbe::shared = 0;

// A text label: reads as its caption, and answers the "text" property.
class ScTestLabel : public Component {
public:
    std::string caption;

    JsonValue scriptValue() const override { return JsonValue::string(caption); }
    // Returning false says that this component does not know the name, and leaves `out` as it was.
    // This is how path:Sign.text gets its answer, although `text` is not a field of the object.
    bool readProperty(std::string_view name, JsonValue& out) const override {
        if (name != "text") return false;
        out = JsonValue::string(caption);
        return true;
    }
    // Both checks come before the write, so an unknown name or a value that is not a string leaves
    // the caption unchanged.
    bool writeProperty(std::string_view name, const JsonValue& v) override {
        if (name != "text" || !v.isString()) return false;
        caption = v.asString();
        return true;
    }
};

}  // namespace

// The order of the fields is visible from outside: the parse fault for a wrong name lists them as
// "(fields: speed, name)", and a test compares that text.
PH_RECORD(ScTestRoute, PH_FIELD(speed), PH_FIELD(name));
// Scenes and scripts reach the probe by the names given here. A new member or method that a script
// should use has to be added to this list as well as to the class, or the script fails with "has
// no field" or "has no operation".
PH_COMPONENT(ScTestProbe, PH_FIELD(speed), PH_FIELD(label), PH_FIELD(readyAt), PH_FIELD(quitAt), PH_FIELD(lamp),
             PH_FIELD(peer), PH_FIELD(list), PH_FIELD(routes), PH_FIELD(shared), PH_FIELD(count), PH_FIELD(ready),
             PH_FIELD(phase), PH_FIELD(levelAtWake), PH_FIELD(markedAt), PH_FIELD(total), PH_FIELD(lastFloat),
             PH_FIELD(lastBool), PH_FIELD(lastString), PH_FIELD(lastObject), PH_FIELD(lastProbe), PH_OP(Mark),
             PH_OP(Add), PH_OP(Scale), PH_OP(Flag), PH_OP(Name), PH_OP(Hit), PH_OP(Pair), PH_OP(Later), PH_OP(Reset));
// `text` is not a member of the class. It is declared as a property, and readProperty and
// writeProperty answer for it, sharing their storage with the `caption` field.
PH_COMPONENT(ScTestLabel, PH_FIELD(caption), PH_PROPERTY(text));

namespace {

// The build list, in index order.
const std::vector<std::pair<std::string, std::string>> kScenes = {
    {"First", R"({ "objects": [
        { "name": "Hero", "tag": "Player",
          "components": [ { "type": "ScTestProbe", "lamp": "Hero/Lamp", "readyAt": 5,
                            "routes": [ { "speed": 2, "name": "north" } ] } ],
          "children": [ { "name": "Lamp", "active": false } ] },
        { "name": "Sign", "position": [0, 1, 2], "rotation": [0, 90, 0],
          "components": [ { "type": "ScTestLabel", "caption": "hello" } ] } ] })"},
    {"Second", R"({ "objects": [ { "name": "Other", "components": [ { "type": "ScTestProbe", "label": "second" } ] } ] })"},
    {"Twins", R"({ "objects": [ { "name": "A", "components": [ { "type": "ScTestProbe" } ] },
                                { "name": "B", "components": [ { "type": "ScTestProbe" } ] } ] })"},
    {"Empty", R"({ "objects": [ { "name": "Nothing" } ] })"},
    {"Broken", R"({ "objects": [ { "name": "X", "components": [ { "type": "ScTestNoSuchClass" } ] } ] })"},
};

// One run: the content, a world logging only to its in-memory trace.
struct Harness {
    // Members are destroyed in reverse order, so the world goes first, while the trace and the
    // content it points to are still alive. Keep both declared above it.
    Trace trace;  // outlives the world: destruction callbacks may log
    Content content;
    World world;

    // Gives each run a clean start: the two pieces of global state are reset here, and the rest
    // belongs to the new world. A test that needs frame numbers from 1 again makes another
    // Harness.
    Harness() {
        gEvents.clear();
        ScTestProbe::shared = 0;
        // The order of kScenes becomes the index that scripts use, so {"load": 0} means First and
        // scene.index reads 0 there.
        for (auto& [name, text] : kScenes) content.addScene(name, text);
        world.setLogToStderr(false);
        world.setTrace(&trace);
        world.setSceneSource(&content);
    }

    // Replaces whatever script text and name the options carry. The fixed name is why the expected
    // messages begin with "test.json:" and a line number. The options come by value, so a case
    // table keeps its own copy unchanged.
    HeadlessResult run(std::string_view script, HeadlessOptions options = {}) {
        options.scriptText = std::string(script);
        options.scriptName = "test.json";
        return runHeadless(world, options);
    }
    // Leaves the script text unset, which is a case of its own beside the empty script "[]".
    HeadlessResult runWithoutScript(HeadlessOptions options = {}) { return runHeadless(world, options); }

    // Builds a new list from the trace on each call and returns it by value; with no name it holds
    // the events of all kinds. Don't keep a reference or pointer into the result past the
    // statement unless the list itself is stored.
    std::vector<JsonValue> events(std::string_view name = {}) const { return test::traceEvents(trace, name); }
    // The log lines, as "text@frame".
    std::vector<std::string> logs() const {
        std::vector<std::string> out;
        // The frame is dumped as JSON, so a whole number comes out without a decimal point, as in
        // "...@2". Both lookups are dereferenced unchecked and rely on log lines carrying `text`
        // and `frame`.
        for (auto& e : events("log")) out.push_back(e.find("text")->asString() + "@" + e.find("frame")->dump());
        return out;
    }
    // Null when the loaded scene has no probe. The callers dereference it directly, so use it in
    // tests whose scene contains one.
    ScTestProbe* probe() const { return world.findComponent<ScTestProbe>(); }
};

// Options that differ from the defaults in the scene alone. When the scene is not set, the runs
// here begin in First.
HeadlessOptions withScene(std::string scene) {
    HeadlessOptions o;
    o.scene = std::move(scene);
    return o;
}

// --- timing ------------------------------------------------------------------------

TEST(ScriptTiming, FirstStepRunsAtTheInputPointOfFrameOne) {
    // Expected order inside frame 1: the start pass, then the script's step at the Input point,
    // then update. The script has nothing left after its one step, so the run is over after that
    // frame.
    Harness h;
    auto r = h.run(R"([ {"call": "ScTestProbe.Mark"} ])");
    ASSERT_EQ(r.status, RunStatus::Ok) << r.message;
    // Woken at the load before frame 1, started in frame 1's start pass, before its update.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"wake@0", "start@1", "mark@1", "update@1"}));
    EXPECT_EQ(r.frames, 1u);
}

// The first step is reached in frame 1, so a wait of n frames resumes in frame 1 + n, and waits
// add up: 2 and then 3 give 1 + 2 + 3 = 6. Seconds become frames by multiplying with the rate and
// rounding: 0.025 s at 60 fps is 1.5, taken as 2, so the mark lands in frame 3.
TEST(ScriptTiming, WaitsResumeAtTheInputPointOfTheFrameTheyName) {
    struct Case {
        const char* waits;
        double fps;
        int markFrame;
    } cases[] = {
        {R"({"frames": 1})", 60, 2},
        {R"({"frames": 3})", 60, 4},
        {R"({"frames": 0})", 60, 1},
        {R"({"frames": 2}, {"frames": 3})", 60, 6},
        {R"({"seconds": 0.05})", 60, 4},   // 3 frames
        {R"({"seconds": 0.025})", 60, 3},  // 1.5 frames round to 2
        {R"({"seconds": 0.02})", 60, 2},   // 1.2 frames round to 1
        {R"({"seconds": 0.1})", 30, 4},    // 3 frames at 30 fps
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.waits);
        // Made anew for each case, since a world keeps counting frames and the expected numbers
        // assume a start at frame 1.
        Harness h;
        HeadlessOptions o;
        o.fps = c.fps;
        auto r = h.run(std::string("[") + c.waits + R"(, {"call": "ScTestProbe.Mark"}])", o);
        ASSERT_EQ(r.status, RunStatus::Ok) << r.message;
        EXPECT_EQ(h.probe()->markedAt, c.markFrame);
        EXPECT_EQ(r.frames, uint64_t(c.markFrame));  // the script ran out there
    }
}

// A change made in an update is seen one frame later, at the next Input point. For 10 within 2,
// the count reaches 8 in frame 8's update and is read in frame 9; the difference is exactly 2, so
// the bound itself counts as a match.
TEST(ScriptTiming, UntilIsTestedAtEachInputPoint) {
    struct Case {
        const char* until;
        int markFrame;
    } cases[] = {
        // `ready` turns true in frame 5's update, after its Input point
        {R"({"until": "ScTestProbe.ready", "timeout": 1})", 6},
        // count is f - 1 at frame f's Input point
        {R"({"until": "ScTestProbe.count", "equals": 3, "timeout": 1})", 4},
        {R"({"until": "ScTestProbe.count", "equals": 10, "within": 2, "timeout": 1})", 9},
        // already true when reached: the next step runs in the same frame
        {R"({"until": "ScTestProbe.speed", "equals": 1.5})", 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.until);
        Harness h;
        // A timeout of 1 s is 60 frames, far beyond the latest expected frame, 9, so a case that
        // goes wrong ends as a timeout and not as an endless wait.
        auto r = h.run(std::string("[") + c.until + R"(, {"call": "ScTestProbe.Mark"}])");
        ASSERT_EQ(r.status, RunStatus::Ok) << r.message;
        EXPECT_EQ(h.probe()->markedAt, c.markFrame);
    }
}

// Nothing calls Flag here, so lastBool stays false and the `until` can end only by its timeout. At
// time scale 0 game time would never get there, which makes that case show that the timeout runs
// on real time.
TEST(ScriptTiming, UntilTimesOutOnUnscaledTimeAsAScriptError) {
    for (const char* scale : {"1", "0"}) {
        SCOPED_TRACE(std::string("time scale ") + scale);
        Harness h;
        auto r = h.run(std::string(R"([ {"set": "time.scale", "value": )") + scale + R"(},
            {"until": "ScTestProbe.lastBool", "timeout": 0.05},
            {"call": "ScTestProbe.Mark"} ])");
        EXPECT_EQ(r.status, RunStatus::ScriptError);
        // reached in frame 1; 0.05 s is 3 frames on, whatever the scale
        EXPECT_EQ(r.frames, 4u);
        EXPECT_NE(r.message.find("test.json:2: until ScTestProbe.lastBool: timed out"), std::string::npos) << r.message;
        // The Mark after the failed step must not have run.
        EXPECT_EQ(h.probe()->markedAt, 0);
        auto errors = h.events("error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].find("frame")->asNumber(), 4);
        EXPECT_EQ(errors[0].find("text")->asString(), r.message);
    }
}

// --- run length and endings -----------------------------------------------------------

TEST(ScriptRun, LengthComesFromTheOptionsOrTheScript) {
    // -1 in `frames` or `seconds` means the option was not given, while 0 frames is a real length:
    // the scene is loaded and no frame runs.
    struct Case {
        const char* what;
        const char* script;  // null: no script
        int64_t frames;
        double seconds;
        // Worked from the case: 0.5 s at 60 fps is 30 frames, and a script of {"frames": 3}
        // reached in frame 1 ends in frame 4. When a length is given it decides, whether it is
        // longer or shorter than the script.
        uint64_t ran;
        const char* log;  // a log line the run must show, or null
    } cases[] = {
        {"no script, no length: one frame", nullptr, -1, -1, 1, nullptr},
        {"--frames", nullptr, 10, -1, 10, nullptr},
        {"--frames 0 loads the scene only", nullptr, 0, -1, 0, nullptr},
        {"--seconds", nullptr, -1, 0.5, 30, nullptr},
        {"the script's end", R"([{"frames": 3}])", -1, -1, 4, nullptr},
        {"an empty script", "[]", -1, -1, 1, nullptr},
        {"--frames beyond the script", R"([{"frames": 1}])", 5, -1, 5, nullptr},
        {"--frames cuts the script short", "[{\"frames\": 3},\n{\"call\": \"ScTestProbe.Mark\"}]", 2, -1, 2,
         "run length reached after frame 2: 2 script step(s) not run (next: test.json:1)@2"},
        {"the longest waits that fit", R"([{"seconds": 1.5e17}, {"frames": 9.2e18}])", 2, -1, 2, nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        HeadlessOptions o;
        o.frames = c.frames;
        o.seconds = c.seconds;
        // A null script must not reach run(), whose string_view parameter cannot be made from a
        // null pointer.
        auto r = c.script ? h.run(c.script, o) : h.runWithoutScript(o);
        ASSERT_EQ(r.status, RunStatus::Ok) << r.message;
        EXPECT_EQ(r.frames, c.ran);
        // The world's own frame counter has to agree with the reported length, also at 0, where no
        // step was taken.
        EXPECT_EQ(h.world.time().frame, c.ran);
        if (c.log) {
            auto logs = h.logs();
            EXPECT_NE(std::find(logs.begin(), logs.end(), c.log), logs.end()) << testing::PrintToString(logs);
        }
    }
}

TEST(ScriptRun, ScriptsAfterTheFirstRunInTurnAsOneEachNamedByItsOwnFile) {
    // Options that queue further scripts behind the one passed to run(). Each part brings its own
    // text and file name.
    auto withParts = [](std::vector<ScriptPart> parts) {
        HeadlessOptions o;
        o.scriptsAfter = std::move(parts);
        return o;
    };
    {
        SCOPED_TRACE("in turn");
        Harness h;
        // b.json's first step comes in the frame a.json's last one ends; the watch set
        // up by the first part goes on to the end of the run.
        auto r = h.run(R"([ {"watch": ["ScTestProbe.phase"]}, {"call": "ScTestProbe.Mark"} ])",
                       withParts({{R"([{"frames": 2}, {"call": "ScTestProbe.Mark"}])", "a.json"},
                                  {R"([{"call": "ScTestProbe.Mark"}, {"frames": 4}])", "b.json"}}));
        ASSERT_EQ(r.status, RunStatus::Ok) << r.message;
        std::vector<std::string> marks;
        // gEvents also holds the wake, start and update notes, so the marks are picked out first.
        // They are in frames 1, 3 and 3: a.json waits 2 frames from frame 1, and b.json goes on in
        // the same frame.
        std::copy_if(gEvents.begin(), gEvents.end(), std::back_inserter(marks),
                     [](const std::string& e) { return e.starts_with("mark@"); });
        EXPECT_EQ(marks, (std::vector<std::string>{"mark@1", "mark@3", "mark@3"}));
        // b.json's last wait begins in frame 3 and takes 4 frames, so the run ends with frame 7.
        EXPECT_EQ(r.frames, 7u);
        ASSERT_EQ(h.events("watch").size(), 3u);  // 0, then 1 in frame 3, 2 in frame 6
        EXPECT_EQ(h.events("watch")[2].find("frame")->asNumber(), 6);
    }
    {
        SCOPED_TRACE("faults of every part, before the run");
        Harness h;
        auto r = h.run(R"([{"frmaes": 1}])", withParts({{"[{\"frames\": 1},\n{\"jump\": 1}]", "a.json"},
                                                        {"[\n\n{\"frames\": -1}]", "b.json"}}));
        EXPECT_EQ(r.status, RunStatus::ScriptError);
        EXPECT_EQ(r.frames, 0u);
        for (const char* where : {"test.json:1: unknown step \"frmaes\"", "a.json:2: unknown step \"jump\"", "b.json:3:"})
            EXPECT_NE(r.message.find(where), std::string::npos) << where << " in " << r.message;
    }
    {
        SCOPED_TRACE("a failure, and the steps left, name the part and its line");
        Harness h;
        auto r = h.run(R"([{"frames": 1}])",
                       withParts({{"[{\"frames\": 1},\n{\"expect\": \"ScTestProbe.speed\", \"equals\": 9}]", "a.json"}}));
        EXPECT_EQ(r.status, RunStatus::ExpectFailed);
        EXPECT_NE(r.message.find("a.json:2: expect ScTestProbe.speed: expected 9"), std::string::npos) << r.message;
        Harness cut;
        // The first script waits until frame 2 and a.json's first step until frame 3, where the
        // 5-frame wait on its third line begins. A length of 3 cuts in there, leaving that one
        // step, named by a.json's own line.
        HeadlessOptions o = withParts({{"[{\"frames\": 1},\n\n{\"frames\": 5}]", "a.json"}});
        o.frames = 3;
        ASSERT_EQ(cut.run(R"([{"frames": 1}])", o).status, RunStatus::Ok);
        auto logs = cut.logs();
        EXPECT_NE(std::find(logs.begin(), logs.end(),
                            "run length reached after frame 3: 1 script step(s) not run (next: a.json:3)@3"),
                  logs.end())
            << testing::PrintToString(logs);
    }
}

TEST(ScriptRun, AQuitEndsTheRunWithStatusZeroAtTheEndOfThatFrame) {
    Harness h;
    auto r = h.run(R"([ {"set": "ScTestProbe.quitAt", "value": 3},
                        {"frames": 10},
                        {"expect": "ScTestProbe.count", "equals": 99} ])");
    // Ok although the script still holds an expect that could never pass: the quit ends the run
    // before that step is reached, and a step not reached is not a failure.
    EXPECT_EQ(r.status, RunStatus::Ok) << r.message;
    EXPECT_EQ(r.frames, 3u);
    ASSERT_EQ(h.events("quit").size(), 1u);
    auto logs = h.logs();
    EXPECT_NE(std::find(logs.begin(), logs.end(),
                        "quit requested in frame 3: the run ends; 2 script step(s) not run (next: test.json:2)@3"),
              logs.end())
        << testing::PrintToString(logs);
}

// A stand-in for the window: a clock it moves by hand, its events logged at the Input
// point, and an end it decides.
struct FakeHost : RunHost {
    // Moved by input() and by the sleep function given to the driver, so a run with this host
    // passes no real waiting time.
    double now = 0;        // s on the host's clock
    double frameWork = 0;  // s each frame takes on it
    uint64_t closeAfter = 0;  // the frame after which the player closes; 0: never
    // Starts at -1, which no run asks for, so a host that was never consulted differs from one
    // asked for 0, meaning measured time.
    double fixedFps = -1;  // what frameDriver was asked for
    std::vector<std::string> order;

    // The two lambdas hold `this`, so the host has to live as long as the driver it returns. A
    // positive rate gives fixed steps of 1/fps paced by this clock; 0 gives steps measured on it.
    FrameDriver frameDriver(double fps) override {
        fixedFps = fps;
        auto clock = [this] { return now; };
        auto sleep = [this](double s) { now += s; };
        return fps > 0 ? FrameDriver::fixedPaced(1.0 / fps, clock, sleep) : FrameDriver::measured(clock, sleep);
    }
    // Records whether a probe exists yet. The bool is printed as a number, so "1" means that the
    // services came up while no scene was loaded.
    void servicesReady(World& w) override {
        order.push_back("services before the scene: " + std::to_string(w.findComponent<ScTestProbe>() == nullptr));
    }
    // The clock moves first, standing for the work of the frame, and then the call is logged with
    // the world's frame number, which is already 1 at the first call.
    void input(World& w) override {
        now += frameWork;
        order.push_back("events@" + std::to_string(w.time().frame));
    }
    // With closeAfter 6 this is false once the world has reached frame 6, making that the last
    // frame. With 0 it never ends the run, so something else has to: a length, a quit or a
    // failure.
    bool keepRunning(World& w) override { return closeAfter == 0 || w.time().frame < closeAfter; }
};

TEST(ScriptRun, AHostBringsItsClockEventsAndEnd) {
    // No length: the run goes on past the script's end until the host ends it.
    {
        Harness h;
        FakeHost host;
        host.closeAfter = 6;
        host.frameWork = 0.02;
        HeadlessOptions o;
        o.host = &host;
        auto r = h.run(R"([ {"frames": 1}, {"call": "ScTestProbe.Mark"} ])", o);
        EXPECT_EQ(r.status, RunStatus::Ok) << r.message;
        // The script runs out in frame 2, yet the run goes on to frame 6. Without a host the end
        // of the script would have been the end of the run.
        EXPECT_EQ(r.frames, 6u);
        EXPECT_EQ(host.fixedFps, 0);  // no --fps: measured
        EXPECT_EQ(h.probe()->markedAt, 2);
        ASSERT_GE(host.order.size(), 2u);
        EXPECT_EQ(host.order[0], "services before the scene: 1");
        EXPECT_EQ(host.order[1], "events@1");
        // Measured frames: the first is the default, then the host's clock.
        EXPECT_FLOAT_EQ(h.world.time().delta, 0.02f);
        auto logs = h.logs();
        EXPECT_NE(std::find(logs.begin(), logs.end(), "the window closed in frame 6: the run ends; the script had run out@6"),
                  logs.end())
            << testing::PrintToString(logs);
    }
    // The window's events come before the script's steps at the same Input point.
    {
        Harness h;
        FakeHost host;
        HeadlessOptions o;
        o.host = &host;
        o.frames = 2;
        h.world.setInputHandler(nullptr);
        auto r = h.run(R"([ {"call": "ScTestProbe.Mark"} ])", o);
        EXPECT_EQ(r.status, RunStatus::Ok) << r.message;
        EXPECT_EQ(r.frames, 2u);
        // This host never closes, so the length of 2 frames ends the run, and the order list shows
        // one round of events per frame after the services.
        EXPECT_EQ(host.order, (std::vector<std::string>{"services before the scene: 1", "events@1", "events@2"}));
    }
    // --seconds on a measured clock counts unscaled time; with --fps, frames as headless.
    struct Case {
        bool fps;
        double work;
        uint64_t ran;
    };
    // Measured: after the default first step, five frames of 0.1 s bring the total past 0.5 s, so
    // frame 6 is the last. With the rate given, 0.5 s is 30 frames of 1/60 s, however long each
    // takes on the host's clock.
    for (Case c : {Case{false, 0.1, 6}, Case{true, 0.1, 30}}) {
        SCOPED_TRACE(c.fps);
        Harness h;
        FakeHost host;
        host.frameWork = c.work;
        HeadlessOptions o;
        o.host = &host;
        o.seconds = 0.5;
        // Marks the rate as asked for while the rate itself keeps its default, which is why the
        // host is then asked for 60.
        o.fpsGiven = c.fps;
        auto r = h.runWithoutScript(o);
        EXPECT_EQ(r.status, RunStatus::Ok) << r.message;
        EXPECT_EQ(r.frames, c.ran);
        EXPECT_EQ(host.fixedFps, c.fps ? 60 : 0);
    }
    // A failed expect in a host's run is exit 1 as headless.
    {
        Harness h;
        FakeHost host;
        HeadlessOptions o;
        o.host = &host;
        // Neither a length nor a closing window is set here, so the failed step alone has to stop
        // the run, in the frame where it failed.
        auto r = h.run(R"([ {"expect": "ScTestProbe.count", "equals": 99} ])", o);
        EXPECT_EQ(r.status, RunStatus::ExpectFailed);
        EXPECT_EQ(r.frames, 1u);
    }
}

TEST(ScriptRun, ContentErrorsFailTheRun) {
    {
        SCOPED_TRACE("the first scene");
        Harness h;
        // The scene names a component class that does not exist. This is found while loading,
        // before any frame, so the frame count stays 0.
        auto r = h.runWithoutScript(withScene("Broken"));
        EXPECT_EQ(r.status, RunStatus::ContentError);
        EXPECT_EQ(r.frames, 0u);
        EXPECT_NE(r.message.find("ScTestNoSuchClass"), std::string::npos) << r.message;
        ASSERT_FALSE(h.events("error").empty());
        EXPECT_NE(h.events("error")[0].find("text")->asString().find("ScTestNoSuchClass"), std::string::npos);
    }
    {
        SCOPED_TRACE("a load during the run");
        Harness h;
        auto r = h.run(R"([ {"frames": 1}, {"load": "Broken"}, {"frames": 5} ])");
        EXPECT_EQ(r.status, RunStatus::ContentError);
        EXPECT_EQ(r.frames, 2u);  // the switch fails at the end of frame 2
        EXPECT_NE(r.message.find("ScTestNoSuchClass"), std::string::npos) << r.message;
        // Asserted before the indexing below, which would read past the end of an empty list.
        ASSERT_FALSE(h.events("error").empty());
        EXPECT_EQ(h.events("error")[0].find("frame")->asNumber(), 2);
        EXPECT_EQ(h.probe()->label, "probe");  // the scene that was there stays
    }
}

// These faults lie in the options themselves, so they are reported with their own status and no
// frame is run. For the seconds, 2e17 at 60 fps is 1.2e19 frames, above the limit of about
// 9.22e18.
TEST(ScriptRun, BadOptionsAreUsageErrors) {
    struct Case {
        const char* what;
        // Cases that need more than a scene build their options in a lambda called on the spot,
        // which lets the table set a field or two and leave the others at their defaults.
        HeadlessOptions options;
        const char* message;
    } cases[] = {
        {"unknown scene", withScene("Nowhere"), "no scene \"Nowhere\" in the build list (First, Second"},
        {"two lengths", [] { HeadlessOptions o; o.frames = 2; o.seconds = 1; return o; }(), "not both"},
        {"no frame rate", [] { HeadlessOptions o; o.fps = 0; return o; }(), "--fps takes a frame rate from 1 to 1000"},
        {"a frame rate whose step is infinite", [] { HeadlessOptions o; o.fps = 1e-300; return o; }(), "--fps takes a frame rate from 1 to 1000"},
        {"more seconds than frames can count", [] { HeadlessOptions o; o.seconds = 2e17; return o; }(),
         "--seconds: 2e+17 s at 60 fps is more frames than a run can count (at most 9223372036854775807)"},
        {"infinite seconds", [] { HeadlessOptions o; o.seconds = std::numeric_limits<double>::infinity(); return o; }(), "--seconds: inf s"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        auto r = h.runWithoutScript(c.options);
        EXPECT_EQ(r.status, RunStatus::Usage);
        EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
        EXPECT_EQ(r.frames, 0u);
    }
}

// --- steps -------------------------------------------------------------------------

TEST(ScriptSteps, StoreAndLoad) {
    // A load is carried out at the end of the frame that asks for it. In frame 1 the scene is
    // still First, even after the load step, and one frame later both the scene name and the
    // probe's label come from Second.
    Harness h;
    HeadlessOptions o;
    o.store = {{"Level", 7}};
    auto r = h.run(R"([
        {"expect": "ScTestProbe.levelAtWake", "equals": 7},   // --store is written before the load
        {"store": {"Level": 3, "sound_on": 0}},
        {"expect": "store.Level", "equals": 3},
        {"load": "Second"},
        {"expect": "scene.name", "equals": "First"},          // a load does not wait
        {"frames": 1},
        {"expect": "scene.name", "equals": "Second"},
        {"expect": "ScTestProbe.label", "equals": "second"},
        {"load": 0},
        {"frames": 1},
        {"expect": "scene.index", "equals": 0} ])",
                   o);
    ASSERT_EQ(r.status, RunStatus::Ok) << r.message;
    auto stores = h.events("store");
    // One write from the options in frame 0, then the two keys of the script's store step in frame
    // 1, with "Level" first as written there.
    ASSERT_EQ(stores.size(), 3u);
    EXPECT_EQ(stores[0].find("frame")->asNumber(), 0);
    EXPECT_EQ(stores[1].find("key")->asString(), "Level");
    EXPECT_EQ(stores[1].find("frame")->asNumber(), 1);
    auto scenes = h.events("scene");
    // The scene events are the first load and the two switches, so index 1 is Second and index 2
    // is First again.
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[1].find("name")->asString(), "Second");
    EXPECT_EQ(scenes[1].find("frame")->asNumber(), 1);  // switched at the end of frame 1
}

// Many cases write through one expression and read through another that names the same thing, so a
// write that landed elsewhere would be noticed. Setting ScTestProbe.lamp.active, for example, is
// checked through path:Hero/Lamp.visible.
TEST(ScriptSteps, SetWritesWhereTheExpressionPoints) {
    struct Case {
        const char* set;
        // JSON text that goes into the script as it stands, so a string needs its own quotes. The
        // same holds for `equals`.
        const char* value;
        const char* read;
        const char* equals;
    } cases[] = {
        {"ScTestProbe.speed", "2.5", "ScTestProbe.speed", "2.5"},
        {"ScTestProbe.list.1", "7", "ScTestProbe.list", "[10, 7, 30]"},
        {"ScTestProbe.routes.0.name", "\"east\"", "ScTestProbe.routes.0.name", "\"east\""},
        {"ScTestProbe.lamp", "\"path:Sign\"", "ScTestProbe.lamp.name", "\"Sign\""},
        {"ScTestProbe.peer", "\"tag:Player\"", "ScTestProbe.peer.label", "\"probe\""},
        {"ScTestProbe.peer", "\"path:Hero#ScTestProbe\"", "ScTestProbe.peer.speed", "1.5"},
        {"ScTestProbe.lamp", "null", "ScTestProbe.lamp", "null"},
        {"ScTestProbe.shared", "4", "ScTestProbe.shared", "4"},
        {"ScTestProbe.enabled", "false", "ScTestProbe.enabled", "false"},
        {"ScTestProbe.lamp.active", "true", "path:Hero/Lamp.visible", "true"},
        {"path:Hero/Lamp.active", "true", "ScTestProbe.lamp", "true"},
        {"tag:Player.active", "false", "tag:Player.active", "false"},  // still found, inactive
        {"path:Sign.text", "\"bye\"", "ScTestLabel.caption", "\"bye\""},
        {"ScTestLabel.text", "\"hi\"", "path:Sign.text", "\"hi\""},
        {"path:Sign.position", "[1, 2, 3]", "path:Sign.local", "[1, 2, 3]"},
        {"path:Sign.layer", "5", "path:Sign.layer", "5"},
        {"store.Level", "3", "store.Level", "3"},
        {"time.scale", "0", "time.scale", "0"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.set) + " = " + c.value);
        Harness h;
        // The set and the expect are run at the same Input point, with no update between them, so
        // the value read is the one just written.
        auto r = h.run(std::string(R"([ {"set": ")") + c.set + R"(", "value": )" + c.value + R"(},
                                        {"expect": ")" + c.read + R"(", "equals": )" + c.equals + "} ]");
        EXPECT_EQ(r.status, RunStatus::Ok) << r.message;
    }
}

// Covers one conversion per case. Where an operation takes a probe, a path to an object is enough
// and the component on it is passed. The two Twins cases belong together: after Add on B, B holds
// 5 and A still holds 0.
TEST(ScriptSteps, CallConvertsArgumentsAndResolvesReferences) {
    struct Case {
        const char* scene;
        const char* call;
        const char* args;
        const char* read;
        const char* equals;
    } cases[] = {
        {"First", "ScTestProbe.Add", "[2]", "ScTestProbe.total", "2"},
        {"First", "ScTestProbe.Scale", "[0.5]", "ScTestProbe.lastFloat", "0.5"},
        {"First", "ScTestProbe.Scale", "[2]", "ScTestProbe.lastFloat", "2"},
        {"First", "ScTestProbe.Flag", "[true]", "ScTestProbe.lastBool", "true"},
        {"First", "ScTestProbe.Flag", "[1]", "ScTestProbe.lastBool", "true"},
        {"First", "ScTestProbe.Name", "[\"x\"]", "ScTestProbe.lastString", "\"x\""},
        {"First", "ScTestProbe.Hit", "[\"tag:Player\"]", "ScTestProbe.lastObject.name", "\"Hero\""},
        {"First", "ScTestProbe.Hit", "[\"path:Hero/Lamp\"]", "ScTestProbe.lastObject.name", "\"Lamp\""},
        {"First", "ScTestProbe.Hit", "[null]", "ScTestProbe.lastObject", "null"},
        {"First", "ScTestProbe.Pair", "[\"path:Hero\"]", "ScTestProbe.lastProbe.label", "\"probe\""},
        {"Twins", "ScTestProbe@B.Add", "[5]", "ScTestProbe@B.total", "5"},
        {"Twins", "ScTestProbe@B.Add", "[5]", "ScTestProbe@A.total", "0"},
        {"Empty", "ScTestProbe.Reset", "[]", "ScTestProbe.shared", "-1"},  // static: no instance needed
    };
    // The call and the expect form one script, so an Ok status means that the call was accepted
    // and also had the expected effect.
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + ": " + c.call + " " + c.args);
        Harness h;
        auto r = h.run(std::string(R"([ {"call": ")") + c.call + R"(", "args": )" + c.args + R"(},
                                        {"expect": ")" + c.read + R"(", "equals": )" + c.equals + "} ]",
                       withScene(c.scene));
        EXPECT_EQ(r.status, RunStatus::Ok) << r.message;
    }
}

TEST(ScriptSteps, AFailedExpectEndsTheRunAndSaysWhatItRead) {
    Harness h;
    auto r = h.run(R"([ {"frames": 2},
                        {"expect": "ScTestProbe.speed", "equals": 1.4, "within": 0.2},
                        {"expect": "ScTestProbe.count", "equals": 5},
                        {"call": "ScTestProbe.Mark"} ])");
    // The first expect passes, as 1.5 lies 0.1 from 1.4 and 0.2 is allowed. The second is read in
    // frame 3 before that frame's update, when the count is 2.
    EXPECT_EQ(r.status, RunStatus::ExpectFailed);
    EXPECT_EQ(r.message, "test.json:3: expect ScTestProbe.count: expected 5, got 2");
    EXPECT_EQ(r.frames, 3u);
    EXPECT_EQ(h.probe()->markedAt, 0);
    auto all = h.events();
    ASSERT_FALSE(all.empty());
    // The failure is also the last event in the trace, with the same text as the result, so a
    // reader of the trace alone learns why the run ended.
    EXPECT_EQ(all.back().find("event")->asString(), "error");
    EXPECT_EQ(all.back().find("text")->asString(), r.message);

    // The same comparison with a tolerance of 0.05, which is less than the difference of 0.1. The
    // message then includes the tolerance.
    Harness w;
    r = w.run(R"([ {"expect": "ScTestProbe.speed", "equals": 1.4, "within": 0.05} ])");
    EXPECT_EQ(r.status, RunStatus::ExpectFailed);
    EXPECT_EQ(r.message, "test.json:1: expect ScTestProbe.speed: expected 1.4 within 0.05, got 1.5");
}

// Two groups. Faults that the text and the registered classes reveal are reported before frame 1;
// those that need a loaded scene or the actual value appear when the step runs. Number limits
// appear in both: 1.6e17 s at 60 fps is 9.6e18 frames, too many to count, and 1e39 fits a double
// but not a 32-bit float.
TEST(ScriptSteps, ErrorsNameTheFileAndLine) {
    struct Case {
        const char* scene;
        const char* script;
        const char* message;  // a part of the message
        uint64_t frames;      // 0: caught before the run
    } cases[] = {
        // caught when the script is read
        {"First", "[{\"frames\": 1}\n {\"frames\": 2}]", "test.json:2:", 0},
        {"First", R"({"frames": 1})", "test.json:1: a script is an array of steps", 0},
        {"First", "[\n{\"jump\": 2}]", "test.json:2: unknown step \"jump\" (steps: call, expect, frames,", 0},
        {"First", "[\n{\"frmaes\": 2}]", "test.json:2: unknown step \"frmaes\" (did you mean \"frames\"?)", 0},
        {"First", R"([{"equals": 2, "within": 1}])", "a step needs one action (call, expect,", 0},
        {"First", "[\n{\"frames\": 2, \"timeout\": 3}]", "test.json:2: unknown key \"timeout\" in a frames step", 0},
        {"First", R"([{"frames": 1, "expect": "store.A", "equals": 1}])", "has \"frames\" and \"expect\"", 0},
        {"First", R"([{"frames": 1.5}])", "frames takes a whole number", 0},
        {"First", "[\n{\"frames\": 1e19}]", "test.json:2: frames: 1e+19 is more frames than a run can count", 0},
        {"First", "[\n{\"seconds\": 1.6e17}]", "test.json:2: seconds: 1.6e+17 s at 60 fps is more frames than a run can count", 0},
        {"First", R"([{"expect": "store.A"}])", "expect needs \"equals\"", 0},
        {"First", R"([{"expect": "ScTestProbr.speed", "equals": 1}])", "no component class \"ScTestProbr\" (did you mean \"ScTestProbe\"?)", 0},
        {"First", R"([{"expect": "ScTestProbe.sped", "equals": 1}])", "ScTestProbe has no field \"sped\"", 0},
        {"First", R"([{"watch": ["ScTestProbe.speed.x"]}])", "is a float and has no sub \"x\"", 0},
        {"First", R"([{"call": "ScTestProbe.Jump"}])", "ScTestProbe has no operation \"Jump\"", 0},
        {"First", R"([{"call": "ScTestProbe.Add"}])", "takes 1 argument(s) (int), got 0", 0},
        {"First", R"([{"call": "ScTestProbe.Add", "args": [2.5]}])", "argument 1 (int): expected a whole number, got 2.5", 0},
        {"First", R"([{"call": "ScTestProbe.Hit", "args": ["Hero"]}])", "expected \"tag:NAME\", \"path:A/B\" or null", 0},
        {"First", R"([{"load": "Nowhere"}])", "load: no scene \"Nowhere\" in the build list", 0},
        {"First", R"([{"store": {"Level": "three"}}])", "the store keeps whole numbers", 0},
        // caught when the step runs
        {"Twins", "[\n{\"expect\": \"ScTestProbe.speed\", \"equals\": 1}]",
         "test.json:2: expect ScTestProbe.speed: 2 ScTestProbe components (on A, B); pick one with ScTestProbe@PATH", 1},
        {"Empty", R"([{"expect": "ScTestProbe.speed", "equals": 1}])", "no ScTestProbe in the loaded scene", 1},
        {"First", R"([{"expect": "ScTestProbe@Sign.speed", "equals": 1}])", "Sign has no ScTestProbe", 1},
        {"First", R"([{"call": "ScTestProbe.Hit", "args": ["tag:Nobody"]}])", "argument 1: no object with tag \"Nobody\"", 1},
        {"First", R"([{"call": "ScTestProbe.Pair", "args": ["path:Sign"]}])", "Sign has no ScTestProbe", 1},
        {"First", R"([{"set": "ScTestProbe.speed", "value": "fast"}])", "expected float, got a string \"fast\"", 1},
        {"First", R"([{"set": "ScTestProbe.list.5", "value": 1}])", "index 5 is past the end (3 items)", 1},
        {"First", R"([{"set": "path:Sign.visible", "value": true}])", "visible (active in the hierarchy) cannot be set", 1},
        {"First", R"([{"set": "scene.name", "value": "x"}])", "scene.name is read-only", 1},
        // refused before anything is written, so the object keeps what it had
        {"First", R"([{"set": "path:Sign.position", "value": [1e308, 0, 0]}])",
         "Vec3 [x, y, z]: item 0, 1e+308, is not finite as a 32-bit float", 1},
        {"First", R"([{"set": "ScTestProbe.speed", "value": 1e39}])", "the value 1e+39 is not finite as a 32-bit float", 1},
        {"First", R"([{"set": "path:Sign.name", "value": "a/b"}])", "expected a non-empty name without '/' or '#', got \"a/b\"", 1},
        {"First", R"([{"set": "path:Sign.name", "value": ""}])", "expected a non-empty name without '/' or '#', got \"\"", 1},
        {"First", R"([{"set": "path:Sign.tag", "value": ""}])", "expected a non-empty tag string, got \"\"", 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.script);
        Harness h;
        HeadlessOptions o = withScene(c.scene);
        o.frames = 10;  // a wait that should have been refused does not run for ever
        auto r = h.run(c.script, o);
        EXPECT_EQ(r.status, RunStatus::ScriptError);
        EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
        // Tells the two groups apart: 0 frames for a script refused on reading, 1 for a step that
        // failed at frame 1's Input point.
        EXPECT_EQ(r.frames, c.frames);
        auto errors = h.events("error");
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].find("text")->asString().find(c.message), std::string::npos);
    }
}

// --- watches -------------------------------------------------------------------------

struct WatchLine {
    int frame;
    std::string expr;
    std::string value;  // as dumped
    // Lets whole lists of lines be compared at once, which also checks their order and that there
    // are no extra ones.
    bool operator==(const WatchLine&) const = default;
    // Used by the test library to print a readable line when a comparison fails.
    friend std::ostream& operator<<(std::ostream& os, const WatchLine& w) {
        return os << w.frame << " " << w.expr << "=" << w.value;
    }
};

// Keeps the order of the trace. Values are dumped as JSON, so a string keeps its quotes and cannot
// be mistaken for null or a number.
std::vector<WatchLine> watchLines(const Harness& h) {
    std::vector<WatchLine> out;
    for (auto& e : h.events("watch"))
        out.push_back({int(e.find("frame")->asNumber()), e.find("expr")->asString(), e.find("value")->dump()});
    return out;
}

TEST(ScriptWatch, TracesTheValueWhenSetUpThenEachChange) {
    Harness h;
    auto r = h.run(R"([ {"watch": ["ScTestProbe.phase"]}, {"frames": 8} ])");
    // The run is 9 frames long, yet three lines are expected: one when the watch is set up and one
    // for each of the two changes.
    ASSERT_EQ(r.status, RunStatus::Ok) << r.message;
    EXPECT_EQ(watchLines(h), (std::vector<WatchLine>{
                                 {1, "ScTestProbe.phase", "0"},  // at the Input point of frame 1
                                 {3, "ScTestProbe.phase", "1"},  // the end of the frame that changed it
                                 {6, "ScTestProbe.phase", "2"},
                             }));
}

TEST(ScriptWatch, FollowsSceneSwitchesAndReadsNoneWithoutAnInstance) {
    Harness h;
    auto r = h.run(R"([ {"watch": ["ScTestProbe.label", "scene.name", "ScTestLabel.caption"]},
                        {"frames": 1}, {"load": "Second"},
                        {"frames": 2}, {"load": "Empty"},
                        {"frames": 1} ])");
    // Second is asked for in frame 2 and Empty in frame 4, after the 2-frame wait; each switch is
    // seen at the end of that same frame. The caption is already null from frame 2 on, so leaving
    // Second adds no line for it.
    ASSERT_EQ(r.status, RunStatus::Ok) << r.message;
    EXPECT_EQ(watchLines(h), (std::vector<WatchLine>{
                                 {1, "ScTestProbe.label", "\"probe\""},
                                 {1, "scene.name", "\"First\""},
                                 {1, "ScTestLabel.caption", "\"hello\""},
                                 // the switch at the end of frame 2 comes before the check
                                 {2, "ScTestProbe.label", "\"second\""},
                                 {2, "scene.name", "\"Second\""},
                                 {2, "ScTestLabel.caption", "null"},
                                 {4, "ScTestProbe.label", "null"},
                                 {4, "scene.name", "\"Empty\""},
                             }));
}

TEST(ScriptWatch, SeveralInstancesStillFailTheRun) {
    Harness h;
    auto r = h.run(R"([ {"watch": "ScTestProbe.count"}, {"frames": 1}, {"load": "Twins"}, {"frames": 3} ])");
    // A missing instance reads as null, but two of them leave no single value to trace. Twins
    // arrives at the end of frame 2 and the check made then fails the run, naming the line that
    // set up the watch.
    EXPECT_EQ(r.status, RunStatus::ScriptError);
    EXPECT_EQ(r.frames, 2u);
    EXPECT_NE(r.message.find("test.json:1: watch: ScTestProbe.count: 2 ScTestProbe components"), std::string::npos)
        << r.message;
}

// --- expressions ---------------------------------------------------------------------

TEST(ScriptExpr, ReadsWhatTheGrammarNames) {
    Harness h;
    std::vector<std::string> errors;
    // Loads and steps the world directly, without the runner or a script, so the expressions are
    // tested on their own. The two steps below explain the expected count of 2 and the game time
    // of 2/60 s.
    ASSERT_TRUE(h.world.loadSceneNow(0, errors));
    h.world.step(1.0 / 60);
    h.world.step(1.0 / 60);

    // The expected side is JSON text, with an optional tolerance as a third item, used here for
    // the rotation. Inactive objects count too: Hero, Lamp and Sign make engine.objects 3.
    test::expectReads(h.world, {
        {"ScTestProbe.speed", "1.5"},
        {"ScTestProbe.count", "2"},
        {"ScTestProbe.list", "[10, 20, 30]"},
        {"ScTestProbe.list.2", "30"},
        {"ScTestProbe.list.9", "null"},  // past the end
        {"ScTestProbe.routes", "\"list of 1 ScTestRoute\""},
        {"ScTestProbe.routes.0.speed", "2"},
        {"ScTestProbe.lamp", "false"},  // a reference to an object reads as its own flag
        {"ScTestProbe.lamp.name", "\"Lamp\""},
        {"ScTestProbe.lamp.visible", "false"},
        {"ScTestProbe.peer", "null"},
        {"ScTestProbe.peer.label", "null"},
        {"ScTestProbe.enabled", "true"},
        {"ScTestProbe.tag", "\"Player\""},
        {"ScTestProbe@Hero.speed", "1.5"},
        {"ScTestProbe@/Hero.speed", "1.5"},
        {"ScTestProbe.shared", "0"},
        {"tag:Player", "true"},
        {"tag:Player.name", "\"Hero\""},
        {"path:Hero/Lamp.active", "false"},  // inactive: found all the same
        {"path:Lamp.name", "\"Lamp\""},
        {"path:Nowhere.active", "null"},
        {"path:Sign.text", "\"hello\""},  // asked of its components
        {"path:Sign.enabled", "true"},
        {"path:Sign.position", "[0, 1, 2]"},
        {"path:Sign.rotation", "[0, 90, 0]", 1e-3},
        {"path:Sign.layer", "0"},
        {"ScTestLabel.text", "\"hello\""},
        {"ScTestLabel.caption", "\"hello\""},
        {"store.Level", "0"},
        {"time.scale", "1"},
        {"time.frame", "2"},
        {"time.game", "0.03333333333333333"},
        {"time.fps", "60"},  // asked for by the probe
        {"scene.name", "\"First\""},
        {"scene.index", "0"},
        {"engine.objects", "3"},
        {"engine.delayed", "1"},
        {"engine.routines", "0"},
    });

    // A published value reads through its getter, afresh each time.
    float volume = 0.25f;
    // The getter captures the local by reference, so changing `volume` is enough to change what
    // the next read gives.
    h.world.namedValues().publish("audio.volume", [&] { return JsonValue::number(volume, JsonValue::Precision::Float); });
    Expr e;
    std::string error;
    // The name was published by this world, so parse is given the world to look it up in. The
    // class expression in the test for a missing instance is parsed without one.
    ASSERT_TRUE(Expr::parse("audio.volume", e, error, &h.world));
    JsonValue v;
    ASSERT_TRUE(e.read(h.world, v, error));
    EXPECT_EQ(v.dump(), "0.25");
    // The parsed expression is used again without parsing, which shows that it holds no value from
    // the first read.
    volume = 1;
    ASSERT_TRUE(e.read(h.world, v, error));
    EXPECT_EQ(v.dump(), "1");
}

// No scene is set up here: the class names, fields and types come from the registrations above,
// which is enough to refuse these. The expected texts are parts of the messages, and several list
// the valid names in order.
TEST(ScriptExpr, BadExpressionsAreCaughtWhenParsed) {
    test::expectParseFaults({
        {"", "an empty expression"},
        {"tag:", "names no object"},
        {"ScTestProbe", "name a field, as ScTestProbe.field"},
        {"ScTestProbe.", "ends with a dot"},
        {"ScTestProbe..speed", "an empty name between dots"},
        {"ScTestProbe@.speed", "name the object after '@'"},
        {"Nope.x", "no component class \"Nope\""},
        {"ScTestProbe.list.x", "is a list (array of int): index it with a number"},
        {"ScTestProbe.routes.0.nope", "is a ScTestRoute with no field \"nope\" (fields: speed, name)"},
        {"ScTestProbe.lamp.colourz", "is an object; \"colourz\" is none of its subs"},
        {"ScTestProbe.peer.sped", "ScTestProbe has no field \"sped\""},
        {"path:Sign.text.x", "is a plain value and takes no sub \"x\""},
        {"time.nope", "no value \"time.nope\" (time.scale, time.game"},
        {"store", "name a key, as store.Level"},
    });
}

TEST(ScriptExpr, AClassWithoutAnInstanceReadsNoneOnlyWhenAsked) {
    Harness h;
    std::vector<std::string> errors;
    ASSERT_TRUE(h.world.loadSceneNow(h.content.sceneIndex("Second"), errors));
    Expr e;
    std::string error;
    ASSERT_TRUE(Expr::parse("ScTestLabel.caption", e, error));
    // Starts as a number, so the null found after the read must have been put there by it.
    JsonValue v = JsonValue::integer(1);
    ASSERT_TRUE(e.read(h.world, v, error, Expr::Missing::None));
    EXPECT_TRUE(v.isNull());
    // The same expression in the same world fails when a missing instance counts as an error, and
    // the message names the class.
    EXPECT_FALSE(e.read(h.world, v, error, Expr::Missing::Error));
    EXPECT_EQ(error, "no ScTestLabel in the loaded scene or the kept objects");
}

// --- the trace -------------------------------------------------------------------------

TEST(ScriptTrace, EveryLineStartsWithFrameTimeRealEventThenItsOwnFields) {
    Harness h;
    HeadlessOptions o;
    o.store = {{"Level", 2}};
    auto r = h.run(R"([ {"watch": "time.scale"},
                        {"set": "time.scale", "value": 0},
                        {"frames": 2},
                        {"expect": "time.game", "equals": 1} ])",
                   o);
    // The failure is wanted: the expect reads the game time 1/60 where it asks for 1, which adds
    // the error line that the field table needs.
    ASSERT_EQ(r.status, RunStatus::ExpectFailed);

    // The exact text of one line: the public format.
    const std::string& raw = h.trace.lines();
    // Compared as raw text, because parsing would hide a change in key order, spacing or number
    // format. Frame 1's step is already included in both times when the watch is set up.
    EXPECT_NE(raw.find("{\"frame\":1,\"time\":0.016666666666666666,\"real\":0.016666666666666666,"
                       "\"event\":\"watch\",\"expr\":\"time.scale\",\"value\":1}\n"),
              std::string::npos)
        << raw;

    struct Fields {
        const char* event;
        std::vector<std::string> fields;
    } expected[] = {
        {"store", {"key", "value"}},  {"scene", {"name"}},         {"watch", {"expr", "value"}},
        {"timescale", {"value"}},     {"error", {"text"}},
    };
    std::vector<std::string> seen;
    for (auto& line : h.events()) {
        ASSERT_TRUE(line.isObject());
        auto& m = line.members();
        // Guards the four indexed reads that follow.
        ASSERT_GE(m.size(), 4u);
        EXPECT_EQ(m[0].first, "frame");
        EXPECT_TRUE(m[0].second.isInt());
        EXPECT_EQ(m[1].first, "time");
        EXPECT_EQ(m[2].first, "real");
        EXPECT_EQ(m[3].first, "event");
        const std::string& event = m[3].second.asString();
        seen.push_back(event);
        // An event missing from the table has its four common keys checked and nothing more, so a
        // new kind of event does not break this test.
        for (auto& f : expected)
            if (event == f.event) {
                std::vector<std::string> names;
                // Starts at 4 to skip the common keys. The names are compared in order, so
                // swapping two fields of an event fails as well.
                for (size_t i = 4; i < m.size(); ++i) names.push_back(m[i].first);
                EXPECT_EQ(names, f.fields) << event;
            }
    }
    // Without this a kind of event that never occurred would pass, since its fields would not have
    // been compared at all.
    for (auto& f : expected) EXPECT_NE(std::find(seen.begin(), seen.end(), f.event), seen.end()) << f.event;

    // Game time stands still at scale 0 while real time goes on.
    auto last = h.events().back();
    // The wait of 2 frames after frame 1 puts the failing expect in frame 3.
    EXPECT_EQ(last.find("frame")->asNumber(), 3);
    // The scale became 0 at frame 1's Input point, after that frame's step had been added, so game
    // time stays at exactly one step.
    EXPECT_EQ(last.find("time")->asNumber(), 1.0 / 60);
    // Three steps added up can differ from 3/60 in the last bits, hence the comparison with a
    // small tolerance, unlike the single step above.
    EXPECT_DOUBLE_EQ(last.find("real")->asNumber(), 3.0 / 60);
}

}  // namespace
