// The mesh build at scene load: which colliders make ground, the settings, a build
// with nowhere to walk, and the path queries on the result.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/platform/nav/nav_fixture.h"

using namespace ph;
using namespace ph::test;

namespace {

// A 4 × 4 m block 1 m high standing on the floor at x = 5: when it counts, its top is
// ground of its own (a separate island) and the floor under it is gone.
struct BlockCase {
    const char* name;
    std::string block;  // the block's object, JSON
    std::string mesh;   // NavMesh fields
    bool counts;
};

std::string block(const std::string& objectKeys, const std::string& colliderKeys = "") {
    return R"({ "name": "Block", "position": [5, 0.5, 0])" + objectKeys +
           R"(, "components": [ { "type": "BoxCollider", "size": [4, 1, 4])" + colliderKeys + " } ] },";
}

TEST(NavMeshBuild, CollidersThatCount) {
    const std::vector<BlockCase> cases = {
        {"plain collider", block(""), "{}", true},
        {"trigger", block("", R"(, "isTrigger": true)"), "{}", false},
        {"disabled collider", block("", R"(, "enabled": false)"), "{}", false},
        {"inactive object", block(R"(, "active": false)"), "{}", false},
        {"layer 2 left out by default", block(R"(, "layer": 2)"), "{}", false},
        {"layer 3 counts by default", block(R"(, "layer": 3)"), "{}", true},
        {"layer 3 left out by the mask", block(R"(, "layer": 3)"), R"({ "layers": ["Default", 1, 4] })", false},
        {"an agent on it", block("", R"( }, { "type": "NavAgent")"), "{}", false},
        {"an agent on its parent",
         R"({ "name": "Cart", "components": [ { "type": "NavAgent" } ], "children": [ )" + block("") + R"(
            { "name": "Seat" } ] },)",
         "{}", false},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        NavWorld w;
        ASSERT_TRUE(w.load("Yard", floorScene(c.block, "", c.mesh)));
        const NavMeshData* mesh = w.nav().mesh();
        ASSERT_NE(mesh, nullptr);
        Vec3 top;
        EXPECT_EQ(mesh->nearestPoint({5, 1.05f, 0}, 0.2f, top), c.counts);
        Vec3 under;
        EXPECT_EQ(mesh->nearestPoint({5, 0.05f, 0}, 0.2f, under), !c.counts);
        EXPECT_EQ(mesh->islandCount(), c.counts ? 2 : 1);
    }
}

