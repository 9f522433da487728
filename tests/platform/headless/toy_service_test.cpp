// A service written entirely outside the engine's files, as physics or navigation are:
// registered beside its class, made by the runner, found by type, with a script step
// that spans frames, a value it publishes, a class check on its component and one
// batch of contacts a step. Its collider derives from the engine's and inherits its
// fields. If any of these needs an edit to the core, this file stops compiling or
// these tests fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/content/class_check.h"
#include "platform/content/content.h"
#include "platform/core/collider.h"
#include "platform/core/contact.h"
#include "platform/core/service.h"
#include "platform/core/trace.h"
#include "platform/core/world.h"
#include "platform/headless/headless.h"
#include "platform/script/script_step.h"
#include "tests/support/trace_events.h"

using namespace ph;

namespace {

// A ring-shaped sensor: the engine's collider plus a field of its own.
class ToyRingCollider : public Collider {
public:
    float thickness = 0.1f;  // m, > 0
};
PH_COMPONENT(ToyRingCollider, PH_BASE(Collider), PH_FIELD(thickness));

// A buoy the sonar hears: within `range` of another buoy, both get a contact enter;
// out of range again, an exit. Records what it hears as log lines.
class ToyBuoy : public Component {
public:
    float range = 1;  // m, > 0

    void onContactEnter(Collider& other) override { world().log(object().name() + " hears " + other.object().name()); }
    void onContactExit(Collider& other) override { world().log(object().name() + " loses " + other.object().name()); }

    void checkContent(ClassCheck& check) const {
        if (!(range > 0)) check.fail("range", "must be above 0 m, got " + std::to_string(range));
    }
};
PH_COMPONENT(ToyBuoy, PH_FIELD(range), PH_CHECK(checkContent));

// Each physics step, pairs of buoys whose distance crosses the smaller range make
// enters and exits, handed to the world as one batch.
class ToySonar : public System {
public:
    explicit ToySonar(World& world) {
        world.namedValues().publish("sonar.pings", [this] { return JsonValue::integer(pings); });
    }

    void physics(World& world, float dt) override {
        if (dt == 0) return;  // a frozen game hears nothing new
        buoys.clear();
        world.forEachObject([&](Object& o) {
            if (auto* b = o.getComponent<ToyBuoy>(); b && o.activeInHierarchy()) buoys.push_back(b);
        });
        events.clear();
        for (size_t i = 0; i < buoys.size(); ++i)
            for (size_t j = i + 1; j < buoys.size(); ++j) hear(*buoys[i], *buoys[j]);
        if (!events.empty()) world.deliverContacts(events);
    }

    int pings = 0;   // contact enters so far
    int batches = 0;

private:
    void hear(ToyBuoy& a, ToyBuoy& b) {
        bool near = length(a.object().position() - b.object().position()) <= std::min(a.range, b.range);
        auto key = std::make_pair(&a, &b);
        bool was = std::find(touching.begin(), touching.end(), key) != touching.end();
        if (near == was) return;
        if (near) touching.push_back(key);
        else touching.erase(std::find(touching.begin(), touching.end(), key));
        ContactKind kind = near ? ContactKind::ContactEnter : ContactKind::ContactExit;
        if (near) ++pings;
        if (events.empty()) ++batches;
        Collider* ca = a.object().getComponent<Collider>();
        Collider* cb = b.object().getComponent<Collider>();
        events.push_back({&a.object(), cb, kind, ca});
        events.push_back({&b.object(), ca, kind, cb});
    }

    std::vector<ToyBuoy*> buoys;
    std::vector<ContactEvent> events;
    std::vector<std::pair<ToyBuoy*, ToyBuoy*>> touching;
};
PH_SERVICE(ToySonar, Physics);

// {"sonar_wait": N, "timeout": S}: waits until the sonar has heard N pings.
class SonarWait : public StepAction {
public:
    int pings = 0;
    Status run(StepRun& r) const override {
        ToySonar* sonar = r.world().service<ToySonar>();
        if (!sonar) return r.fail("no sonar in this world");
        return sonar->pings >= pings ? Status::Done : Status::Wait;
    }
    std::string timedOut(StepRun& r) const override {
        return "heard " + std::to_string(r.world().service<ToySonar>()->pings) + " of " + std::to_string(pings) + " pings";
    }
};
PH_SCRIPT_STEP("sonar_wait", +[](StepParse& p) -> std::unique_ptr<StepAction> {
    if (!p.value().isInt() || p.value().asNumber() < 1)
        return p.error(p.value(), "sonar_wait takes a number of pings >= 1; got " + p.value().dump());
    auto step = std::make_unique<SonarWait>();
    step->pings = int(p.value().asNumber());
    return step;
}, {}, 2);

// Two buoys 3 m apart on x; a script walks one toward the other.
constexpr const char* kHarbour = R"({ "objects": [
    { "name": "North", "position": [0, 0, 0],
      "components": [ { "type": "ToyRingCollider", "isTrigger": true, "center": [2, 2, 2], "thickness": 0.25 },
                      { "type": "ToyBuoy", "range": 1.5 } ] },
    { "name": "South", "position": [3, 0, 0],
      "components": [ { "type": "ToyRingCollider" }, { "type": "ToyBuoy", "range": 2 } ] } ] })";

