// Trigger and contact pairs: which pairs report, once per overlap, to both sides, in
// the engine's order; colliders that leave and come back; time scale 0; the swept
// path of a fast body; a glancing hit that is over within a sub-step.
#include <gtest/gtest.h>

#include <functional>

#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "tests/platform/physics/physics_fixture.h"

namespace ph::test {
namespace {

// Launches its body like a slingshot stone: an impulse along its own forward axis at start.
class PtLauncher : public Component {
public:
    float impulse = 40;  // N·s
    void start() override { object().getComponent<RigidBody>()->addRelativeForce({0, 0, impulse}, ForceMode::Impulse); }
};
PH_COMPONENT(PtLauncher, PH_FIELD(impulse));

// Logs the frame's late pass and GUI pass around the contact callbacks.
class PtOrder : public Component {
public:
    void lateUpdate() override { gContacts.push_back("late @" + std::to_string(time().frame)); }
    void onGui() override { gContacts.push_back("gui @" + std::to_string(time().frame)); }
    void onTriggerEnter(Collider& o) override { gContacts.push_back("enter " + o.object().name() + " @" + std::to_string(time().frame)); }
};
PH_COMPONENT(PtOrder);

std::string kinematicBox(Vec3 size, bool trigger = false) {
    return std::string("{ \"type\": \"RigidBody\", \"isKinematic\": true }, ") + box(size, trigger);
}

// Moves `o` by `step` at the input point of every frame, as game code would.
void moveEachFrame(PhysicsScene& s, Object& o, Vec3 step) {
    s.world.setInputHandler([&o, step] { o.setPosition(o.position() + step); });
}

TEST(Contacts, KinematicBodyMovedByCodeEntersAndExitsATriggerOnceEach) {
    PhysicsScene s(sceneOf({object("Zone", {0, 0, 0}, box({2, 2, 2}, true) + ", " + kRecorder),
                            object("Mover", {-3, 0, 0}, kinematicBox({0.5f, 0.5f, 0.5f}) + ", " + kRecorder)}));
    moveEachFrame(s, s.obj("Mover"), {0.25f, 0, 0});
    s.frames(30);
    // Enters at x = -1.25 + 0.25 (frame 8, overlapping from -1.25 exclusive), leaves after x = 1.25.
    EXPECT_EQ(gContacts, (ContactLog{"Zone: trigger enter Mover @8", "Mover: trigger enter Zone @8",
                                     "Zone: trigger exit Mover @18", "Mover: trigger exit Zone @18"}));
}

// A pair of overlapping colliders, A then B in the file; what each kind of pair reports.
TEST(Contacts, PairingRules) {
    const std::string floorA = box({4, 1, 4});
    struct Case {
        const char* what;
        std::string a, b;  // components
        Vec3 bAt;
        const char* reports;  // "trigger", "contact" or "" (none)
    } cases[] = {
        {"static trigger, static solid", box({2, 2, 2}, true), box({1, 1, 1}), {0, 0, 0}, ""},
        {"static trigger, static trigger", box({2, 2, 2}, true), box({1, 1, 1}, true), {0, 0, 0}, ""},
        {"static solid, static solid", box({2, 2, 2}), box({1, 1, 1}), {0, 0, 0}, ""},
        {"static trigger, kinematic solid", box({2, 2, 2}, true), kinematicBox({1, 1, 1}), {0, 0, 0}, "trigger"},
        {"static solid, kinematic trigger", box({2, 2, 2}), kinematicBox({1, 1, 1}, true), {0, 0, 0}, "trigger"},
        {"static solid, kinematic solid", box({2, 2, 2}), kinematicBox({1, 1, 1}), {0, 0, 0}, ""},
        {"kinematic solid, kinematic solid", kinematicBox({2, 2, 2}), kinematicBox({1, 1, 1}), {0, 0, 0}, ""},
        {"kinematic trigger, kinematic solid", kinematicBox({2, 2, 2}, true), kinematicBox({1, 1, 1}), {0, 0, 0}, "trigger"},
        {"a floor, a body resting on it", floorA, "{ \"type\": \"RigidBody\" }, " + box({1, 1, 1}), {0, 1, 0}, "contact"},
        {"a floor, a kinematic box resting on it", floorA, kinematicBox({1, 1, 1}), {0, 1, 0}, ""},
        {"a static trigger, a body falling in it", box({4, 4, 4}, true), "{ \"type\": \"RigidBody\" }, " + box({1, 1, 1}), {0, 0, 0}, "trigger"},
        {"a body's trigger, a static solid", box({4, 1, 4}), "{ \"type\": \"RigidBody\", \"useGravity\": false }, " + box({1, 1, 1}, true), {0, 0.7f, 0}, "trigger"},
    };
    for (const Case& c : cases) {
        PhysicsScene s(sceneOf({object("A", {0, 0, 0}, c.a + ", " + kRecorder), object("B", c.bAt, c.b + ", " + kRecorder)}));
        s.frames(30);
        ContactLog want;
        if (std::string(c.reports) == "trigger") want = {"A: trigger enter B @1", "B: trigger enter A @1"};
        if (std::string(c.reports) == "contact") want = {"A: contact enter B @1", "B: contact enter A @1"};
        EXPECT_EQ(gContacts, want) << c.what;
    }
}

TEST(Contacts, ColliderThatLeavesSendsNoExitAndComesBackAsANewEntry) {
    PhysicsScene s(sceneOf({object("Zone", {0, 0, 0}, box({2, 2, 2}, true) + ", " + kRecorder),
                            object("Mover", {0, 0, 0}, kinematicBox({0.5f, 0.5f, 0.5f}) + ", " + kRecorder)}));
    s.frames(1);
    auto& col = s.get<BoxCollider>("Mover");
    struct Step {
        std::function<void()> change;
        ContactLog log;  // what the next frame reports
    } steps[] = {
        {[&] { col.setEnabled(false); }, {}},
        {[&] { col.setEnabled(true); }, {"Zone: trigger enter Mover @3", "Mover: trigger enter Zone @3"}},
        {[&] { s.obj("Mover").setActive(false); }, {}},
        {[&] { s.obj("Mover").setActive(true); }, {"Zone: trigger enter Mover @5", "Mover: trigger enter Zone @5"}},
        // Off and on again between two steps: still a new entry.
        {[&] {
             col.setEnabled(false);
             col.setEnabled(true);
         }, {"Zone: trigger enter Mover @6", "Mover: trigger enter Zone @6"}},
        {[&] { s.obj("Zone").setActive(false); }, {}},
        {[&] { s.obj("Zone").setActive(true); }, {"Zone: trigger enter Mover @8", "Mover: trigger enter Zone @8"}},
    };
    ASSERT_EQ(gContacts, (ContactLog{"Zone: trigger enter Mover @1", "Mover: trigger enter Zone @1"}));
    for (size_t i = 0; i < std::size(steps); ++i) {
        gContacts.clear();
        steps[i].change();
        s.frames(1);
        EXPECT_EQ(gContacts, steps[i].log) << "step " << i;
    }
}

TEST(Contacts, DeliveredAfterTheLatePassAndBeforeTheGuiPass) {
    PhysicsScene s(sceneOf({object("Zone", {0, 0, 0}, box({2, 2, 2}, true) + ", { \"type\": \"PtOrder\" }"),
                            object("Mover", {0, 0, 0}, kinematicBox({0.5f, 0.5f, 0.5f}) + ", " + kRecorder)}));
    s.frames(1);
    EXPECT_EQ(gContacts, (ContactLog{"late @1", "enter Mover @1", "Mover: trigger enter Zone @1", "gui @1"}));
}

TEST(Contacts, NothingMovesOrReportsAtTimeScaleZero) {
    PhysicsScene s(sceneOf({object("Zone", {0, 0, 0}, box({2, 2, 2}, true) + ", " + kRecorder),
                            object("Mover", {-3, 0, 0}, kinematicBox({0.5f, 0.5f, 0.5f}) + ", " + kRecorder),
                            object("Ball", {5, 5, 0}, "{ \"type\": \"RigidBody\" }, { \"type\": \"SphereCollider\" }")}));
    s.frames(2);
    const Vec3 ball = s.obj("Ball").position();
    EXPECT_LT(ball.y, 5.0f);
    s.world.setTimeScale(0);
    s.obj("Mover").setPosition({0, 0, 0});  // into the zone while paused
    s.frames(10);
    EXPECT_EQ(s.obj("Ball").position(), ball);
    EXPECT_TRUE(gContacts.empty());
    EXPECT_EQ(s.physics().subStepsOfLastStep(), 0);
    s.world.setTimeScale(1);
    s.frames(1);
    EXPECT_EQ(gContacts, (ContactLog{"Zone: trigger enter Mover @13", "Mover: trigger enter Zone @13"}));
    EXPECT_LT(s.obj("Ball").position().y, ball.y);
}

TEST(Contacts, FastTriggerBodyReportsEachColliderItsSweptPathCrosses) {
    // A 0.1 m stone at 40 m/s passes 0.3 m off the axis of 0.3 m capsules: it overlaps
    // each for 0.53 m of its path, less than its 0.67 m per step. After frame 7 it is at
    // z = 4.67, after frame 8 at 5.33: both outside the capsule at z = 5.
    auto capsule = [](const char* name, float z) {
        return object(name, {0, 0, z}, "{ \"type\": \"CapsuleCollider\", \"radius\": 0.3, \"height\": 2 }, " + std::string(kRecorder));
    };
    auto stone = [](bool continuous) {
        return object("Stone", {0.3f, 0, 0},
                      "{ \"type\": \"RigidBody\", \"continuous\": " + std::string(continuous ? "true" : "false") +
                          " }, { \"type\": \"SphereCollider\", \"radius\": 0.1, \"isTrigger\": true }, "
                          "{ \"type\": \"PtLauncher\", \"impulse\": 40 }, " + kRecorder);
    };
    struct Case {
        const char* what;
        std::vector<std::string> objects;
        ContactLog enters;
    } cases[] = {
        {"one capsule", {capsule("Teacher", 5), stone(true)}, {"Teacher: trigger enter Stone @8", "Stone: trigger enter Teacher @8"}},
        {"two capsules", {capsule("Body", 5), capsule("Head", 9), stone(true)},
         {"Body: trigger enter Stone @8", "Stone: trigger enter Body @8", "Head: trigger enter Stone @14", "Stone: trigger enter Head @14"}},
        {"not continuous: between two steps, unseen", {capsule("Teacher", 5), stone(false)}, {}},
    };
    for (const Case& c : cases) {
        std::string text = "{ \"objects\": [";
        for (size_t i = 0; i < c.objects.size(); ++i) text += (i ? ",\n" : "\n") + c.objects[i];
        PhysicsScene s(text + "] }");
        s.frames(30);
        ContactLog enters;
        for (auto& line : gContacts)
            if (line.find("enter") != std::string::npos) enters.push_back(line);
        EXPECT_EQ(enters, c.enters) << c.what;
    }
}

// A solid body fired through a thin trigger, from 20 starting points spread over one
// step's travel so that every phase of the sub-steps is met.
std::string firedStone(float z, float speed, const std::string& collider) {
    return object("Stone", {0, 0, z},
                  R"({ "type": "RigidBody", "continuous": true, "useGravity": false }, )" + collider +
                      R"(, { "type": "PtLauncher", "impulse": )" + std::to_string(speed) + " }, " + kRecorder);
}

int count(const ContactLog& log, const std::string& line) {
    int n = 0;
    for (auto& l : log) n += l.starts_with(line);
    return n;
}

TEST(Contacts, AFastContinuousSolidBodyEntersAThinTriggerOnceFromEveryPlacement) {
    // A 5 cm stone through a 5 cm trigger: overlapping for 0.1 m of its path, less
    // than a step's travel at any of these speeds.
    for (float speed : {10.0f, 30.0f, 60.0f}) {
        for (int k = 0; k < 20; ++k) {
            const float z = -float(k) / 20 * speed / 60;
            PhysicsScene s(sceneOf({object("Zone", {0, 0, 3}, box({2, 2, 0.05f}, true) + ", " + kRecorder),
                                    firedStone(z, speed, R"({ "type": "SphereCollider", "radius": 0.025 })")}));
            s.frames(40);
            SCOPED_TRACE(std::to_string(speed) + " m/s from z = " + std::to_string(z));
            EXPECT_EQ(count(gContacts, "Zone: trigger enter Stone"), 1);
            EXPECT_EQ(count(gContacts, "Stone: trigger enter Zone"), 1);
            EXPECT_EQ(count(gContacts, "Stone: trigger exit Zone"), 1) << "the step after the enter";
            EXPECT_GT(s.obj("Stone").position().z, 3.5f) << "a trigger does not stop it";
        }
    }
}

TEST(Contacts, ASolidBodyDeflectedInsideASubStepReportsItsContact) {
    // A continuous 0.1 m stone at 40 m/s passing 0.2 m off a 0.3 m capsule's axis
    // glances off it within one sub-step and is well clear by the sub-step's end.
    for (const char* teacher : {"", R"({ "type": "RigidBody", "isKinematic": true }, )"}) {
        for (int k = 0; k < 20; ++k) {
            const float z = -float(k) / 20 * 40 / 60;
            PhysicsScene s(sceneOf({object("Teacher", {0.2f, 0, 5},
                                           std::string(teacher) + R"({ "type": "CapsuleCollider", "radius": 0.3, "height": 2 }, )" + kRecorder),
                                    firedStone(z, 40, R"({ "type": "SphereCollider", "radius": 0.1 })")}));
            s.frames(30);
            SCOPED_TRACE(std::string(*teacher ? "kinematic" : "static") + " capsule, stone from z = " + std::to_string(z));
            const Vec3 v = s.get<RigidBody>("Stone").velocity();
            EXPECT_GT(std::fabs(v.x) + std::fabs(40 - v.z), 1.0f) << "it glances off";
            EXPECT_EQ(count(gContacts, "Stone: contact enter Teacher"), 1);
            EXPECT_EQ(count(gContacts, "Teacher: contact enter Stone"), 1);
        }
    }
}

TEST(Contacts, AStaticMovedUnderABodyPairsWithTriggersFromTheNextStep) {
    PhysicsScene s(sceneOf({object("Zone", {0, 0, 0}, box({2, 2, 2}, true) + ", " + kRecorder),
                            object("Crate", {0, 0, 0}, box({0.5f, 0.5f, 0.5f}) + ", " + kRecorder),
                            object("Cart", {5, 0, 0}, "{ \"type\": \"RigidBody\", \"isKinematic\": true }")}));
    s.frames(2);
    EXPECT_TRUE(gContacts.empty()) << "two statics";
    s.obj("Crate").setParent(&s.obj("Cart"));  // keeps its place, now goes with the cart
    s.frames(1);
    EXPECT_EQ(gContacts, (ContactLog{"Zone: trigger enter Crate @3", "Crate: trigger enter Zone @3"}));
    s.obj("Cart").setPosition({10, 0, 0});
    s.frames(1);
    EXPECT_EQ(gContacts.back(), "Crate: trigger exit Zone @4");
}

// Stands in for a navigation agent: the navigation service tells physics what one is.
class PtAgent : public Component {};
PH_COMPONENT(PtAgent);

TEST(Contacts, AnAgentsCollidersPairWithTriggersAndAreNotStatic) {
    Physics::setAgentTest([](const Object& o) { return o.getComponent<PtAgent>() != nullptr; });
    PhysicsScene s(sceneOf({object("Zone", {0, 0, 0}, box({2, 2, 2}, true) + ", " + kRecorder),
                            object("Wall", {0, 0, 0}, box({1, 1, 1}) + ", " + kRecorder),
                            "{ \"name\": \"Teacher\", \"position\": [5, 0, 0], \"components\": [ { \"type\": \"PtAgent\" } ], "
                            "\"children\": [ " + object("Body", {0, 0, 0}, box({0.6f, 1.8f, 0.6f}) + ", " + kRecorder) + " ] }"}));
    EXPECT_TRUE(s.physics().isStatic(s.get<BoxCollider>("Wall")));
    EXPECT_FALSE(s.physics().isStatic(s.get<BoxCollider>("Teacher/Body"))) << "an agent on an ancestor counts";
    s.obj("Teacher").setPosition({0, 0, 0});  // the agent walks into the zone and the wall
    s.frames(1);
    EXPECT_EQ(gContacts, (ContactLog{"Zone: trigger enter Body @1", "Body: trigger enter Zone @1"}))
        << "an agent pairs with triggers; agent and wall are two solids without a simulated body";
    Physics::setAgentTest(nullptr);
}

// A teacher's trigger (her reach) as a child of the object that moves her, overlapping
// her own capsule: the two never pair, whatever moves her; a zone she stands in does.
TEST(Contacts, ABodysOwnCollidersNeverPair) {
    Physics::setAgentTest([](const Object& o) { return o.getComponent<PtAgent>() != nullptr; });
    const char* movers[] = {R"({ "type": "RigidBody", "isKinematic": true })",
                            R"({ "type": "RigidBody", "useGravity": false })", R"({ "type": "PtAgent" })"};
    for (const char* mover : movers) {
        SCOPED_TRACE(mover);
        PhysicsScene s(sceneOf({object("Zone", {0, 0, 0}, box({4, 4, 4}, true) + ", " + kRecorder),
                                R"({ "name": "Teacher", "components": [ )" + std::string(mover) +
                                    R"(, { "type": "CapsuleCollider", "radius": 0.3, "height": 1.8 }, )" + kRecorder +
                                    R"( ], "children": [ )" +
                                    object("Reach", {0, 0, 0.3f}, box({1, 1, 1}, true) + ", " + kRecorder) + " ] }"}));
        s.frames(3);
        std::sort(gContacts.begin(), gContacts.end());
        EXPECT_EQ(gContacts, (ContactLog{"Reach: trigger enter Zone @1", "Teacher: trigger enter Zone @1",
                                         "Zone: trigger enter Reach @1", "Zone: trigger enter Teacher @1"}));
    }
    Physics::setAgentTest(nullptr);
}

}  // namespace
}  // namespace ph::test