TEST(NavMeshBuild, RotatedAndScaledBoxes) {
    // A ramp: a box tilted 20° about z, scaled to 8 m long, rising from the floor. Its
    // slope is under 45°, so its top is walkable and joins the floor.
    NavWorld w;
    ASSERT_TRUE(w.load("Yard", floorScene(R"(
        { "name": "Ramp", "position": [3, 0.4, 0], "rotation": [0, 0, 20], "scale": [8, 1, 2],
          "components": [ { "type": "BoxCollider", "size": [1, 0.2, 1] } ] },)", "")));
    const NavMeshData* mesh = w.nav().mesh();
    ASSERT_NE(mesh, nullptr);
    // Near the top end of the ramp, about 1.4 m up at x = 6.5.
    Vec3 on;
    ASSERT_TRUE(mesh->nearestPoint({6.5f, 1.7f, 0}, 0.5f, on));
    EXPECT_GT(on.y, 1.2f);
    EXPECT_EQ(mesh->islandCount(), 1);
    NavPath path;
    EXPECT_EQ(mesh->findPath({-5, 0, 0}, on, path), NavPathStatus::Complete);
}

TEST(NavMeshBuild, TooSteepIsNotGround) {
    // The same ramp at 60° with maxSlope 45: its top is no ground.
    NavWorld w;
    ASSERT_TRUE(w.load("Yard", floorScene(R"(
        { "name": "Ramp", "position": [3, 1.5, 0], "rotation": [0, 0, 60], "scale": [4, 1, 2],
          "components": [ { "type": "BoxCollider", "size": [1, 0.2, 1] } ] },)", "")));
    Vec3 on;
    EXPECT_FALSE(w.nav().mesh()->nearestPoint({3, 1.6f, 0}, 0.3f, on));
}

TEST(NavMeshBuild, StairsJoinTheFloors) {
    // Fifteen steps, laid out in round figures, up to a landing; the step height
    // setting is 0.3 m, the cells 0.2 m. A tread under two cells deep is not ground: a
    // cell there has the step below and the step above for neighbours, two rises apart,
    // which is more than the step height (a slope too steep to stand on).
    struct Case {
        float rise, tread;  // m
        bool joined;
    };
    for (Case c : {Case{0.2f, 0.4f, true}, Case{0.3f, 0.4f, true}, Case{0.4f, 0.4f, false}, Case{0.2f, 0.3f, false}}) {
        SCOPED_TRACE(testing::Message() << c.rise << " m rises, " << c.tread << " m treads");
        std::string steps;
        for (int k = 1; k <= 15; ++k) {
            const float top = c.rise * float(k);
            steps += R"({ "name": "Step)" + std::to_string(k) + R"(", "position": [)" +
                     std::to_string(-6 + c.tread * k - c.tread / 2) + ", " + std::to_string(top / 2) +
                     R"(, 0], "components": [ { "type": "BoxCollider", "size": [)" + std::to_string(c.tread) + ", " +
                     std::to_string(top) + ", 2] } ] },";
        }
        const float landing = c.rise * 15, start = -6 + c.tread * 15;
        steps += R"({ "name": "Landing", "position": [)" + std::to_string(start + 5) + ", " +
                 std::to_string(landing / 2) + R"(, 0], "components": [ { "type": "BoxCollider", "size": [10, )" +
                 std::to_string(landing) + ", 10] } ] },";
        NavWorld w;
        ASSERT_TRUE(w.load("Stair", floorScene(steps, "")));
        NavPath path;
        EXPECT_EQ(w.nav().mesh()->findPath({-8, 0, 0}, {start + 5, landing, 0}, path),
                  c.joined ? NavPathStatus::Complete : NavPathStatus::Partial);
    }
}

TEST(NavMeshBuild, CapsulesAndSpheresAreObstacles) {
    // A 20 m floor with a pillar (a capsule standing up, 1 m radius) at the middle and
    // a log (one lying along x, 0.5 m radius, 6 m long) across the way at z = -5.
    NavGeometry g;
    const Vec3 floor[8] = {{-10, -1, -10}, {10, -1, -10}, {-10, 0, -10}, {10, 0, -10},
                           {-10, -1, 10},  {10, -1, 10},  {-10, 0, 10},  {10, 0, 10}};
    g.addBox(floor);
    g.addCapsule({0, 1, 0}, {0, 2, 0}, 1);
    g.addCapsule({-2.5f, 0.4f, -5}, {2.5f, 0.4f, -5}, 0.5f);
    g.addCapsule({6, 0.5f, 6}, {6, 0.5f, 6}, 1);  // a ball
    std::string error;
    auto mesh = NavMeshData::build(g, NavBuildSettings{}, error);
    ASSERT_NE(mesh, nullptr) << error;
    Vec3 on;
    EXPECT_FALSE(mesh->nearestPoint({0, 0, 0}, 1.2f, on));  // under the pillar and its margin
    EXPECT_TRUE(mesh->nearestPoint({2, 0, 0}, 0.2f, on));
    EXPECT_FALSE(mesh->nearestPoint({6, 0, 6}, 0.9f, on));  // under the ball
    NavPath path;
    ASSERT_EQ(mesh->findPath({0, 0, -8}, {0, 0, -2}, path), NavPathStatus::Complete);
    EXPECT_GT(path.length(), 8.0f);  // round an end of the log, not over it
}

TEST(NavMeshBuild, NowhereToWalkLogsOneLineAndTheSceneRuns) {
    // Only a trigger: nothing to stand on.
    NavWorld w;
    ASSERT_TRUE(w.load("Void", R"({ "objects": [
        { "name": "Ground", "components": [ { "type": "NavMesh", "agentRadius": 0.4 } ], "children": [
            { "name": "Zone", "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [10, 1, 10] } ] } ] },
        { "name": "Teacher", "components": [ { "type": "NavAgent" } ] } ] })"));
    ASSERT_EQ(w.logs().size(), 1u);
    EXPECT_EQ(w.logs()[0],
              "NavMesh on Ground in scene \"Void\": no walkable polygon from 0 collider(s) (agentRadius 0.4 m, "
              "agentHeight 1.8 m, stepHeight 0.3 m, maxSlope 45°, cellSize 0.2 m); agents are off the mesh");
    EXPECT_EQ(w.nav().mesh(), nullptr);
    NavAgent& teacher = w.agent("Teacher");
    EXPECT_FALSE(teacher.isOnNavMesh());
    EXPECT_FALSE(teacher.setDestination({1, 0, 1}));
    EXPECT_FALSE(teacher.setDestination({2, 0, 1}));  // said once, not on every call
    w.frames(3);
    EXPECT_EQ(w.logs().size(), 2u);
    EXPECT_EQ(w.logs()[1], "NavAgent on Teacher: not on a navigation mesh; destinations are ignored");
    EXPECT_EQ(teacher.remainingDistance(), 0);
    EXPECT_FALSE(teacher.pathPending());
}

TEST(NavMeshBuild, NoNavMeshNoMeshNoLog) {
    NavWorld w;
    ASSERT_TRUE(w.load("Plain", R"({ "objects": [
        { "name": "Floor", "components": [ { "type": "BoxCollider", "size": [10, 1, 10] } ] },
        { "name": "Teacher", "components": [ { "type": "NavAgent" } ] } ] })"));
    EXPECT_EQ(w.nav().mesh(), nullptr);
    EXPECT_TRUE(w.logs().empty());
    EXPECT_FALSE(w.agent("Teacher").isOnNavMesh());
}

TEST(NavMeshBuild, BadSettingsAreRefusedWithoutABuild) {
    // Scene checks catch these in content; a NavMesh made in code still must not crash.
    const std::vector<std::pair<NavBuildSettings, std::string>> cases = {
        {{0, 1.8f, 0.3f, 45, 0.2f}, "agentRadius must be within 0.05 to 10 m, got 0"},
        {{0.3f, -1, 0.3f, 45, 0.2f}, "agentHeight must be within 0.05 to 10 m, got -1"},
        {{0.3f, 1.8f, 0.3f, 95, 0.2f}, "maxSlope must be within 0 to 90 degrees, got 95"},
        {{0.3f, 1.8f, 0.3f, 45, 0}, "cellSize must be within 0.05 to 1 m, got 0"},
        // Each of these crashed in Recast, or overflowed a cell count, before it was bounded.
        {{0.3f, 1.8f, 0.3f, 45, std::numeric_limits<float>::infinity()}, "cellSize is not finite, got inf"},
        {{0.3f, 1.8f, 0.3f, 45, 3.4e38f}, "cellSize must be within 0.05 to 1 m, got 3.4e+38"},
        {{0.3f, 1.8f, 0.3f, 45, 1e-39f}, "cellSize must be within 0.05 to 1 m, got 1e-39"},
        {{0.3f, 1.8f, 0.3f, 45, 1e-45f}, "cellSize must be within 0.05 to 1 m, got 1.4013e-45"},
        {{1e20f, 1.8f, 0.3f, 45, 0.2f}, "agentRadius must be within 0.05 to 10 m, got 1e+20"},
        {{0.3f, 1e30f, 0.3f, 45, 0.2f}, "agentHeight must be within 0.05 to 10 m, got 1e+30"},
        {{0.3f, 1.8f, 1e20f, 45, 0.2f}, "stepHeight must be 0 or within 0.02 m to agentHeight (1.8 m), got 1e+20"},
        {{0.3f, 1.8f, 2, 45, 0.2f}, "stepHeight must be 0 or within 0.02 m to agentHeight (1.8 m), got 2"},
        {{0.3f, 1.8f, 0.001f, 45, 0.2f}, "stepHeight must be 0 or within 0.02 m to agentHeight (1.8 m), got 0.001"},
        {{0.3f, 1.8f, std::nanf(""), 45, 0.2f}, "stepHeight is not finite, got nan"},
    };
    NavGeometry floor;
    const Vec3 corners[8] = {{-5, -1, -5}, {5, -1, -5}, {-5, 0, -5}, {5, 0, -5},
                             {-5, -1, 5},  {5, -1, 5},  {-5, 0, 5},  {5, 0, 5}};
    floor.addBox(corners);
    for (auto& [settings, message] : cases) {
        std::string error;
        EXPECT_EQ(NavMeshData::build(floor, settings, error), nullptr);
        EXPECT_EQ(error, message);
    }
}

TEST(NavMeshBuild, DoorwayWidth) {
    // A wall across the floor with a doorway: 1.4 m keeps a narrow strip, a 1.0 m one
    // closes; 1.6 m is the width the content guide asks for.
    struct Case {
        float width;
        bool passes;
    };
    for (Case c : {Case{1.0f, false}, Case{1.4f, true}, Case{1.6f, true}}) {
        SCOPED_TRACE(c.width);
        const float side = (20 - c.width) / 2;  // each wall piece, m
        const std::string pieces = R"(
            { "name": "WallA", "position": [0, 1.25, )" + std::to_string(-(c.width + side) / 2) + R"(],
              "components": [ { "type": "BoxCollider", "size": [0.2, 2.5, )" + std::to_string(side) + R"(] } ] },
            { "name": "WallB", "position": [0, 1.25, )" + std::to_string((c.width + side) / 2) + R"(],
              "components": [ { "type": "BoxCollider", "size": [0.2, 2.5, )" + std::to_string(side) + R"(] } ] },)";
        NavWorld w;
        ASSERT_TRUE(w.load("Hall", floorScene(pieces, "")));
        NavPath path;
        EXPECT_EQ(w.nav().mesh()->findPath({-5, 0, 0}, {5, 0, 0}, path),
                  c.passes ? NavPathStatus::Complete : NavPathStatus::Partial);
    }
}

TEST(NavMeshBuild, PathQueries) {
    NavWorld w;
    ASSERT_TRUE(w.load("Yard", floorScene(R"(
        { "name": "Wall", "position": [0, 1, 0], "components": [ { "type": "BoxCollider", "size": [0.4, 2, 12] } ] },
        { "name": "Table", "position": [6, 0.5, 6], "components": [ { "type": "BoxCollider", "size": [3, 1, 3] } ] },)",
                                          "")));
    const NavMeshData& mesh = *w.nav().mesh();
    NavPath path;
    // Around the wall: longer than the straight line, ends at the end.
    ASSERT_EQ(mesh.findPath({-6, 0, 0}, {6, 0, 0}, path), NavPathStatus::Complete);
    EXPECT_GT(path.length(), 14.0f);
    EXPECT_NEAR(path.end().x, 6, 0.05f);
    EXPECT_NEAR(path.end().z, 0, 0.05f);
    // The table top (3 × 3 m: a smaller one erodes below the least island kept) is its
    // own island: a path there is partial, to the floor beside it.
    Vec3 top;
    ASSERT_TRUE(mesh.nearestPoint({6, 1.05f, 6}, 0.2f, top));
    EXPECT_EQ(mesh.findPath({-6, 0, 0}, top, path), NavPathStatus::Partial);
    EXPECT_LT(path.end().y, 0.3f);
    // The nearest point of the floor's island to the top's centre is beside the table:
    // 1.5 m to its edge, 0.4 m of erosion, 1 m down.
    Vec3 best;
    ASSERT_TRUE(mesh.nearestPointOnIsland({-6, 0, 0}, top, best));
    EXPECT_LT(best.y, 0.3f);
    EXPECT_NEAR(distance(best, top), std::sqrt(1.9f * 1.9f + 1), 0.15f);
    // Off the mesh by more than 2 m: no path.
    EXPECT_EQ(mesh.findPath({-6, 5, 0}, {6, 0, 0}, path), NavPathStatus::None);
    EXPECT_TRUE(path.corners.empty());
}

}  // namespace

namespace {

TEST(NavContentChecks, BadSettingsAreListedWithFileLineAndObject) {
    Content content;
    content.addScene("Bad", R"({ "objects": [
  { "name": "Ground", "components": [
      { "type": "NavMesh", "agentRadius": 0, "agentHeight": -1.8,
        "maxSlope": 95, "cellSize": -0.2 } ],
    "children": [ { "name": "Nested", "components": [ { "type": "NavMesh" } ] } ] },
  { "name": "Teacher", "components": [ { "type": "NavAgent", "speed": -1, "acceleration": -8 } ] },
  { "name": "Fine", "components": [ { "type": "NavAgent", "speed": 0, "acceleration": 0 } ] }
] })", "content/scenes/Bad.json");
    const std::vector<std::string> expected = {
        "content/scenes/Bad.json:3: Ground: NavMesh.agentRadius: must be within 0.05 to 10 m, got 0",
        "content/scenes/Bad.json:3: Ground: NavMesh.agentHeight: must be within 0.05 to 10 m, got -1.8",
        "content/scenes/Bad.json:4: Ground: NavMesh.maxSlope: must be within 0 to 90 degrees, got 95",
        "content/scenes/Bad.json:4: Ground: NavMesh.cellSize: must be within 0.05 to 1 m, got -0.2",
        "content/scenes/Bad.json:5: Ground/Nested: NavMesh: must be on a scene root (it is under \"Ground\"); the "
        "mesh is built from the NavMesh on a root",
        "content/scenes/Bad.json:6: Teacher: NavAgent.speed: must be 0 m/s or more, got -1",
        "content/scenes/Bad.json:6: Teacher: NavAgent.acceleration: must be 0 m/s² or more, got -8",
    };
    EXPECT_EQ(content.checkAll(), expected);
}

// Values that crashed the build, overflowed its cell counts or ran it to gigabytes:
// `check` refuses each before anything is built.
TEST(NavContentChecks, OutOfBoundsValuesAndGridsAreRefused) {
    struct Case {
        const char* what;
        std::string navMesh;  // the NavMesh's fields
        float floor;          // m: the side of the square floor it is built over
        std::string message;
    } cases[] = {
        {"a float field past a float's range", R"("cellSize": 1e39)", 10,
         "content/scenes/Yard.json:2: Ground: NavMesh.cellSize: the value 1e+39 is not finite as a 32-bit float "
         "(the largest is about 3.4e38)"},
        {"the largest float", R"("cellSize": 3.4e38)", 10,
         "content/scenes/Yard.json:2: Ground: NavMesh.cellSize: must be within 0.05 to 1 m, got 3.4e+38"},
        {"a denormal", R"("cellSize": 1e-39)", 10,
         "content/scenes/Yard.json:2: Ground: NavMesh.cellSize: must be within 0.05 to 1 m, got 1e-39"},
        {"a huge radius", R"("agentRadius": 1e20)", 10,
         "content/scenes/Yard.json:2: Ground: NavMesh.agentRadius: must be within 0.05 to 10 m, got 1e+20"},
        {"a step above the agent", R"("stepHeight": 2.5)", 10,
         "content/scenes/Yard.json:2: Ground: NavMesh.stepHeight: must be 0 or within 0.02 m to agentHeight "
         "(1.8 m), got 2.5"},
        {"fine cells over a wide floor", R"("cellSize": 0.05)", 300,
         "content/scenes/Yard.json:2: Ground: NavMesh.cellSize: the ground from (-150, -1, -150) to (150, 0, 150) "
         "m makes a grid of 6002 x 6002 cells of 0.05 m, more than 4096 x 4096; raise cellSize or split the "
         "ground"},
        {"a 3 km floor at the default cells", "", 3000,
         "content/scenes/Yard.json:2: Ground: NavMesh.cellSize: the ground from (-1500, -1, -1500) to (1500, 0, "
         "1500) m makes a grid of 15002 x 15002 cells of 0.2 m, more than 4096 x 4096; raise cellSize or split the "
         "ground"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string side = std::to_string(c.floor);
        Content content;
        content.addScene("Yard", R"({ "objects": [
  { "name": "Ground", "components": [ { "type": "NavMesh")" + (c.navMesh.empty() ? "" : ", " + c.navMesh) + R"( } ] },
  { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [)" + side +
                                     ", 1, " + side + R"(] } ] }
] })", "content/scenes/Yard.json");
        EXPECT_EQ(content.checkAll(), std::vector<std::string>{c.message});
    }
    // The largest grid allowed passes.
    Content content;
    content.addScene("Yard", R"({ "objects": [
  { "name": "Ground", "components": [ { "type": "NavMesh" } ] },
  { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [818, 1, 818] } ] }
] })", "content/scenes/Yard.json");
    EXPECT_EQ(content.checkAll(), std::vector<std::string>{});
}

