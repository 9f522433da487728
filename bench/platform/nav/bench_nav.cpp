// Navigation against raw Recast and Detour on the same house: the mesh build at scene
// load (our collider walk and build against Recast's pipeline on the same triangles),
// a 40 m path query (ours against Detour's find-path with the same snapping and
// corners), and the motion step of 4 walking agents against a raw crowd update.
// The reference for each runs in the same program, in the same round where a ratio is
// reported. This file alone outside platform/nav sees Recast and Detour headers.
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/allocations.h"
#include "bench/support/loaded_world.h"
#include "platform/content/content.h"
#include "platform/physics/box_collider.h"
#include "platform/core/world.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/navigation.h"
#include "tests/support/maze.h"

using namespace ph;

using ph::bench::gAllocations;

namespace {

constexpr float kStep = 1.0f / 60;  // s, the headless frame

Vec3 fromPos(const float* p) { return {p[0], p[1], p[2]}; }

// --- the house -----------------------------------------------------------------------

struct Box {
    Vec3 centre, size;  // m
};

// A 60 × 40 m house of two 3 m floors: 6 × 4 rooms of 10 m a floor, walls with 1.6 m
// doorways under lintels, three pieces of furniture a room, a straight stair of 15
// steps up to a stairwell in the upper slab. 399 boxes.
std::vector<Box> house() {
    std::vector<Box> boxes;
    constexpr float kW = 60, kD = 40, kH = 3, kT = 0.2f, kDoor = 1.6f, kDoorH = 2.3f;
    // A wall from a to b along x (alongX) or z at height y0, with a doorway in the middle.
    auto wall = [&](float fixed, float a, float b, float y0, bool alongX) {
        const float mid = (a + b) / 2, piece = (b - a - kDoor) / 2;
        auto put = [&](float at, float len, float y, float h) {
            boxes.push_back(alongX ? Box{{at, y + h / 2, fixed}, {len, h, kT}} : Box{{fixed, y + h / 2, at}, {kT, h, len}});
        };
        put(a + piece / 2, piece, y0, kH);
        put(b - piece / 2, piece, y0, kH);
        put(mid, kDoor, y0 + kDoorH, kH - kDoorH);
    };
    // The ground slab, and the upper one round a stairwell over the stair in the corner
    // room: x -28..-22, z -20..-17.4.
    boxes.push_back({{0, -kT / 2, 0}, {kW, kT, kD}});
    boxes.push_back({{-29, kH - kT / 2, 0}, {2, kT, kD}});
    boxes.push_back({{4, kH - kT / 2, 0}, {52, kT, kD}});
    boxes.push_back({{-25, kH - kT / 2, 1.3f}, {6, kT, 37.4f}});
    for (int floor = 0; floor < 2; ++floor) {
        const float y0 = floor * kH;
        boxes.push_back({{0, y0 + kH / 2, -kD / 2}, {kW, kH, kT}});
        boxes.push_back({{0, y0 + kH / 2, kD / 2}, {kW, kH, kT}});
        boxes.push_back({{-kW / 2, y0 + kH / 2, 0}, {kT, kH, kD}});
        boxes.push_back({{kW / 2, y0 + kH / 2, 0}, {kT, kH, kD}});
        for (int i = 1; i < 6; ++i)
            for (int j = 0; j < 4; ++j) wall(-30 + 10.0f * i, -20 + 10.0f * j, -10 + 10.0f * j, y0, false);
        for (int j = 1; j < 4; ++j)
            for (int i = 0; i < 6; ++i) wall(-20 + 10.0f * j, -30 + 10.0f * i, -20 + 10.0f * i, y0, true);
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 4; ++j) {
                const float cx = -25 + 10.0f * i, cz = -15 + 10.0f * j;
                boxes.push_back({{cx + 1.5f, y0 + 0.45f, cz + 2}, {1.6f, 0.9f, 0.9f}});    // table
                boxes.push_back({{cx - 2, y0 + 0.25f, cz + 3.5f}, {2, 0.5f, 1.4f}});        // bed
                boxes.push_back({{cx + 3.5f, y0 + 1, cz + 4.2f}, {1, 2, 0.6f}});           // cupboard
            }
    }
    for (int k = 1; k <= 15; ++k) {
        const float rise = 0.2f * float(k);
        boxes.push_back({{-28 + 0.4f * float(k) - 0.2f, rise / 2, -18.9f}, {0.4f, rise, 2}});
    }
    return boxes;
}

