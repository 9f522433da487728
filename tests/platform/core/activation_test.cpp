// Activation and deactivation of whole subtrees: what the callbacks inside them see,
// and which routines survive them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "tests/platform/core/code_scenes.h"

using namespace ph;
using ph::test::CaseWorld;

namespace {

// A menu that looks up its music in its wake, as menus do, and starts a fade on it.
class AcMenu : public Component {
public:
    // Shared by all menus, so the entries of different objects form one log in wake order. It
    // outlives a world and has to be cleared before each load.
    static inline std::vector<std::string> seen;
    // Suspends once, so a fade that was accepted cannot be done yet when wake checks its handle
    // right after starting it.
    Routine fade() { co_await nextFrame(); }
    // Tries three kinds of lookup, by name, by tag and by path, and logs the outcome as one entry.
    // A second entry follows if the music was found, so two menus that see everything leave four
    // entries.
    void wake() override {
        Object* music = world().find("BackgroundMusic");
        Object* tagged = world().findWithTag("Music");
        Object* child = world().find("Stage/Props/Lamp");
        seen.push_back(std::string(music ? "music" : "no music") + ", " + (tagged ? "tag" : "no tag") + ", " +
                       (child ? "lamp" : "no lamp"));
        if (music) {
            // The fade is started on the music's component, not on this one. In the first menu's
            // wake that component has not woken yet, and this is the case of interest: the routine
            // must be accepted because its object already counts as active. In the music's own
            // wake, other is this same component.
            auto* other = music->getComponent<AcMenu>();
            RoutineHandle h = other ? other->startRoutine(fade()) : RoutineHandle();
            seen.push_back(h.done() ? "fade refused" : "fade started");
        }
    }
};
PH_COMPONENT(AcMenu);

// Builds: Menu (AcMenu), Stage/Props/Lamp, BackgroundMusic (tag Music, AcMenu), and an
// inactive Hidden/Inner that must stay unseen.
void buildMenuScene(World& w, Object* under, Scene* s) {
    // The scene is passed for root objects alone; an object with a parent gets null for it. With
    // under null the top objects become roots of s, otherwise they hang below under.
    auto make = [&](const char* name, Object* parent) { return w.createObject(name, parent, parent ? nullptr : s); };
    make("Menu", under)->addComponent<AcMenu>();
    Object* stage = make("Stage", under);
    make("Lamp", make("Props", stage));
    Object* music = make("BackgroundMusic", under);
    music->setTag("Music");
    music->addComponent<AcMenu>();
    Object* hidden = make("Hidden", under);
    // Switched off before Inner is created, so Inner is under an inactive parent from the start.
    hidden->setActive(false);
    make("Inner", hidden);
}

TEST(Activation, WakesSeeTheWholeNewlyActiveSubtreeAsActive) {
    struct Case {
        const char* what;
        bool atRunTime;
    };
    for (Case c : {Case{"at scene load", false}, Case{"a subtree switched on at run time", true}}) {
        CaseWorld cw;
        Object* root = nullptr;
        cw.scenes.add("S", [&](World& w, Scene& s) {
            if (c.atRunTime) {
                root = w.createObject("Root", nullptr, &s);
                // Inactive before anything is built below it, so the load wakes no menu; the empty
                // log after the load confirms this.
                root->setActive(false);
            }
            buildMenuScene(w, root, &s);
        });
        AcMenu::seen.clear();
        ASSERT_TRUE(cw.load());
        if (c.atRunTime) {
            EXPECT_TRUE(AcMenu::seen.empty()) << c.what;
            // Activates the subtree from inside a running frame instead of between frames. The
            // handler then removes itself, so the switch happens once.
            cw.world.setInputHandler([&] {
                root->setActive(true);
                cw.world.setInputHandler(nullptr);
            });
            cw.frames(1);
        }
        // The menu wakes first and sees everything after it; the music wakes second.
        EXPECT_EQ(AcMenu::seen, (std::vector<std::string>{"music, tag, lamp", "fade started", "music, tag, lamp",
                                                           "fade started"}))
            << c.what;
    }
}

// Switches a later object off from its wake; a second copy switches it on again.
class AcSwitch : public Component {
public:
    ObjectRef target;
    bool on = false;
    void wake() override { target->setActive(on); }
};
PH_COMPONENT(AcSwitch, PH_FIELD(target), PH_FIELD(on));

// Counts callbacks per component, so a wake that was skipped and one that was repeated both show
// up.
class AcCounter : public Component {
public:
    int wakes = 0, enables = 0, disables = 0;
    void wake() override { ++wakes; }
    void onEnable() override { ++enables; }
    void onDisable() override { ++disables; }
};
PH_COMPONENT(AcCounter);

// The first object's wake changes an object whose own wake is still to come. Whether that one
// wakes must be decided by its state when its turn arrives, not by its state when the load began.
TEST(Activation, AWakeThatSwitchesALaterObjectOffOrOnAgainWakesItOnceOrNever) {
    struct Case {
        const char* what;
        bool reactivate;
        int wakes, enables, disables;
    };
    for (Case c : {Case{"switched off before its wake", false, 0, 0, 0},
                   Case{"switched off, then on again", true, 1, 1, 0}}) {
        CaseWorld cw;
        AcCounter* later = nullptr;
        AcCounter* child = nullptr;
        cw.scenes.add("S", [&](World& w, Scene& s) {
            // First has to be created before Later, since wakes follow creation order and the
            // switch must run before its target's turn.
            Object* first = w.createObject("First", nullptr, &s);
            Object* target = w.createObject("Later", nullptr, &s);
            later = target->addComponent<AcCounter>();
            // A counter on the child as well shows that the switch reaches the whole subtree, not
            // just the object it names.
            child = w.createObject("Child", target)->addComponent<AcCounter>();
            first->addComponent<AcSwitch>()->target = target->ref();
            if (c.reactivate) {
                // Added after the first switch, so it wakes second: off, then on again, before
                // Later has had its turn.
                auto* again = first->addComponent<AcSwitch>();
                again->target = target->ref();
                again->on = true;
            }
        });
        ASSERT_TRUE(cw.load());
        for (AcCounter* k : {later, child}) {
            EXPECT_EQ(k->wakes, c.wakes) << c.what << " " << k->object().name();
            EXPECT_EQ(k->enables, c.enables) << c.what << " " << k->object().name();
            // Zero in both cases: the target was switched off before it had ever been enabled, so
            // there is no enable for an onDisable to pair with.
            EXPECT_EQ(k->disables, c.disables) << c.what << " " << k->object().name();
        }
    }
}

// --- deactivation ------------------------------------------------------------------

class AcTicker : public Component {
public:
    int ticks = 0;
    bool startOnEnable = false;
    // Never ends and adds one per frame, so the growth of ticks is the number of running copies
    // times the number of frames. The last check uses this to count survivors.
    Routine tick() {
        for (;;) {
            co_await nextFrame();
            ++ticks;
        }
    }
    // Each enable starts a further copy and stops none, so an object that is enabled twice and
    // loses nothing has two running.
    void onEnable() override {
        if (startOnEnable) startRoutine(tick());
    }
};
PH_COMPONENT(AcTicker);

// Lifts a rider out of the switched-off stage, or switches its own object on again.
class AcRescuer : public Component {
public:
    ObjectRef rider;
    void onDisable() override {
        if (rider) rider->setParent(nullptr);
        else object().setActive(true);
    }
};
PH_COMPONENT(AcRescuer, PH_FIELD(rider));

// An onDisable may undo the deactivation that called it, wholly or for one child. Routines must
// therefore be dropped according to which objects are inactive once the callbacks have run, not
// according to which were switched off at first.
TEST(Activation, OnlyObjectsStillInactiveAfterADeactivationLoseTheirRoutines) {
    struct Case {
        const char* what;
        bool lift;  // else: the disable callback reactivates the stage itself
        size_t routines;
    };
    for (Case c : {Case{"a child lifted out by an onDisable", true, 1},
                   Case{"a routine started in onEnable while an onDisable reactivates", false, 2}}) {
        CaseWorld cw;
        Object* stage = nullptr;
        AcTicker* ticker = nullptr;
        cw.scenes.add("S", [&](World& w, Scene& s) {
            stage = w.createObject("Stage", nullptr, &s);
            if (c.lift) {
                Object* rider = w.createObject("Rider", stage);
                // The rescuer sits on the stage and the ticker on the child, so the stage's
                // onDisable moves the rider out while the deactivation is still going on.
                stage->addComponent<AcRescuer>()->rider = rider->ref();
                ticker = rider->addComponent<AcTicker>();
            } else {
                // Disabled first, so the stage's reactivation enables it again.
                ticker = stage->addComponent<AcTicker>();
                // Set while the scene is being built, so the enable at load already starts the
                // first routine.
                ticker->startOnEnable = true;
                stage->addComponent<AcRescuer>();
            }
        });
        ASSERT_TRUE(cw.load());
        // The lifted ticker does not start itself on enable, so it gets its routine by hand. Both
        // cases now enter the next frame with one routine, hence the single tick expected after
        // it.
        if (c.lift) ticker->startRoutine(ticker->tick());
        cw.frames(1);
        ASSERT_EQ(ticker->ticks, 1) << c.what;
        cw.world.setInputHandler([&] {
            stage->setActive(false);
            cw.world.setInputHandler(nullptr);
        });
        cw.frames(1);
        EXPECT_TRUE(ticker->object().activeInHierarchy()) << c.what;
        // One for the lifted rider, whose routine carries on. Two for the reactivated stage: the
        // routine from the load survives and the second onEnable adds another.
        EXPECT_EQ(cw.world.routineCount(), c.routines) << c.what;
        // Sampled after the frame with the switch, so the check does not depend on what ticked
        // during it. Two more frames then add 2 with one routine and 4 with two.
        int before = ticker->ticks;
        cw.frames(2);
        EXPECT_EQ(ticker->ticks, before + 2 * int(c.routines)) << c.what;
    }
}

}  // namespace