struct Harbour {
    Trace trace;
    Content content;
    World world;

    explicit Harbour(const char* scene = kHarbour) {
        content.addScene("Harbour", scene, "Harbour.json");
        world.setLogToStderr(false);
        world.setTrace(&trace);
        world.setSceneSource(&content);
    }
    HeadlessResult run(std::string_view script) {
        HeadlessOptions o;
        o.scriptText = std::string(script);
        o.scriptName = "harbour.json";
        return runHeadless(world, o);
    }
    std::vector<std::string> logs() const {
        std::vector<std::string> out;
        for (auto& v : test::traceEvents(trace, "log")) out.push_back(v.find("text")->asString() + "@" + v.find("frame")->dump());
        return out;
    }
};

TEST(ToyService, RunsBesideTheCoreWithItsStepValueCheckContactsAndDerivedCollider) {
    Harbour h;
    // South moves to 1.5 m from North in frame 2 (within both ranges), back in frame 5.
    HeadlessResult r = h.run(R"([
        {"frames": 1},
        {"set": "path:South.position", "value": [1.5, 0, 0]},
        {"sonar_wait": 1},
        {"expect": "sonar.pings", "equals": 1},
        {"frames": 2},
        {"set": "path:South.position", "value": [4, 0, 0]},
        {"frames": 1} ])");
    ASSERT_EQ(r.status, RunStatus::Ok) << r.message;

    ToySonar* sonar = h.world.service<ToySonar>();
    ASSERT_NE(sonar, nullptr) << "the runner makes every linked service";
    EXPECT_EQ(sonar->pings, 1);
    EXPECT_EQ(sonar->batches, 2) << "one batch for the enter pair, one for the exit pair";
    EXPECT_EQ(h.logs(), (std::vector<std::string>{"North hears South@2", "South hears North@2", "North loses South@5",
                                                  "South loses North@5"}))
        << "both sides, in creation order of the receivers, after the physics step of the frame the move was made";

    // The derived collider took its inherited fields from the file, and its own.
    auto* ring = h.world.find("North")->getComponent<ToyRingCollider>();
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->isTrigger);
    EXPECT_EQ(ring->center, (Vec3{2, 2, 2}));
    EXPECT_EQ(ring->thickness, 0.25f);
    EXPECT_EQ(h.world.find("South")->getComponent<Collider>(), h.world.find("South")->getComponent<ToyRingCollider>())
        << "found as the base class too";
}

TEST(ToyService, ItsStepTimesOutAndItsCheckFailsTheScene) {
    {
        Harbour h;
        HeadlessResult r = h.run(R"([{"sonar_wait": 1, "timeout": 0.05}])");
        EXPECT_EQ(r.status, RunStatus::ScriptError);
        EXPECT_NE(r.message.find("harbour.json:1: sonar_wait: timed out: heard 0 of 1 pings"), std::string::npos)
            << r.message;
    }
    {
        Harbour h;
        HeadlessResult r = h.run(R"([{"sonar_wait": 0}])");
        EXPECT_EQ(r.status, RunStatus::ScriptError);
        EXPECT_EQ(r.frames, 0u) << "refused when the script is read";
        EXPECT_NE(r.message.find("sonar_wait takes a number of pings >= 1; got 0"), std::string::npos) << r.message;
    }
    {
        Harbour h(R"({ "objects": [
            { "name": "Reef", "components": [ { "type": "ToyBuoy",
                                                "range": -2 } ] } ] })");
        std::vector<std::string> errors;
        EXPECT_FALSE(h.content.check(0, errors));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], "Harbour.json:3: Reef: ToyBuoy.range: must be above 0 m, got -2.000000");
        HeadlessResult r = h.run("[]");
        EXPECT_EQ(r.status, RunStatus::ContentError);
        EXPECT_EQ(h.world.find("Reef"), nullptr) << "nothing of a failing scene is built";
    }
}

}  // namespace