std::vector<Vec3> houseAgents(int n) {
    std::vector<Vec3> at;
    for (int i = 0; i < n; ++i) at.push_back({-25.0f + 10 * float(i), 0, -15});
    return at;
}

// A world whose one scene is the house (or other boxes) under a NavMesh root.
struct HouseWorld {
    struct Source : SceneSource {
        std::function<void(World&, Scene&)> make;
        int sceneCount() const override { return 1; }
        std::string sceneName(int) const override { return "House"; }
        int sceneIndex(std::string_view n) const override { return n == "House" ? 0 : -1; }
        bool build(int, World& w, Scene& s, std::vector<std::string>&) override {
            make(w, s);
            return true;
        }
    } source;
    World world;
    int boxes = 0;

    // The house, with `agents` walkers in the ground-floor rooms of its first row.
    explicit HouseWorld(int agents = 0) : HouseWorld(house(), houseAgents(agents)) {}
    // Any boxes under the NavMesh root, with an agent at each of `agentsAt`.
    HouseWorld(std::vector<Box> boxList, std::vector<Vec3> agentsAt) {
        world.setLogToStderr(false);
        world.setSceneSource(&source);
        installServices(world);
        source.make = [this, boxList, agentsAt](World& w, Scene& s) {
            Object* root = w.createObject("House", nullptr, &s);
            root->addComponent<NavMesh>();
            for (const Box& b : boxList) {
                Object* o = w.createObject("Box", root);
                o->setPosition(b.centre);
                o->addComponent<BoxCollider>()->size = b.size;
                ++boxes;
            }
            for (size_t i = 0; i < agentsAt.size(); ++i) {
                Object* a = w.createObject("Agent" + std::to_string(i), nullptr, &s);
                a->setPosition(agentsAt[i]);
                a->addComponent<NavAgent>();
            }
        };
        std::vector<std::string> errors;
        world.loadSceneNow(0, errors);
    }
    Navigation& nav() { return *world.service<Navigation>(); }
};

// --- raw Recast and Detour, as their own sample builds a single-tile mesh -----------

struct RawMesh {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    int polys = 0;
    ~RawMesh() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

std::unique_ptr<RawMesh> rawBuild(const NavGeometry& g, const NavBuildSettings& s) {
    auto out = std::make_unique<RawMesh>();
    const int nv = int(g.vertices.size() / 3), nt = g.triangleCount();
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.stepHeight / 2;  // the cells ours uses, so both build the same mesh
    cfg.walkableSlopeAngle = s.maxSlope;
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch - 1e-4f));
    cfg.walkableClimb = int(std::floor(s.stepHeight / cfg.ch + 1e-4f));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 64;
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(g.vertices.data(), nv, cfg.bmin, cfg.bmax);
    cfg.bmin[0] -= cfg.cs * 1.25f;  // ours moves the grid off round figures
    cfg.bmin[1] -= cfg.ch * 0.25f;
    cfg.bmin[2] -= cfg.cs * 1.25f;
    cfg.bmax[0] += cfg.cs;
    cfg.bmax[2] += cfg.cs;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    rcHeightfield* hf = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    std::vector<unsigned char> areas(size_t(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.vertices.data(), nv, g.triangles.data(), nt, areas.data());
    rcRasterizeTriangles(&ctx, g.vertices.data(), nv, g.triangles.data(), areas.data(), nt, *hf, cfg.walkableClimb);
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
    rcFreeHeightField(hf);
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    rcPolyMesh* pm = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pm);
    rcPolyMeshDetail* dm = rcAllocPolyMeshDetail();
    rcBuildPolyMeshDetail(&ctx, *pm, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dm);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    for (int i = 0; i < pm->npolys; ++i) pm->flags[i] = 1;
    dtNavMeshCreateParams p{};
    p.verts = pm->verts;
    p.vertCount = pm->nverts;
    p.polys = pm->polys;
    p.polyAreas = pm->areas;
    p.polyFlags = pm->flags;
    p.polyCount = pm->npolys;
    p.nvp = pm->nvp;
    p.detailMeshes = dm->meshes;
    p.detailVerts = dm->verts;
    p.detailVertsCount = dm->nverts;
    p.detailTris = dm->tris;
    p.detailTriCount = dm->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.stepHeight;
    rcVcopy(p.bmin, pm->bmin);
    rcVcopy(p.bmax, pm->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    dtCreateNavMeshData(&p, &data, &size);
    out->polys = pm->npolys;
    rcFreePolyMesh(pm);
    rcFreePolyMeshDetail(dm);
    out->mesh = dtAllocNavMesh();
    out->mesh->init(data, size, DT_TILE_FREE_DATA);
    out->query = dtAllocNavMeshQuery();
    out->query->init(out->mesh, 4096);
    return out;
}

