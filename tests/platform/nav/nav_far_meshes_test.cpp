// A scene with two NavMesh roots far apart (a house and a set 1.3 km off): each gets a
// mesh of its own, an onDemand one built only when a walk or an agent stands on it.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "tests/platform/nav/nav_fixture.h"

using namespace ph;
using namespace ph::test;

namespace {

const Vec3 kHouse{0, 0, 0}, kSet{1300, -690, 0};  // m: the middle of each floor's top

// Two 20 × 20 m floors, each under its own onDemand NavMesh root; a crate root of its
// own (no NavMesh) stands on the set's floor, so only the set's mesh takes it in, and a
// shed root beside the house's floor, outside its bounds but nearest it, goes to the
// house's mesh (a lawn's props round a house whose root holds only its walls).
std::string farScene(const std::string& more) {
    return R"({ "objects": [
  { "name": "House", "components": [ { "type": "NavMesh", "onDemand": true } ], "children": [
      { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
      { "name": "Bell", "position": [6, 1.2, 0] } ] },
  { "name": "Set", "position": [1300, -690, 0], "components": [ { "type": "NavMesh", "onDemand": true } ], "children": [
      { "name": "SetFloor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
      { "name": "Gong", "position": [6, 1.2, 0] } ] },
  { "name": "Crate", "position": [1300, -689.5, 6], "components": [ { "type": "BoxCollider", "size": [4, 1, 4] } ] },
  { "name": "Shed", "position": [14, 0.5, 0], "components": [ { "type": "BoxCollider", "size": [4, 1, 4] } ] },
  )" + more + R"(
] })";
}

std::string player(Vec3 at) {
    return R"({ "name": "Player", "tag": "Player", "position": [)" + std::to_string(at.x) + ", " +
           std::to_string(at.y + 0.9f) + ", " + std::to_string(at.z) + R"(],
    "components": [ { "type": "FirstPersonController" } ],
    "children": [ { "name": "Eyes", "position": [0, 0.7, 0], "components": [ { "type": "Camera" } ] } ] })";
}

// A root by name, found also while inactive (a path lookup skips those).
Object& root(NavWorld& w, const std::string& name) {
    for (const auto& r : w.world.activeScene()->roots())
        if (r->name() == name) return *r;
    throw std::runtime_error("no root " + name);
}

}  // namespace

TEST(NavFarMeshes, EachWalkBuildsAndUsesOnlyTheMeshUnderItsFeet) {
    struct Case {
        const char* name;
        Vec3 start;          // the player's feet
        const char* target;
        Vec3 walked, other;  // the floor it walks on, the one left unbuilt
        int islands;         // of the mesh it walked on: the crate's top is one of the set's, the shed's of the house's
    };
    const Case cases[] = {
        {"in the house", {-6, 0, 0}, "Bell", kHouse, kSet, 2},
        {"on the set", kSet + Vec3{-6, 0, 0}, "Gong", kSet, kHouse, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavWorld w;
        w.content.addScene("Yard", farScene(player(c.start)), "Yard.json");
        HeadlessOptions options;
        options.scriptName = "walk.json";
        options.scriptText = std::string(R"([{"frames": 2}, {"walk_to": "path:)") + c.target + R"(", "timeout": 20}])";
        const HeadlessResult r = runHeadless(w.world, options);
        EXPECT_EQ(r.status, RunStatus::Ok) << r.message;
        const Vec3 feet = w.object("Player").position();
        EXPECT_LT(distance(feet, c.walked + Vec3{6, 0.9f, 0}), 2.1f);
        ASSERT_NE(w.nav().meshAt(c.walked), nullptr);
        EXPECT_EQ(w.nav().meshAt(c.walked)->islandCount(), c.islands);
        EXPECT_EQ(w.nav().meshAt(c.other), nullptr);
    }
}

TEST(NavFarMeshes, NothingAtLoadThenAnAgentOnEachWalksOnItsOwn) {
    NavWorld w;
    ASSERT_TRUE(w.load("Yard", farScene(R"({ "name": "Keeper", "active": false, "position": [-4, 0, 0],
        "components": [ { "type": "NavAgent" } ] },
      { "name": "Guard", "active": false, "position": [1296, -690, 0], "components": [ { "type": "NavAgent" } ] })")));
    w.frames(2);
    EXPECT_EQ(w.nav().meshAt(kHouse), nullptr);
    EXPECT_EQ(w.nav().meshAt(kSet), nullptr);
    EXPECT_TRUE(w.logs().empty());
    // Each agent switched on builds its own floor's mesh, and only that one.
    root(w, "Keeper").setActive(true);
    EXPECT_NE(w.nav().meshAt(kHouse), nullptr);
    EXPECT_EQ(w.nav().meshAt(kSet), nullptr);
    root(w, "Guard").setActive(true);
    ASSERT_NE(w.nav().meshAt(kSet), nullptr);
    EXPECT_NE(w.nav().meshAt(kSet), w.nav().meshAt(kHouse));
    EXPECT_TRUE(w.agent("Keeper").isOnNavMesh());
    EXPECT_TRUE(w.agent("Guard").isOnNavMesh());
    w.duringNextFrame([&] {
        EXPECT_TRUE(w.agent("Keeper").setDestination({4, 0, 0}));
        EXPECT_TRUE(w.agent("Guard").setDestination({1304, -690, 0}));
    });
    w.frames(400);
    EXPECT_LT(distance(w.object("Keeper").position(), {4, 0, 0}), 0.05f);
    EXPECT_LT(distance(w.object("Guard").position(), {1304, -690, 0}), 0.05f);
}
