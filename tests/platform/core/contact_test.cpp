// Contacts in batches: a physics step's enter and exit events handed over at once, as
// a physics service reports them, and the order and isolation of their delivery.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/collider.h"
#include "platform/core/trace.h"
#include "platform/core/world.h"
#include "tests/platform/core/code_scenes.h"

using namespace ph;

namespace {

std::vector<std::string> gHeard;

// Records "label kind other"; can throw, or act on the world, on its first callback.
class CtListener : public Component {
public:
    std::string label;
    bool throws = false;
    std::function<void()> onFirst;
    void heard(const char* kind, Collider& other) {
        gHeard.push_back(label + " " + kind + " " + other.object().name());
        if (onFirst) std::exchange(onFirst, nullptr)();
        if (throws) throw std::runtime_error("listener failed");
    }
    void onTriggerEnter(Collider& o) override { heard("triggerEnter", o); }
    void onTriggerExit(Collider& o) override { heard("triggerExit", o); }
    void onContactEnter(Collider& o) override { heard("contactEnter", o); }
    void onContactExit(Collider& o) override { heard("contactExit", o); }
};
PH_COMPONENT(CtListener, PH_FIELD(label));

using Strings = std::vector<std::string>;

// Objects in creation order: Zone (zone1, a trigger, zone2), Door (door, a collider),
// Stone (a collider, stone), Ball (a collider).
struct Yard {
    ph::test::CaseWorld cw;
    World& world = cw.world;
    Object *zone = nullptr, *door = nullptr, *stone = nullptr, *ball = nullptr;
    CtListener *zone1 = nullptr, *zone2 = nullptr, *doorL = nullptr, *stoneL = nullptr;
    Collider *zoneC = nullptr, *doorC = nullptr, *stoneC = nullptr, *ballC = nullptr;