// With two meshes each is sized on its own, taking the colliders of the roots without a
// mesh that lie nearest it: a field stretching from the house's floor, outside that
// floor's bounds, makes the house's grid too big and leaves the far set's alone.
TEST(NavContentChecks, EachOfTwoMeshesIsSizedWithTheCollidersNearestIt) {
    Content content;
    content.addScene("Yard", R"({ "objects": [
  { "name": "House", "components": [ { "type": "NavMesh" } ], "children": [
      { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [10, 1, 10] } ] } ] },
  { "name": "Set", "components": [ { "type": "NavMesh" } ], "children": [
      { "name": "Floor", "position": [1300, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [10, 1, 10] } ] } ] },
  { "name": "Field", "position": [-505, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [990, 1, 10] } ] }
] })", "content/scenes/Yard.json");
    EXPECT_EQ(content.checkAll(),
              std::vector<std::string>{
                  "content/scenes/Yard.json:2: House: NavMesh.cellSize: the ground from (-1000, -1, -5) to (5, 0, 5) m "
                  "makes a grid of 5027 x 52 cells of 0.2 m, more than 4096 x 4096; raise cellSize or split the ground"});
}

}  // namespace

namespace {

// An onDemand mesh: nothing at load; the first use builds from what is active then,
// here a level root switched on after the load, with a block whose top is ground.
const std::string kLateLevel = R"(
    { "name": "Level", "active": false, "children": [ )" + block("") + R"( { "name": "Mark" } ] },)";