NavGeometry houseTriangles(HouseWorld& h) {
    NavGeometry g;
    Navigation::collectGeometry(*h.world.activeScene(), *Navigation::meshSettingsOf(*h.world.activeScene()), g);
    return g;
}

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Runs `ours`, then `raw`, `reps` times each in every round; reports the mean time of
// one of each in `unit` ("ms" or "us") and their ratio.
template <class Ours, class Raw>
void ratioRounds(benchmark::State& state, int reps, const std::string& unit, Ours&& ours, Raw&& raw) {
    double a = 0, b = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < reps; ++i) ours();
        const auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < reps; ++i) raw();
        const auto t2 = std::chrono::steady_clock::now();
        a += seconds(t1 - t0);
        b += seconds(t2 - t1);
    }
    const double n = double(state.iterations()) * reps, scale = unit == "ms" ? 1e3 : 1e6;
    state.counters["ours_" + unit] = a / n * scale;
    state.counters["raw_" + unit] = b / n * scale;
    state.counters["ratio"] = a / b;
}

// From the middle of the corner room at the stair's foot to a room four doorways away:
// 39 m along the path.
constexpr Vec3 kPathFrom{-25, 0, -13}, kPathTo{5, 0, 5};

// --- the mesh build ------------------------------------------------------------------

// Ours: what a scene load runs, from the colliders of the loaded house.
void BM_HouseBuildOurs(benchmark::State& state) {
    HouseWorld h;
    Scene& scene = *h.world.activeScene();
    for (auto _ : state) {
        h.nav().sceneLoaded(h.world, scene);
        benchmark::DoNotOptimize(h.nav().mesh());
    }
    state.counters["boxes"] = h.boxes;
    state.counters["polygons"] = h.nav().mesh()->polygonCount();
    state.counters["islands"] = h.nav().mesh()->islandCount();
    // The stair joins the floors: a path from the ground floor to the room above.
    NavPath up;
    state.counters["upstairs"] = h.nav().mesh()->findPath(kPathFrom, {-25, 3, -13}, up) == NavPathStatus::Complete;
}
BENCHMARK(BM_HouseBuildOurs)->Unit(benchmark::kMillisecond);