    Yard() {
        gHeard.clear();
        cw.scenes.add("S", [this](World& w, Scene& s) {
            zone = w.createObject("Zone", nullptr, &s);
            zone1 = listener(zone, "zone1");
            zoneC = zone->addComponent<Collider>();
            zoneC->isTrigger = true;
            zone2 = listener(zone, "zone2");
            door = w.createObject("Door", nullptr, &s);
            doorL = listener(door, "door");
            doorC = door->addComponent<Collider>();
            stone = w.createObject("Stone", nullptr, &s);
            stoneC = stone->addComponent<Collider>();
            stoneL = listener(stone, "stone");
            ball = w.createObject("Ball", nullptr, &s);
            ballC = ball->addComponent<Collider>();
        });
        EXPECT_TRUE(cw.load());
    }
    static CtListener* listener(Object* o, const char* label) {
        auto* l = o->addComponent<CtListener>();
        l->label = label;
        return l;
    }
};

TEST(ContactBatch, EntersBeforeExitsThenCreationOrderOfTheReceivers) {
    Yard t;
    // Given in an order that is none of the delivered one.
    const ContactEvent batch[] = {
        {t.stone, t.ballC, ContactKind::ContactExit},  {t.stone, t.zoneC, ContactKind::TriggerEnter},
        {t.door, t.ballC, ContactKind::ContactExit},   {t.zone, t.stoneC, ContactKind::TriggerEnter},
        {t.door, t.stoneC, ContactKind::ContactEnter}, {t.zone, t.ballC, ContactKind::TriggerExit},
        {t.zone, t.ballC, ContactKind::TriggerEnter},
    };
    t.world.deliverContacts(batch);
    // A component's own events keep the batch's order; Zone's second listener hears
    // all of Zone's enters after its first listener, though they sit on one object.
    EXPECT_EQ(gHeard, (Strings{
                          "zone1 triggerEnter Stone", "zone1 triggerEnter Ball", "zone2 triggerEnter Stone",
                          "zone2 triggerEnter Ball", "door contactEnter Stone", "stone triggerEnter Zone",
                          "zone1 triggerExit Ball", "zone2 triggerExit Ball", "door contactExit Ball",
                          "stone contactExit Ball",
                      }));
}

TEST(ContactBatch, OneReceiversFailureDoesNotStopTheRest) {
    Yard t;
    Trace trace;
    t.world.setTrace(&trace);
    t.zone1->throws = true;
    t.doorL->throws = true;
    const ContactEvent batch[] = {
        {t.zone, t.stoneC, ContactKind::TriggerEnter}, {t.door, t.stoneC, ContactKind::ContactEnter},
        {t.stone, t.zoneC, ContactKind::TriggerEnter}, {t.zone, t.stoneC, ContactKind::TriggerExit},
    };
    EXPECT_NO_THROW(t.world.deliverContacts(batch));
    t.world.setTrace(nullptr);
    EXPECT_EQ(gHeard, (Strings{"zone1 triggerEnter Stone", "zone2 triggerEnter Stone", "door contactEnter Stone",
                               "stone triggerEnter Zone", "zone1 triggerExit Stone", "zone2 triggerExit Stone"}));
    for (const char* line : {"Zone (CtListener) onTriggerEnter: listener failed",
                             "Zone (CtListener) onTriggerExit: listener failed",
                             "Door (CtListener) onContactEnter: listener failed"})
        EXPECT_NE(trace.lines().find(line), std::string::npos) << line << "\n" << trace.lines();
}

TEST(ContactBatch, WhatAnEarlierCallbackSwitchesOffHearsNoMore) {
    // zone1 hears first and acts; what is left of the batch reaches only what still
    // takes part. The batch: Zone and Door hear Stone come; Stone hears Zone and Door;
    // Zone hears Ball leave. Each event names the receiver's own collider too.
    struct Case {
        const char* name;
        std::function<void(Yard&)> act;
        Strings heard;
    };
    const Strings all = {"zone1 triggerEnter Stone", "zone2 triggerEnter Stone", "door contactEnter Stone",
                         "stone triggerEnter Zone",  "stone contactEnter Door",  "zone1 triggerExit Ball",
                         "zone2 triggerExit Ball"};
    const Strings withoutZone = {"zone1 triggerEnter Stone", "door contactEnter Stone", "stone contactEnter Door"};
    const Strings withoutStone = {"zone1 triggerEnter Stone", "zone1 triggerExit Ball", "zone2 triggerExit Ball"};
    const Case cases[] = {
        {"own object switched off", [](Yard& t) { t.zone->setActive(false); }, withoutZone},
        {"own object destroyed now", [](Yard& t) { t.world.destroyNow(t.zone); }, withoutZone},
        {"own collider disabled", [](Yard& t) { t.zoneC->setEnabled(false); }, withoutZone},
        {"other object switched off", [](Yard& t) { t.stone->setActive(false); }, withoutStone},
        {"other collider disabled", [](Yard& t) { t.stoneC->setEnabled(false); }, withoutStone},
        {"other object destroyed now", [](Yard& t) { t.world.destroyNow(t.ball); },
         {"zone1 triggerEnter Stone", "zone2 triggerEnter Stone", "door contactEnter Stone", "stone triggerEnter Zone",
          "stone contactEnter Door"}},
        {"a listener disabled still hears", [](Yard& t) { t.zone2->setEnabled(false); }, all},
        {"a listener added hears none of this batch", [](Yard& t) { Yard::listener(t.zone, "late"); }, all},
        {"a collider destroyed at the end of the frame still takes part", [](Yard& t) { t.world.destroy(t.ballC); }, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Yard t;
        t.zone1->onFirst = [&] { c.act(t); };
        const ContactEvent batch[] = {
            {t.zone, t.stoneC, ContactKind::TriggerEnter, t.zoneC},
            {t.door, t.stoneC, ContactKind::ContactEnter, t.doorC},
            {t.stone, t.zoneC, ContactKind::TriggerEnter, t.stoneC},
            {t.stone, t.doorC, ContactKind::ContactEnter, t.stoneC},
            {t.zone, t.ballC, ContactKind::TriggerExit, t.zoneC},
        };
        t.world.deliverContacts(batch);
        EXPECT_EQ(gHeard, c.heard);
    }
}

TEST(ContactBatch, TheObserverSeesTheWholeBatchFirst) {
    // Stone's trigger enter with Zone switches Stone off from zone1's callback: Stone's
    // own enter then lapses, but the observer saw it, before any callback ran.
    Yard t;
    Strings seen;
    t.world.setContactObserver([&](std::span<const ContactEvent> batch) {
        seen.push_back("batch of " + std::to_string(batch.size()) + " after " + std::to_string(gHeard.size()));
        for (const ContactEvent& e : batch) seen.push_back(e.receiver->name() + " " + e.other->object().name());
    });
    t.zone1->onFirst = [&] { t.stone->setActive(false); };
    const ContactEvent batch[] = {{t.zone, t.stoneC, ContactKind::TriggerEnter},
                                  {t.stone, t.zoneC, ContactKind::TriggerEnter}};
    t.world.deliverContacts(batch);
    EXPECT_EQ(seen, (Strings{"batch of 2 after 0", "Zone Stone", "Stone Zone"}));
    EXPECT_EQ(gHeard, (Strings{"zone1 triggerEnter Stone"}));
    t.world.setContactObserver(nullptr);
    t.stone->setActive(true);
    t.world.deliverContacts(batch);
    EXPECT_EQ(seen.size(), 3u);
}

TEST(ContactBatch, ABatchReportedFromACallbackIsDeliveredWholeInsideIt) {
    Yard t;
    // A scripted push in a contact callback reports contacts of its own.
    t.zone1->onFirst = [&t] {
        const ContactEvent inner[] = {{t.stone, t.ballC, ContactKind::ContactExit},
                                      {t.door, t.ballC, ContactKind::ContactEnter}};
        t.world.deliverContacts(inner);
    };
    const ContactEvent batch[] = {{t.zone, t.stoneC, ContactKind::TriggerEnter},
                                  {t.stone, t.zoneC, ContactKind::TriggerEnter}};
    t.world.deliverContacts(batch);
    EXPECT_EQ(gHeard, (Strings{"zone1 triggerEnter Stone", "door contactEnter Ball", "stone contactExit Ball",
                               "zone2 triggerEnter Stone", "stone triggerEnter Zone"}));
}

TEST(ContactBatch, ABatchOfOneAnEmptyBatchAndUnsetSides) {
    Yard t;
    t.world.deliverContacts({});
    t.world.deliverContact(*t.door, *t.stoneC, World::Contact::ContactEnter);
    const ContactEvent unset[] = {{nullptr, t.stoneC, ContactKind::TriggerEnter},
                                  {t.zone, nullptr, ContactKind::TriggerEnter}};
    t.world.deliverContacts(unset);
    EXPECT_EQ(gHeard, (Strings{"door contactEnter Stone"}));
}

}  // namespace
