// Change marks: every transform and parent setter marks its object, so a service that
// mirrors transforms (physics) re-pushes only what moved since it last looked.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "tests/platform/core/code_scenes.h"

using namespace ph;
using ph::test::CaseWorld;

namespace {

using Names = std::vector<std::string>;

Names drained(World& w, int channel) {
    Names out;
    w.drainMoved(channel, [&](Object& o) { out.push_back(o.name()); });
    return out;
}

// Root A with child A1; root B; root C. Nothing is marked when the case begins.
struct Rooms {
    CaseWorld cw;
    World& world = cw.world;
    Object *a = nullptr, *a1 = nullptr, *b = nullptr, *c = nullptr;
    int channel = -1;

    Rooms() {
        cw.scenes.add("S", [this](World& w, Scene& s) {
            a = w.createObject("A", nullptr, &s);
            a1 = w.createObject("A1", a);
            b = w.createObject("B", nullptr, &s);
            c = w.createObject("C", nullptr, &s);
            c->setPosition({5, 0, 0});
        });
        channel = world.watchMoves();
        EXPECT_TRUE(cw.load());
        drained(world, channel);  // the scene's own placing
    }
};

TEST(ChangeMarks, EveryTransformAndParentSetterMarksItsObject) {
    struct Case {
        const char* name;
        std::function<void(Rooms&)> set;
    };
    const Case cases[] = {
        {"setLocalPosition", [](Rooms& r) { r.b->setLocalPosition({1, 2, 3}); }},
        {"setLocalRotation", [](Rooms& r) { r.b->setLocalRotation(Quat::euler({0, 90, 0})); }},
        {"setLocalScale", [](Rooms& r) { r.b->setLocalScale({2, 2, 2}); }},
        {"setLocalEulerAngles", [](Rooms& r) { r.b->setLocalEulerAngles({10, 0, 0}); }},
        {"setPosition", [](Rooms& r) { r.b->setPosition({1, 0, 0}); }},
        {"setRotation", [](Rooms& r) { r.b->setRotation(Quat::euler({0, 0, 45})); }},
        {"setEulerAngles", [](Rooms& r) { r.b->setEulerAngles({0, 30, 0}); }},
        {"lookAt", [](Rooms& r) { r.b->lookAt({0, 0, 10}); }},
        {"rotate in its own space", [](Rooms& r) { r.b->rotate({0, 15, 0}); }},
        {"rotate in world space", [](Rooms& r) { r.b->rotate({0, 15, 0}, Space::World); }},
        {"setParent keeping the world transform", [](Rooms& r) { r.b->setParent(r.c); }},
        {"setParent keeping the local transform", [](Rooms& r) { r.b->setParent(r.c, false); }},
        {"setParent back to the root", [](Rooms& r) {
             r.b->setParent(r.c);
             drained(r.world, r.channel);
             r.b->setParent(nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rooms r;
        c.set(r);
        EXPECT_EQ(drained(r.world, r.channel), Names{"B"});
        EXPECT_EQ(drained(r.world, r.channel), Names{});  // a drain clears the marks
    }
}

TEST(ChangeMarks, ReadsAndNonTransformChangesMarkNothing) {
    Rooms r;
    (void)r.b->position();
    (void)r.b->rotation();
    (void)r.b->lossyScale();
    r.b->setActive(false);
    r.b->setActive(true);
    r.b->setName("B");
    r.b->setParent(nullptr);  // already a root: nothing moves
    r.world.createObject("New");
    EXPECT_EQ(drained(r.world, r.channel), Names{});
}

TEST(ChangeMarks, ADrainListsEachMovedObjectOnceInTheOrderFirstMarked) {
    Rooms r;
    r.c->setPosition({1, 0, 0});
    r.a1->setLocalPosition({0, 1, 0});  // a child: the mark is its own
    r.c->setLocalScale({3, 3, 3});
    r.a->rotate({0, 90, 0});
    r.c->setPosition({2, 0, 0});
    EXPECT_EQ(drained(r.world, r.channel), (Names{"C", "A1", "A"}));

    // A destroyed object drops out; what moves after a drain is listed by the next.
    r.b->setPosition({1, 1, 1});
    r.c->setPosition({0, 0, 0});
    r.world.destroyNow(r.b);
    r.b->setPosition({9, 9, 9});  // a dead object marks nothing
    EXPECT_EQ(drained(r.world, r.channel), (Names{"C"}));
}

TEST(ChangeMarks, EachWatcherHasItsOwnChannel) {
    Rooms r;
    const int second = r.world.watchMoves();
    ASSERT_GE(second, 0);
    EXPECT_NE(second, r.channel);
    r.a->setPosition({1, 0, 0});
    EXPECT_EQ(drained(r.world, r.channel), Names{"A"});
    r.b->setPosition({1, 0, 0});
    EXPECT_EQ(drained(r.world, second), (Names{"A", "B"}));  // the first drain took nothing from it
    EXPECT_EQ(drained(r.world, r.channel), Names{"B"});

    // Channels run out with a line, not a crash.
    int last = second;
    for (int i = 2; i < World::kMoveChannels; ++i) last = r.world.watchMoves();
    EXPECT_GE(last, 0);
    EXPECT_EQ(r.world.watchMoves(), -1);
}

TEST(ChangeMarks, MovesMadeDuringADrain) {
    // A physics service writing bodies back while it pushes: a move to an object not yet
    // reached is seen in this drain, to one already reached in the next.
    Rooms r;
    r.a->setPosition({1, 0, 0});
    r.b->setPosition({1, 0, 0});
    Names seen;
    r.world.drainMoved(r.channel, [&](Object& o) {
        seen.push_back(o.name());
        if (&o == r.a) {
            r.a->setPosition({2, 0, 0});  // reached: next drain
            r.b->setPosition({2, 0, 0});  // not yet reached: this drain, once
            r.c->setPosition({2, 0, 0});  // not marked before: next drain
        }
    });
    EXPECT_EQ(seen, (Names{"A", "B"}));
    EXPECT_EQ(drained(r.world, r.channel), (Names{"A", "C"}));
}

TEST(ChangeMarks, TransformsReadAsTheyAreWhateverTheMarks) {
    // Marks only say what changed; a query between a move and the next drain sees the
    // move (a ray cast right after a teleport).
    Rooms r;
    r.a->setPosition({4, 0, 0});
    EXPECT_EQ(r.a1->position().x, 4.0f);
    drained(r.world, r.channel);
    EXPECT_EQ(r.a1->position().x, 4.0f);
}

TEST(ChangeMarks, AWorldThatNobodyWatchesKeepsNoMarks) {
    CaseWorld cw;
    cw.scenes.add("S", [](World& w, Scene& s) { w.createObject("A", nullptr, &s); });
    ASSERT_TRUE(cw.load());
    Object* a = cw.world.find("A");
    for (int i = 0; i < 1000; ++i) a->setPosition({float(i), 0, 0});
    // A watcher that comes later hears only moves made after it came.
    const int ch = cw.world.watchMoves();
    EXPECT_EQ(drained(cw.world, ch), Names{});
    a->setPosition({0, 0, 0});
    EXPECT_EQ(drained(cw.world, ch), Names{"A"});
}

}  // namespace
