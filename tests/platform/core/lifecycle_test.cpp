// The engine's moments, pinned down with a component that records every callback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "tests/platform/core/code_scenes.h"

using namespace ph;
using ph::test::CodeScenes;

namespace {

// The tests work from a single log: every recorder appends who was called, with what, in which
// frame, and a test compares the log, or one object's share of it, with an exact list. That pins
// the order of calls as well as the frame each falls in. Scenes are built from code by the
// functions given to scenes.add; load wakes one without stepping a frame, frames steps the world,
// and duringNextFrame runs an action inside one stepped frame. The log is global and keeps
// growing, so tests clear it to narrow the comparison to what follows.
struct Call {
    uint64_t frame;
    std::string who;
    std::string what;
    // Lets EXPECT_EQ compare whole logs entry by entry; the frame counts too, so the right
    // callback one frame late is a failure.
    bool operator==(const Call&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Call& c) {
    return os << "{" << c.frame << ", " << c.who << ", " << c.what << "}";
}
using Calls = std::vector<Call>;

// Shared by all recorders of a test, which is what makes the order between different objects
// visible.
Calls gCalls;

class LcRecorder : public Component {
public:
    std::string label;
    bool recordUpdates = true;
    // A label, when set, replaces the object's name, so two objects with the same name can be told
    // apart. The frame is read at the moment of the call: callbacks made by a load before any step
    // carry frame 0.
    void note(const char* what) {
        gCalls.push_back({world().time().frame, label.empty() ? object().name() : label, what});
    }
    void wake() override { note("wake"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void start() override { note("start"); }
    void update() override {
        if (recordUpdates) note("update");
    }
    // Still reads world() and the object's name, so it relies on both being reachable while the
    // component is being destroyed.
    void onDestroy() override { note("destroy"); }
};
PH_COMPONENT(LcRecorder, PH_FIELD(label));

// Matches the recorded name exactly and keeps the firing order. An object whose recorder has a
// label is found by that label: only("duplicate") works where only("Music") would return nothing.
// The result is a copy, so clearing the log later does not change it.
Calls only(const std::string& who) {
    Calls out;
    for (auto& c : gCalls)
        if (c.who == who) out.push_back(c);
    return out;
}

class Lifecycle : public ph::test::WorldFixture {
protected:
    // The log is a global that outlives each test; without the clear, a test would begin with the
    // calls of the one before it.
    void SetUp() override {
        WorldFixture::SetUp();
        gCalls.clear();
    }
};

// For use in a scene's build function. The scene is passed for a root only; a child gets its place
// from its parent. Adding the recorder before switching the object off wakes nothing there, so an
// object built with active = false leaves no entry in the log until something activates it.
Object* recorded(World& w, Scene& s, const std::string& name, Object* parent = nullptr, bool active = true) {
    Object* o = w.createObject(name, parent, parent ? nullptr : &s);
    o->addComponent<LcRecorder>();
    o->setActive(active);
    return o;
}

TEST_F(Lifecycle, SceneWakesInFileOrderBeforeAnyStartThenUpdates) {
    scenes.add("One", [](World& w, Scene& s) {
        Object* a = recorded(w, s, "A");
        recorded(w, s, "A1", a);
        recorded(w, s, "B");
    });
    scenes.add("Two", [](World& w, Scene& s) {
        recorded(w, s, "C");
        recorded(w, s, "D");
    });
    load("One");
    // Wake and enable come as a pair per object, parent before child, and a root's whole tree
    // comes before the next root: A is enabled before A1 wakes.
    EXPECT_EQ(gCalls, (Calls{{0, "A", "wake"}, {0, "A", "enable"}, {0, "A1", "wake"}, {0, "A1", "enable"},
                             {0, "B", "wake"}, {0, "B", "enable"}}));
    gCalls.clear();
    frames(1);
    // All the starts run before the first update, so an update can count on every object that
    // started in this frame.
    EXPECT_EQ(gCalls, (Calls{{1, "A", "start"}, {1, "A1", "start"}, {1, "B", "start"},
                             {1, "A", "update"}, {1, "A1", "update"}, {1, "B", "update"}}));

    // A load requested in frame 2 happens at its end: the old scene goes, then the new wakes.
    gCalls.clear();
    duringNextFrame([&] { world.loadScene("Two"); });
    // The old scene goes root by root, and within a root's tree every disable comes before the
    // first destroy: A, A1 disabled, then A, A1 destroyed, and B only then. The new scene's wakes
    // still carry frame 2; its starts have to wait for frame 3.
    EXPECT_EQ(gCalls, (Calls{{2, "A", "update"}, {2, "A1", "update"}, {2, "B", "update"},
                             {2, "A", "disable"}, {2, "A1", "disable"}, {2, "A", "destroy"}, {2, "A1", "destroy"},
                             {2, "B", "disable"}, {2, "B", "destroy"},
                             {2, "C", "wake"}, {2, "C", "enable"}, {2, "D", "wake"}, {2, "D", "enable"}}));
    gCalls.clear();
    frames(1);
    EXPECT_EQ(gCalls, (Calls{{3, "C", "start"}, {3, "D", "start"}, {3, "C", "update"}, {3, "D", "update"}}));
    EXPECT_EQ(world.activeScene()->name(), "Two");
}

TEST_F(Lifecycle, ActivatedInFrameNStartsInNPlus1) {
    scenes.add("S", [](World& w, Scene& s) { recorded(w, s, "A", nullptr, false); });
    load("S");
    frames(2);
    // An object that was never active does not even wake.
    EXPECT_TRUE(gCalls.empty());
    Object* a = nullptr;
    // find() sees active objects only, so the inactive A has to be picked out of a walk over all
    // objects.
    world.forEachObject([&](Object& o) { a = o.name() == "A" ? &o : a; });
    ASSERT_NE(a, nullptr);
    duringNextFrame([&] { a->setActive(true); });  // frame 3
    frames(1);
    // Wake and enable happen at once, inside setActive, but frame 3 gives A neither a start nor an
    // update; both come in frame 4.
    EXPECT_EQ(only("A"), (Calls{{3, "A", "wake"}, {3, "A", "enable"}, {4, "A", "start"}, {4, "A", "update"}}));
}

// Wake depends on the object being active, enable and start on the component being enabled as
// well.
TEST_F(Lifecycle, DisabledComponentWakesButNeverStartsUntilEnabled) {
    LcRecorder* r = nullptr;
    scenes.add("S", [&](World& w, Scene& s) {
        Object* o = w.createObject("A", nullptr, &s);
        r = o->addComponent<LcRecorder>();
        r->setEnabled(false);
    });
    load("S");
    frames(3);
    EXPECT_EQ(gCalls, (Calls{{0, "A", "wake"}}));
    duringNextFrame([&] { r->setEnabled(true); });  // frame 4
    frames(1);
    // Enabling brings no second wake: the one from frame 0 stands.
    EXPECT_EQ(gCalls, (Calls{{0, "A", "wake"}, {4, "A", "enable"}, {5, "A", "start"}, {5, "A", "update"}}));
}

// A component that switches another on from its start: the other waits a frame.
class LcActivator : public Component {
public:
    ObjectRef target;
    // Wakes and enables the target inside this call, so it becomes eligible for a start while the
    // start pass is already running.
    void start() override { target->setActive(true); }
};
PH_COMPONENT(LcActivator, PH_FIELD(target));

// Switches another component off and on again from its start.
class LcToggler : public Component {
public:
    Ref<LcRecorder> target;
    // The target was due to start in this same pass. Going off and on again costs it that place,
    // although it ends up enabled just as before.
    void start() override {
        target->setEnabled(false);
        target->setEnabled(true);
    }
};
PH_COMPONENT(LcToggler, PH_FIELD(target));

TEST_F(Lifecycle, ReenabledDuringTheStartPassWaitsForTheNextFrame) {
    scenes.add("S", [](World& w, Scene& s) {
        auto* toggler = w.createObject("A", nullptr, &s)->addComponent<LcToggler>();  // starts first
        toggler->target = recorded(w, s, "B")->getComponent<LcRecorder>();
    });
    load("S");
    frames(2);
    // B loses its frame 1 update along with its start: no update comes before the start.
    EXPECT_EQ(only("B"), (Calls{{0, "B", "wake"}, {0, "B", "enable"}, {1, "B", "disable"}, {1, "B", "enable"},
                                {2, "B", "start"}, {2, "B", "update"}}));
}

TEST_F(Lifecycle, EligibleDuringTheStartPassWaitsForTheNextFrame) {
    scenes.add("S", [](World& w, Scene& s) {
        Object* a = w.createObject("A", nullptr, &s);
        Object* b = recorded(w, s, "B", nullptr, false);
        a->addComponent<LcActivator>()->target = b->ref();
    });
    load("S");
    frames(2);
    // Unlike in the toggling case, B was inactive at load, so its wake falls in frame 1 too,
    // inside A's start.
    EXPECT_EQ(only("B"), (Calls{{1, "B", "wake"}, {1, "B", "enable"}, {2, "B", "start"}, {2, "B", "update"}}));
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameAndReferencesReadAbsent) {
    Object* a = nullptr;
    scenes.add("S", [&](World& w, Scene& s) {
        a = recorded(w, s, "A");
        recorded(w, s, "A1", a);
        recorded(w, s, "B");
    });
    load("S");
    frames(1);
    // Neither reference keeps its target alive. After the destroying frame the raw pointer `a`
    // must not be used; the references can still be asked, and they read as absent.
    ObjectRef ref = a->ref();
    Ref<LcRecorder> compRef = a->child(0)->getComponent<LcRecorder>();
    size_t before = world.objectCount();
    gCalls.clear();
    duringNextFrame([&] {
        world.destroy(a);
        EXPECT_TRUE(ref);  // still there until the end of the frame
    });
    // Destroying only marks the tree: A and A1 still get their update of frame 2, and their
    // disables and destroys follow after B's update.
    EXPECT_EQ(gCalls, (Calls{{2, "A", "update"}, {2, "A1", "update"}, {2, "B", "update"},
                             {2, "A", "disable"}, {2, "A1", "disable"}, {2, "A", "destroy"}, {2, "A1", "destroy"}}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_FALSE(compRef);
    // A takes its child along, so two objects go and B stays.
    EXPECT_EQ(world.objectCount(), before - 2);
    EXPECT_EQ(world.find("A"), nullptr);
    gCalls.clear();
    frames(1);
    EXPECT_EQ(gCalls, (Calls{{3, "B", "update"}}));
}

TEST_F(Lifecycle, DestroyNowCallsBackAtOnceAndNeverWokenGetsNoDestroy) {
    Object* a = nullptr;
    scenes.add("S", [&](World& w, Scene& s) {
        a = recorded(w, s, "A");
        recorded(w, s, "Hidden", a, false);
    });
    load("S");
    frames(1);
    gCalls.clear();
    ObjectRef ref = a->ref();
    world.destroyNow(a);
    // No frame is stepped here, so the calls carry frame 1 and were made inside destroyNow. Hidden
    // was never active and so never woke: it goes with its parent, without a disable or a destroy.
    EXPECT_EQ(gCalls, (Calls{{1, "A", "disable"}, {1, "A", "destroy"}}));
    EXPECT_FALSE(ref);
}

// A singleton that survives loads; a second copy destroys its own object at wake.
class LcSingleton : public Component {
public:
    // A static, so it outlives the world of one test; the test resets it at both ends. As a Ref it
    // reads absent once its component is gone.
    static inline Ref<LcSingleton> Instance;
    // A second copy returns before it can take over Instance or be kept across loads. Its
    // destruction waits for the end of the frame, so the recorder beside it on the same object
    // still wakes and is enabled first.
    void wake() override {
        if (Instance && Instance.get() != this) {
            world().destroy(&object());
            return;
        }
        Instance = this;
        world().keepAcrossLoads(&object());
    }
    int updates = 0;
    void update() override { ++updates; }
};
PH_COMPONENT(LcSingleton, PH_FIELD(Instance), PH_FIELD(updates));

TEST_F(Lifecycle, KeptObjectSurvivesLoadsAndDuplicateSingletonGoes) {
    LcSingleton::Instance = nullptr;
    auto withMusic = [](const char* label) {
        return [label](World& w, Scene& s) {
            Object* m = w.createObject("Music", nullptr, &s);
            m->addComponent<LcSingleton>();
            m->addComponent<LcRecorder>()->label = label;
            recorded(w, s, "Other");
        };
    };
    scenes.add("Menu", withMusic("first"));
    scenes.add("Level", withMusic("duplicate"));
    load("Menu");
    LcSingleton* first = LcSingleton::Instance.get();
    ASSERT_NE(first, nullptr);
    frames(2);
    duringNextFrame([&] { world.loadScene("Level"); });
    frames(2);
    EXPECT_EQ(LcSingleton::Instance.get(), first);
    // One update in each of frames 1 to 5; the load at the end of frame 3 costs the kept object
    // none.
    EXPECT_EQ(first->updates, 5);  // started once, never again
    EXPECT_EQ(world.componentsOfClass("LcSingleton").size(), 1u);
    EXPECT_EQ(world.keptObjects().size(), 1u);
    EXPECT_NE(world.find("Music"), nullptr);
    // The duplicate goes at the end of the frame that loaded it, before it ever starts.
    EXPECT_EQ(only("duplicate"), (Calls{{3, "duplicate", "wake"}, {3, "duplicate", "enable"},
                                        {3, "duplicate", "disable"}, {3, "duplicate", "destroy"}}));
    EXPECT_EQ(only("first").front(), (Call{0, "first", "wake"}));
    // A second start or wake after the load would make this nine or more.
    EXPECT_EQ(only("first").size(), 3u + 5u);  // wake, enable, start, five updates
    LcSingleton::Instance = nullptr;
}

// A wake that keeps its own root, or destroys a sibling at once, must not make the
// scene skip the next object.
class LcKeeper : public Component {
public:
    ObjectRef victim;
    // Both actions change a list of siblings while the scene is waking it: the first takes a root
    // out of the scene, the second removes a child at once.
    void wake() override {
        world().keepAcrossLoads(&object());
        if (victim) world().destroyNow(victim.get());
    }
};
PH_COMPONENT(LcKeeper, PH_FIELD(victim));

TEST_F(Lifecycle, ObjectsMovedOrDestroyedByAWakeDoNotHideTheirNeighbours) {
    scenes.add("S", [](World& w, Scene& s) {
        Object* keeper = w.createObject("Keeper", nullptr, &s);
        recorded(w, s, "Next");
        Object* parent = w.createObject("Parent", nullptr, &s);
        Object* first = recorded(w, s, "First", parent);
        Object* second = recorded(w, s, "Second", parent);
        recorded(w, s, "Third", parent);
        keeper->addComponent<LcKeeper>();
        // Not a root, so it stays; it destroys the sibling that woke before it.
        second->addComponent<LcKeeper>()->victim = first->ref();
    });
    load("S");
    // With First, Second, Third at places 0, 1, 2, Second's wake removes First and Third moves to
    // place 1. A walk that simply went on to place 2 would miss it, and Third would have no
    // entries. Next is the same check for a root, after Keeper has left the scene's list.
    for (const char* name : {"Next", "Second", "Third"})
        EXPECT_EQ(only(name).size(), 2u) << name << " should have woken and been enabled";
    EXPECT_EQ(only("First").size(), 4u);  // wake, enable, disable, destroy
}

// Switches another object on or off from inside a switch's callbacks.
class LcSwitcher : public Component {
public:
    // Either may be left unset, and that switch is then skipped; each use in the test sets just
    // one.
    ObjectRef onAtDisable, offAtWake;
    void wake() override {
        if (offAtWake) offAtWake->setActive(false);
    }
    void onDisable() override {
        if (onAtDisable) onAtDisable->setActive(true);
    }
};
PH_COMPONENT(LcSwitcher, PH_FIELD(onAtDisable), PH_FIELD(offAtWake));

// A switch made inside another's callbacks (a teacher's stage going off turns the next
// on) runs whole, and the outer switch goes on with every object it began with.
TEST_F(Lifecycle, SwitchesInsideSwitchesRunWholeAndTheOuterGoesOn) {
    scenes.add("S", [](World& w, Scene& s) {
        Object* stage = w.createObject("Stage", nullptr, &s);
        Object* a = recorded(w, s, "A", stage);
        recorded(w, s, "B", stage);
        Object* next = recorded(w, s, "Next", nullptr, false);
        Object* x = recorded(w, s, "X", next);
        recorded(w, s, "Y", next);
        Object* other = recorded(w, s, "Other");
        // The switcher is added after the recorder, so the object's own entry is logged before the
        // nested switch begins.
        a->addComponent<LcSwitcher>()->onAtDisable = next->ref();
        x->addComponent<LcSwitcher>()->offAtWake = other->ref();
    });
    load("S");
    Object* stage = world.find("Stage");
    ASSERT_NE(stage, nullptr);
    gCalls.clear();
    stage->setActive(false);
    // Three levels deep: Stage going off disables A, which turns Next on; waking X inside that
    // turns Other off. Each inner switch finishes before the outer one resumes, so Y follows
    // Other, and B, the rest of the first switch, comes last.
    EXPECT_EQ(gCalls, (Calls{{0, "A", "disable"}, {0, "Next", "wake"}, {0, "Next", "enable"}, {0, "X", "wake"},
                             {0, "X", "enable"}, {0, "Other", "disable"}, {0, "Y", "wake"}, {0, "Y", "enable"},
                             {0, "B", "disable"}}));
    // Again, on the lists the first time left behind.
    gCalls.clear();
    world.find("Next")->setActive(false);
    stage->setActive(true);
    // Nothing wakes a second time, so X's switch at wake does not run again and Other gets no
    // entry.
    EXPECT_EQ(gCalls, (Calls{{0, "Next", "disable"}, {0, "X", "disable"}, {0, "Y", "disable"}, {0, "A", "enable"},
                             {0, "B", "enable"}}));
}

TEST_F(Lifecycle, FindSearchesActiveObjectsByNamePathAndTag) {
    scenes.add("S", [](World& w, Scene& s) {
        Object* ui = w.createObject("Canvas", nullptr, &s);
        Object* sb = w.createObject("SoundButton", ui);
        w.createObject("Button", sb)->setTag("Player");
        Object* off = w.createObject("Off", ui);
        w.createObject("Button", off);
        off->setActive(false);
    });
    load("S");
    // The path need not begin at a root: this one matches beneath Canvas.
    Object* button = world.find("SoundButton/Button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->path(), "Canvas/SoundButton/Button");
    // This Button is itself switched on; its inactive parent is what hides it.
    EXPECT_EQ(world.find("Off/Button"), nullptr);  // inactive
    EXPECT_EQ(world.findWithTag("Player"), button);
    EXPECT_EQ(world.findWithTag("player"), nullptr);  // tags are case-sensitive
    Object* canvas = world.find("Canvas");
    EXPECT_NE(canvas->findChild("Off/Button"), nullptr);  // children: inactive too
    button->parent()->setActive(false);
    // The tagged Button is untouched; switching off its parent is enough to hide it from the
    // search.
    EXPECT_EQ(world.findWithTag("Player"), nullptr);
}

// A template with an internal reference: the copy's reference points into the copy.
class LcLinked : public Component {
public:
    ObjectRef part;
    float speed = 1;
};
PH_COMPONENT(LcLinked, PH_FIELD(part), PH_FIELD(speed));

TEST_F(Lifecycle, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    Object* tmpl = nullptr;
    scenes.add("S", [&](World& w, Scene& s) {
        tmpl = w.createObject("Stone", nullptr, &s);
        Object* part = w.createObject("Part", tmpl);
        auto* l = tmpl->addComponent<LcLinked>();
        l->part = part->ref();
        l->speed = 7;
        // Set on the template, so the same label turning up in the log shows that the field was
        // copied. The template's own wake is logged under it too, hence the clear before
        // instantiating.
        tmpl->addComponent<LcRecorder>()->label = "copy";
    });
    load("S");
    gCalls.clear();
    Object* copy = world.instantiate(*tmpl, {1, 2, 3}, Quat::euler({0, 90, 0}));
    auto* l = copy->getComponent<LcLinked>();
    EXPECT_EQ(l->speed, 7);
    // Pointing at the template's Part would be the mistake to catch: the reference has to follow
    // the copy's own child.
    EXPECT_EQ(l->part.get(), copy->child(0));
    EXPECT_EQ(copy->position(), (Vec3{1, 2, 3}));
    // The copy wakes inside instantiate, with no frame stepped; its start is still to come.
    EXPECT_EQ(gCalls, (Calls{{0, "copy", "wake"}, {0, "copy", "enable"}}));
}

}  // namespace

namespace {

TEST_F(Lifecycle, BackgroundLoadIsDoneInALaterFrameAndSwitchesAtItsEnd) {
    scenes.add("Menu", [](World& w, Scene& s) { recorded(w, s, "M"); });
    scenes.add("GP", [](World& w, Scene& s) { recorded(w, s, "G"); });
    load("Menu");
    frames(1);
    std::shared_ptr<AsyncLoad> op;
    duringNextFrame([&] { op = world.loadSceneAsync("GP"); });  // frame 2
    EXPECT_FALSE(op->done);
    EXPECT_EQ(world.activeScene()->name(), "Menu");
    gCalls.clear();
    bool doneSeenAtInput = false;
    // Read inside frame 3 and still false there; the load becomes done later in that frame, and
    // the scene switches at its end.
    duringNextFrame([&] { doneSeenAtInput = op->done; });  // frame 3: delivered after input
    EXPECT_FALSE(doneSeenAtInput);
    EXPECT_TRUE(op->done);
    EXPECT_EQ(world.activeScene()->name(), "GP");
    EXPECT_EQ(only("G"), (Calls{{3, "G", "wake"}, {3, "G", "enable"}}));
}

TEST_F(Lifecycle, LastLoadRequestOfAFrameWinsAndUnknownNamesChangeNothing) {
    scenes.add("A", [](World& w, Scene& s) { recorded(w, s, "a"); });
    scenes.add("B", [](World& w, Scene& s) { recorded(w, s, "b"); });
    scenes.add("C", [](World& w, Scene& s) { recorded(w, s, "c"); });
    load("A");
    // B is replaced by build index 2, which is C, as scenes count from 0 in the order they were
    // added. The unknown name comes last but does not displace that request.
    duringNextFrame([&] {
        world.loadScene("B");
        world.loadScene(2);
        world.loadScene("Nowhere");
    });
    EXPECT_EQ(world.activeScene()->name(), "C");
    EXPECT_EQ(world.activeScene()->buildIndex(), 2);
    duringNextFrame([&] { world.reloadScene(); });
    EXPECT_EQ(world.activeScene()->name(), "C");
    // The name is the same before and after a reload, so the proof is in the log: its last entry
    // is an enable in frame 2, from a newly woken copy that has not started yet.
    EXPECT_EQ(only("c").back(), (Call{2, "c", "enable"}));
}

}  // namespace

#include "platform/core/collider.h"
#include "platform/core/trace.h"

namespace {

class LcToucher : public Component {
public:
    // The frame is a fixed 0, not the current one; these entries are about who was reached and in
    // what order.
    void onTriggerEnter(Collider& other) override { gCalls.push_back({0, object().name(), "enter " + other.object().name()}); }
    void onTriggerExit(Collider& other) override { gCalls.push_back({0, object().name(), "exit " + other.object().name()}); }
};
PH_COMPONENT(LcToucher);

TEST_F(Lifecycle, ContactCallbacksReachDisabledComponentsOfActiveObjectsOnly) {
    Object* zone = nullptr;
    Object* stone = nullptr;
    scenes.add("S", [&](World& w, Scene& s) {
        zone = w.createObject("Zone", nullptr, &s);
        // One toucher disabled, one enabled, on the same object: each contact must appear twice in
        // the log, and once would mean the disabled one was passed over.
        zone->addComponent<LcToucher>()->setEnabled(false);
        zone->addComponent<LcToucher>();
        stone = w.createObject("Stone", nullptr, &s);
        stone->addComponent<Collider>();
    });
    load("S");
    gCalls.clear();
    Collider& c = *stone->getComponent<Collider>();
    // Contacts are handed to the world directly, so no physics step or frame is needed.
    world.deliverContact(*zone, c, World::Contact::TriggerEnter);
    world.deliverContact(*zone, c, World::Contact::TriggerExit);
    EXPECT_EQ(gCalls, (Calls{{0, "Zone", "enter Stone"}, {0, "Zone", "enter Stone"},
                             {0, "Zone", "exit Stone"}, {0, "Zone", "exit Stone"}}));
    zone->setActive(false);
    gCalls.clear();
    world.deliverContact(*zone, c, World::Contact::TriggerEnter);
    EXPECT_TRUE(gCalls.empty());
}

// A component whose scene left a reference unset: its call is cut short and logged,
// the rest of the frame runs.
class LcCareless : public Component {
public:
    ObjectRef lamp;
    int reached = 0;
    // With lamp unset, the call through it ends this update, so the increment after it is not
    // reached.
    void update() override {
        lamp->setActive(false);
        ++reached;
    }
};
PH_COMPONENT(LcCareless, PH_FIELD(lamp));

TEST_F(Lifecycle, UnsetReferenceIsLoggedNotACrash) {
    scenes.add("S", [](World& w, Scene& s) {
        w.createObject("Careless", nullptr, &s)->addComponent<LcCareless>();
        recorded(w, s, "After");
    });
    load("S");
    Trace trace;
    world.setTrace(&trace);
    frames(2);
    // The trace is a local handed over by address, while the fixture's world lives on after the
    // test body; it is detached so the world is not left pointing at it.
    world.setTrace(nullptr);
    EXPECT_EQ(world.findComponent<LcCareless>()->reached, 0);
    // After comes later in the scene than Careless, so its two updates show that both frames
    // carried on past the cut-short call.
    EXPECT_EQ(only("After").size(), 5u);  // wake, enable, start, update, update
    // The logged line names the object, its component, the callback and the type of the missing
    // reference.
    EXPECT_NE(trace.lines().find("Careless (LcCareless) update: a reference to Object is not set"), std::string::npos)
        << trace.lines();
}

}  // namespace