// The level root, found from its active parent (a path lookup skips inactive objects).
Object& level(NavWorld& w) { return *w.object("Ground").findChild("Level"); }

}  // namespace

TEST(NavMeshOnDemand, NothingAtLoadThenTheFirstUseHoldsWhatIsActive) {
    NavWorld w;
    ASSERT_TRUE(w.load("Yard", floorScene(kLateLevel, "", R"({ "onDemand": true })")));
    w.frames(2);
    EXPECT_EQ(w.nav().mesh(), nullptr);
    EXPECT_TRUE(w.logs().empty());
    level(w).setActive(true);
    const NavMeshData* mesh = w.nav().useMesh();
    ASSERT_NE(mesh, nullptr);
    Vec3 top;
    EXPECT_TRUE(mesh->nearestPoint({5, 1.05f, 0}, 0.2f, top));  // the level's block is in it
    EXPECT_EQ(mesh->islandCount(), 2);
    // Built once: switching the level off again leaves the mesh as it was.
    level(w).setActive(false);
    EXPECT_EQ(w.nav().useMesh(), mesh);
}

TEST(NavMeshOnDemand, AnAgentSwitchedOnBuildsItAndStandsOnIt) {
    NavWorld w;
    ASSERT_TRUE(w.load("Yard", floorScene(kLateLevel, R"(
        { "name": "Teacher", "active": false, "position": [-4, 0, 0], "components": [ { "type": "NavAgent" } ] })",
                                          R"({ "onDemand": true })")));
    EXPECT_EQ(w.nav().mesh(), nullptr);
    level(w).setActive(true);
    w.world.activeScene()->roots().back()->setActive(true);  // the teacher, inactive at load
    ASSERT_NE(w.nav().mesh(), nullptr);
    Vec3 top;
    EXPECT_TRUE(w.nav().mesh()->nearestPoint({5, 1.05f, 0}, 0.2f, top));
    EXPECT_TRUE(w.agent("Teacher").isOnNavMesh());
    // An agent active at load needs the mesh at once: it is built with the scene.
    NavWorld v;
    ASSERT_TRUE(v.load("Yard", floorScene("", R"({ "name": "Teacher", "components": [ { "type": "NavAgent" } ] })",
                                          R"({ "onDemand": true })")));
    ASSERT_NE(v.nav().mesh(), nullptr);
    EXPECT_TRUE(v.agent("Teacher").isOnNavMesh());
}