// The largest grid `check` lets through: a flat floor 818 m square at the default 0.2 m
// cells, 4094 cells each way with the margins. `peak_mb` is the process's peak resident
// memory after the build (Recast allocates with malloc, so no new is counted).
void BM_LargestGridBuild(benchmark::State& state) {
    NavGeometry floor;
    const float h = 409;  // m: half the side
    const Vec3 corners[8] = {{-h, -1, -h}, {h, -1, -h}, {-h, 0, -h}, {h, 0, -h},
                             {-h, -1, h},  {h, -1, h},  {-h, 0, h},  {h, 0, h}};
    floor.addBox(corners);
    const NavBuildSettings settings;
    const NavGrid grid = NavGrid::of({-h, -1, -h}, {h, 0, h}, settings.cellSize);
    int polygons = 0;
    for (auto _ : state) {
        std::string error;
        auto mesh = NavMeshData::build(floor, settings, error);
        if (!mesh) {
            state.SkipWithError(error.c_str());
            break;
        }
        polygons = mesh->polygonCount();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["cells_across"] = grid.across;
    state.counters["polygons"] = polygons;
    state.counters["peak_mb"] = double(usage.ru_maxrss) / 1024;  // ru_maxrss is in KiB
}
BENCHMARK(BM_LargestGridBuild)->Unit(benchmark::kMillisecond)->Iterations(1);

// The yardstick: Recast and Detour on the same triangles, collected beforehand.
void BM_HouseBuildRaw(benchmark::State& state) {
    HouseWorld h;
    const NavGeometry g = houseTriangles(h);
    int polys = 0;
    for (auto _ : state) {
        auto raw = rawBuild(g, NavBuildSettings{});
        polys = raw->polys;
        benchmark::DoNotOptimize(raw);
    }
    state.counters["triangles"] = g.triangleCount();
    state.counters["polygons"] = polys;
}
BENCHMARK(BM_HouseBuildRaw)->Unit(benchmark::kMillisecond);

// Both in every round.
void BM_HouseBuildRatio(benchmark::State& state) {
    HouseWorld h;
    Scene& scene = *h.world.activeScene();
    const NavGeometry g = houseTriangles(h);
    ratioRounds(
        state, 1, "ms", [&] { h.nav().sceneLoaded(h.world, scene); },
        [&] { benchmark::DoNotOptimize(rawBuild(g, NavBuildSettings{})); });
}
BENCHMARK(BM_HouseBuildRatio)->Unit(benchmark::kMillisecond);

// --- the shipped house, level 1 -------------------------------------------------------

// "GamePlay" with level 1 on, as Play leaves it: the house's onDemand mesh not yet
// built. Null when the scene did not load.
std::unique_ptr<World> levelOne() {
    static std::unique_ptr<Content> content = [] {
        std::vector<std::string> errors;
        return Content::open(PH_CONTENT_DIR, errors);
    }();
    if (!content) return nullptr;
    auto world = ph::bench::loadedWorld(*content, "GamePlay", {{"Level", 1}});
    if (!world) return nullptr;
    world->step(1.0 / 60);
    if (Object* levels = world->find("Levels")) levels->findChild("Level1")->setActive(true);
    return world;
}

// Ours: the first walk's build (the load leaves it waiting), against raw Recast and
// Detour on the triangles of the same colliders, in every round.
void BM_LevelOneOnDemandBuildRatio(benchmark::State& state) {
    auto world = levelOne();
    if (!world) return state.SkipWithError("GamePlay did not load");
    Scene& scene = *world->activeScene();
    Navigation& nav = *world->service<Navigation>();
    NavGeometry g;
    Navigation::collectGeometry(scene, *Navigation::meshSettingsOf(scene), g);
    const NavBuildSettings settings = Navigation::meshSettingsOf(scene)->settings();
    ratioRounds(
        state, 1, "ms",
        [&] {
            nav.sceneLoaded(*world, scene);  // waits again: the next use builds
            benchmark::DoNotOptimize(nav.useMesh());
        },
        [&] { benchmark::DoNotOptimize(rawBuild(g, settings)); });
    state.counters["triangles"] = g.triangleCount();
    state.counters["polygons"] = nav.mesh() ? nav.mesh()->polygonCount() : 0;
}
BENCHMARK(BM_LevelOneOnDemandBuildRatio)->Unit(benchmark::kMillisecond);

// --- a 40 m path ------------------------------------------------------------------------

void BM_PathOurs(benchmark::State& state) {
    HouseWorld h;
    const NavMeshData& mesh = *h.nav().mesh();
    NavPath path;
    mesh.findPath(kPathFrom, kPathTo, path);
    for (auto _ : state) {
        mesh.findPath(kPathFrom, kPathTo, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["length_m"] = path.length();
    state.counters["corners"] = double(path.corners.size());
    state.counters["complete"] = path.status == NavPathStatus::Complete;
}
BENCHMARK(BM_PathOurs)->Unit(benchmark::kMicrosecond);

// The same work in raw Detour: both ends to the nearest polygon, find-path, corners.
struct RawPath {
    const RawMesh& m;
    dtQueryFilter filter;
    dtPolyRef polys[1024];
    float corners[256 * 3];
    explicit RawPath(const RawMesh& mesh) : m(mesh) {
        filter.setIncludeFlags(1);
        filter.setExcludeFlags(0);
    }
    int run(bool withEnds) {
        const float ext[3] = {2, 2, 2};
        float a[3] = {kPathFrom.x, kPathFrom.y, kPathFrom.z}, b[3] = {kPathTo.x, kPathTo.y, kPathTo.z};
        float sa[3], sb[3];
        dtPolyRef ra = 0, rb = 0;
        m.query->findNearestPoly(a, ext, &filter, &ra, sa);
        m.query->findNearestPoly(b, ext, &filter, &rb, sb);
        int n = 0, nc = 0;
        m.query->findPath(ra, rb, sa, sb, &filter, polys, &n, 1024);
        if (withEnds) m.query->findStraightPath(sa, sb, polys, n, corners, nullptr, nullptr, &nc, 256);
        return n + nc;
    }
};

void BM_PathRaw(benchmark::State& state) {
    HouseWorld h;
    auto raw = rawBuild(houseTriangles(h), NavBuildSettings{});
    RawPath p(*raw);
    const bool corners = state.range(0) != 0;
    for (auto _ : state) benchmark::DoNotOptimize(p.run(corners));
}
// 0: find-path alone (with the two nearest-polygon look-ups); 1: and the corners too.
BENCHMARK(BM_PathRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PathRatio(benchmark::State& state) {
    HouseWorld h;
    const NavMeshData& mesh = *h.nav().mesh();
    auto raw = rawBuild(houseTriangles(h), NavBuildSettings{});
    RawPath p(*raw);
    NavPath path;
    ratioRounds(
        state, 50, "us",
        [&] {
            mesh.findPath(kPathFrom, kPathTo, path);
            benchmark::DoNotOptimize(path.corners.data());
        },
        [&] { benchmark::DoNotOptimize(p.run(true)); });
}
BENCHMARK(BM_PathRatio)->Unit(benchmark::kMillisecond);

// --- 4 agents walking ---------------------------------------------------------------------

// Each agent walks between two rooms on the ground floor, turning back on arrival.
constexpr Vec3 kLegs[4][2] = {{{-25, 0, -15}, {5, 0, 5}},
                              {{-15, 0, -15}, {25, 0, 15}},
                              {{-5, 0, -15}, {-25, 0, 15}},
                              {{5, 0, -15}, {15, 0, 15}}};

struct OurAgents {
    HouseWorld h{4};
    std::vector<NavAgent*> agents;
    int leg[4] = {1, 1, 1, 1};
    OurAgents() {
        for (int i = 0; i < 4; ++i) {
            agents.push_back(h.world.find("Agent" + std::to_string(i))->getComponent<NavAgent>());
            agents.back()->setDestination(kLegs[i][1]);
        }
        for (int i = 0; i < 60; ++i) step();  // out of the start and at speed
    }
    void step() {
        for (int i = 0; i < 4; ++i)
            if (!agents[size_t(i)]->pathPending() && agents[size_t(i)]->remainingDistance() < 0.5f) {
                leg[i] ^= 1;
                agents[size_t(i)]->setDestination(kLegs[i][leg[i]]);
            }
        h.nav().motion(h.world, kStep);
    }
};

// A crowd agent like ours: 0.3 m, 1.8 m, 3.5 m/s, 8 m/s², with the crowd's own steering.
dtCrowdAgentParams crowdAgent() {
    dtCrowdAgentParams ap{};
    ap.radius = 0.3f;
    ap.height = 1.8f;
    ap.maxAcceleration = 8;
    ap.maxSpeed = 3.5f;
    ap.collisionQueryRange = ap.radius * 12;
    ap.pathOptimizationRange = ap.radius * 30;
    ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    return ap;
}

struct RawCrowd {
    std::unique_ptr<RawMesh> m;
    dtCrowd* crowd = dtAllocCrowd();
    int leg[4] = {1, 1, 1, 1};
    explicit RawCrowd(HouseWorld& h) : m(rawBuild(houseTriangles(h), NavBuildSettings{})) {
        crowd->init(4, 0.3f, m->mesh);
        for (int i = 0; i < 4; ++i) {
            const dtCrowdAgentParams ap = crowdAgent();
            const float p[3] = {kLegs[i][0].x, kLegs[i][0].y, kLegs[i][0].z};
            crowd->addAgent(p, &ap);
            target(i);
        }
        for (int i = 0; i < 60; ++i) step();
    }
    ~RawCrowd() { dtFreeCrowd(crowd); }
    void target(int i) {
        const float ext[3] = {2, 2, 2};
        const Vec3 t = kLegs[i][leg[i]];
        const float p[3] = {t.x, t.y, t.z};
        float on[3];
        dtPolyRef ref = 0;
        crowd->getNavMeshQuery()->findNearestPoly(p, ext, crowd->getFilter(0), &ref, on);
        crowd->requestMoveTarget(i, ref, on);
    }
    void step() {
        for (int i = 0; i < 4; ++i) {
            const dtCrowdAgent* a = crowd->getAgent(i);
            const Vec3 t = kLegs[i][leg[i]];
            if (a->targetState == DT_CROWDAGENT_TARGET_VALID &&
                std::hypot(a->npos[0] - t.x, a->npos[2] - t.z) < 0.5f) {
                leg[i] ^= 1;
                target(i);
            }
        }
        crowd->update(kStep, nullptr);
    }
};

void BM_AgentsOurs(benchmark::State& state) {
    OurAgents ours;
    const Vec3 start = ours.agents[0]->object().position();
    double walked = 0;
    Vec3 last = start;
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = gAllocations;
        ours.step();
        allocations += gAllocations - before;
        const Vec3 now = ours.agents[0]->object().position();
        walked += double(distance(last, now));
        last = now;
    }
    // m/s of the first agent: its top speed while it walks, a little less for turns.
    state.counters["speed"] = walked / (double(state.iterations()) * kStep);
    // Heap allocations in all those steps, new legs included: none.
    state.counters["allocations"] = double(allocations);
}
BENCHMARK(BM_AgentsOurs)->Unit(benchmark::kMicrosecond);

void BM_AgentsRawCrowd(benchmark::State& state) {
    HouseWorld h;
    RawCrowd raw(h);
    double walked = 0;
    const float* p = raw.crowd->getAgent(0)->npos;
    Vec3 last{p[0], p[1], p[2]};
    for (auto _ : state) {
        raw.step();
        const Vec3 now{p[0], p[1], p[2]};
        walked += double(distance(last, now));
        last = now;
    }
    state.counters["speed"] = walked / (double(state.iterations()) * kStep);
}
BENCHMARK(BM_AgentsRawCrowd)->Unit(benchmark::kMicrosecond);

void BM_AgentsRatio(benchmark::State& state) {
    OurAgents ours;
    RawCrowd raw(ours.h);
    ratioRounds(state, 60, "us", [&] { ours.step(); }, [&] { raw.step(); });  // a second of walking each
}
BENCHMARK(BM_AgentsRatio)->Unit(benchmark::kMillisecond);

// --- 50 chasers in a maze ---------------------------------------------------------------

// Fifty chasers in the tests' 60 × 60 m maze (3 m cells), in the first two and a half
// rows, each sent every frame to a goal on the far side, as a simple chase does. The
// goal stands in one far corner for 4 s, then in the other, so the chasers never
// arrive and stand; with `hops` it jumps every half second, so every chaser plans
// anew while it walks.
constexpr int kChasers = 50;

std::vector<Box> mazeBoxList() {
    std::vector<Box> boxes;
    for (const test::MazeBox& b : test::mazeBoxes()) boxes.push_back({b.centre, b.size});
    return boxes;
}
Vec3 chaserStart(int k) { return test::mazeCell(k % 20, k / 20); }
Vec3 goalAt(int frame, bool hops) { return test::mazeCell(frame / (hops ? 30 : 240) % 2 ? 0 : 19, 19); }

std::vector<Vec3> chaserStarts() {
    std::vector<Vec3> at;
    for (int k = 0; k < kChasers; ++k) at.push_back(chaserStart(k));
    return at;
}

struct OurChasers {
    HouseWorld h{mazeBoxList(), chaserStarts()};
    std::vector<NavAgent*> agents;
    bool hops;
    int frame = 0;
    explicit OurChasers(bool goalHops) : hops(goalHops) {
        for (int k = 0; k < kChasers; ++k) agents.push_back(h.world.find("Agent" + std::to_string(k))->getComponent<NavAgent>());
        for (int i = 0; i < 30; ++i) step();  // every first path found, at speed
    }
    void step() {
        const Vec3 goal = goalAt(frame++, hops);
        for (NavAgent* a : agents) a->setDestination(goal);
        h.nav().motion(h.world, kStep);
    }
};

struct RawChasers {
    std::unique_ptr<RawMesh> m;
    dtCrowd* crowd = dtAllocCrowd();
    bool hops;
    int frame = 0;
    RawChasers(HouseWorld& h, bool goalHops) : m(rawBuild(houseTriangles(h), NavBuildSettings{})), hops(goalHops) {
        crowd->init(kChasers, 0.3f, m->mesh);
        for (int k = 0; k < kChasers; ++k) {
            const dtCrowdAgentParams ap = crowdAgent();
            const Vec3 at = chaserStart(k);
            const float p[3] = {at.x, at.y, at.z};
            crowd->addAgent(p, &ap);
        }
        for (int i = 0; i < 30; ++i) step();
    }
    ~RawChasers() { dtFreeCrowd(crowd); }
    void step() {
        const Vec3 goal = goalAt(frame++, hops);
        const float ext[3] = {2, 2, 2}, p[3] = {goal.x, goal.y, goal.z};
        float on[3];
        dtPolyRef ref = 0;
        crowd->getNavMeshQuery()->findNearestPoly(p, ext, crowd->getFilter(0), &ref, on);
        for (int k = 0; k < kChasers; ++k) crowd->requestMoveTarget(k, ref, on);
        crowd->update(kStep, nullptr);
    }
};

// m/s: the chasers' mean walking speed over the benchmark's steps (3.5 at most).
template <class Positions>
struct Walked {
    Positions positions;
    std::vector<Vec3> last = positions();
    double metres = 0;
    void add() {
        const std::vector<Vec3> now = positions();
        for (size_t k = 0; k < now.size(); ++k) metres += double(distance(last[k], now[k]));
        last = now;
    }
};

void BM_ChasersOurs(benchmark::State& state) {
    OurChasers ours(state.range(0) != 0);
    Walked walked{[&] {
        std::vector<Vec3> at;
        for (NavAgent* a : ours.agents) at.push_back(a->object().position());
        return at;
    }};
    size_t allocations = 0, pending = 0;
    for (auto _ : state) {
        const size_t before = gAllocations;
        ours.step();
        allocations += gAllocations - before;
        state.PauseTiming();
        walked.add();
        for (NavAgent* a : ours.agents) pending += a->pathPending();
        state.ResumeTiming();
    }
    const double steps = double(state.iterations());
    state.counters["speed"] = walked.metres / (steps * kStep * kChasers);
    state.counters["pending"] = double(pending) / (steps * kChasers);  // the share of agent-frames
    state.counters["allocations"] = double(allocations);
}
BENCHMARK(BM_ChasersOurs)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ChasersRawCrowd(benchmark::State& state) {
    HouseWorld h(mazeBoxList(), {});
    RawChasers raw(h, state.range(0) != 0);
    Walked walked{[&] {
        std::vector<Vec3> at;
        for (int k = 0; k < kChasers; ++k) at.push_back(fromPos(raw.crowd->getAgent(k)->npos));
        return at;
    }};
    for (auto _ : state) {
        raw.step();
        state.PauseTiming();
        walked.add();
        state.ResumeTiming();
    }
    state.counters["speed"] = walked.metres / (double(state.iterations()) * kStep * kChasers);
}
BENCHMARK(BM_ChasersRawCrowd)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ChasersRatio(benchmark::State& state) {
    OurChasers ours(state.range(0) != 0);
    RawChasers raw(ours.h, state.range(0) != 0);
    ratioRounds(state, 60, "us", [&] { ours.step(); }, [&] { raw.step(); });
}
BENCHMARK(BM_ChasersRatio)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
