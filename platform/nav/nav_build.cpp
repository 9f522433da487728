/*
 * Collects ground shapes as triangles, turns them into a Detour navigation mesh with Recast, and
 * answers nearest-point and path questions on it. The settings and the grid size are checked
 * before Recast allocates its fields; then each stage feeds the next, and the finished polygons
 * are labelled by the island they belong to. Ground with nowhere to walk gives an empty mesh,
 * while a failure gives null and an error text. Queries start by snapping a point to a nearby
 * polygon, and they share one Detour query object and its scratch buffers, so queries on one mesh
 * must not overlap.
 */
#include "platform/nav/nav_build.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/object.h"
#include "platform/nav/nav_detail.h"

namespace ph {

// --- settings --------------------------------------------------------------------------

namespace {
std::string navNumber(float v) {
    char buf[32];
    // %g drops trailing zeros, so messages show 0.05 and 10, not 0.050000 and 10.000000.
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}
}  // namespace

// Gathers every problem, each paired with its field's name, so all can be shown at once. An empty
// list means that build accepts the settings.
std::vector<std::pair<const char*, std::string>> NavBuildSettings::problems() const {
    std::vector<std::pair<const char*, std::string>> out;
    auto within = [&](const char* name, float v, float lo, float hi, const char* unit) {
        if (!std::isfinite(v)) out.emplace_back(name, "is not finite, got " + navNumber(v));
        else if (!(v >= lo && v <= hi))
            out.emplace_back(name, "must be within " + navNumber(lo) + " to " + navNumber(hi) + " " + unit + ", got " +
                                       navNumber(v));
    };
    within("agentRadius", agentRadius, 0.05f, 10, "m");
    within("agentHeight", agentHeight, 0.05f, 10, "m");
    // 0 (no steps) or at least 0.02 m: the cell height is half the step, and a finer one
    // makes an agent's height a count of cells that no longer fits. A step is never
    // above the agent; while agentHeight is itself out of bounds its upper bound stands in.
    const bool heightOk = std::isfinite(agentHeight) && agentHeight >= 0.05f && agentHeight <= 10;
    const float stepMax = heightOk ? agentHeight : 10;
    // With agentHeight 1.5, a stepHeight of 1.8 reads "must be 0 or within 0.02 m to agentHeight
    // (1.5 m), got 1.8".
    if (!std::isfinite(stepHeight)) out.emplace_back("stepHeight", "is not finite, got " + navNumber(stepHeight));
    else if (!(stepHeight == 0 || (stepHeight >= 0.02f && stepHeight <= stepMax)))
        out.emplace_back("stepHeight", "must be 0 or within 0.02 m to " +
                                           (heightOk ? "agentHeight (" + navNumber(agentHeight) + " m)"
                                                     : std::string("10 m")) +
                                           ", got " + navNumber(stepHeight));
    within("maxSlope", maxSlope, 0, 90, "degrees");
    within("cellSize", cellSize, 0.05f, 1, "m");
    return out;
}

std::string NavBuildSettings::problem() const {
    auto all = problems();
    // The first problem in the order of the checks, as one sentence: "cellSize must be within 0.05
    // to 1 m, got 2". Empty when there is none.
    return all.empty() ? std::string() : std::string(all.front().first) + " " + all.front().second;
}

// --- the grid --------------------------------------------------------------------------

// The build's margins round the geometry: 1.25 cells before and 1 after, across and deep.
NavGrid NavGrid::of(Vec3 lo, Vec3 hi, float cellSize) {
    NavGrid g;
    g.lo = lo;
    g.hi = hi;
    const double cs = cellSize;
    // Kept in double, since a huge extent over a small cell could overflow an int before the limit
    // is tested. For 10 m of ground in 0.25 m cells: (10 + 0.5625) / 0.25 + 0.5 = 42.75, so 42
    // cells.
    g.across = std::floor((double(hi.x) - lo.x + 2.25 * cs) / cs + 0.5);
    g.deep = std::floor((double(hi.z) - lo.z + 2.25 * cs) / cs + 0.5);
    return g;
}

std::string NavGrid::problem(float cellSize) const {
    // A side of exactly the limit passes. A count that is NaN fails the comparison and is refused.
    if (across <= kMaxNavGridCells && deep <= kMaxNavGridCells) return {};
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "the ground from (%g, %g, %g) to (%g, %g, %g) m makes a grid of %.0f x %.0f cells of %g m, "
                  "more than %d x %d; raise cellSize or split the ground",
                  double(lo.x), double(lo.y), double(lo.z), double(hi.x), double(hi.y), double(hi.z), across, deep,
                  double(cellSize), kMaxNavGridCells, kMaxNavGridCells);
    return buf;
}

std::string NavBuildSettings::describe() const {
    char buf[192];
    std::snprintf(buf, sizeof buf, "agentRadius %g m, agentHeight %g m, stepHeight %g m, maxSlope %g°, cellSize %g m",
                  double(agentRadius), double(agentHeight), double(stepHeight), double(maxSlope), double(cellSize));
    return buf;
}

// --- geometry --------------------------------------------------------------------------

void NavGeometry::addBox(const Object& o, Vec3 center, Vec3 size) {
    Vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the side on each axis: i = 5 (binary 101) is +x, -y, +z. The corner
        // is made in local space and then transformed, so the object's transform shapes the box.
        Vec3 local{center.x + size.x * ((i & 1) ? 0.5f : -0.5f), center.y + size.y * ((i & 2) ? 0.5f : -0.5f),
                   center.z + size.z * ((i & 4) ? 0.5f : -0.5f)};
        corners[i] = o.transformPoint(local);
    }
    addBox(corners);
}

void NavGeometry::addBox(const Vec3 (&corners)[8]) {
    // Taken before the corners are added: triangle indices count from the start of the shared
    // vertex list, which may already hold other shapes.
    const int base = int(vertices.size() / 3);
    Vec3 mid;
    for (const Vec3& c : corners) {
        vertices.insert(vertices.end(), {c.x, c.y, c.z});
        mid += c * 0.125f;
    }
    // Faces by corner index (bit 0: +x, bit 1: +y, bit 2: +z), two triangles each. Each
    // triangle is turned to face away from the middle, whatever a mirroring scale did:
    // Recast decides what is walkable by the triangle's normal.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : kFaces) {
        for (int t = 0; t < 2; ++t) {
            // Splits the face as a fan from its first corner: {0, 2, 6, 4} becomes 0, 2, 6 and 0,
            // 6, 4.
            int a = f[0], b = f[1 + t], c = f[2 + t];
            Vec3 n = cross(corners[b] - corners[a], corners[c] - corners[a]);
            Vec3 out = (corners[a] + corners[b] + corners[c]) * (1.0f / 3) - mid;
            // For an upright unit box the top triangle 2, 3, 7 has the normal (0, -1, 0) while out
            // points up by 0.5; the dot product is negative, so it becomes 2, 7, 3 and faces up.
            if (dot(n, out) < 0) std::swap(b, c);
            triangles.insert(triangles.end(), {base + a, base + b, base + c});
        }
    }
}

// a and b are the centres of the two end caps, so the shape reaches r beyond each of them.
void NavGeometry::addCapsule(Vec3 a, Vec3 b, float r) {
    constexpr int kSides = 12, kRings = 3;  // rings a cap, the equator included
    constexpr float kPi = 3.14159265358979f;
    // When the ends coincide there is no axis to normalize; up is taken instead, and the shape
    // comes out as a sphere.
    const Vec3 w = length(b - a) > 1e-6f ? normalized(b - a) : Vec3{0, 1, 0};
    // Crossing with a nearly parallel vector gives almost zero, so an axis within about 26° of
    // vertical is crossed with x instead of y.
    const Vec3 u = normalized(cross(w, std::abs(w.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0}));
    const Vec3 v = cross(w, u);
    const int base = int(vertices.size() / 3);
    auto put = [&](Vec3 p) { vertices.insert(vertices.end(), {p.x, p.y, p.z}); };
    // The bottom pole, the rings from the bottom cap's up to the top cap's (the two
    // equators bound the cylinder between them), the top pole.
    put(a - w * r);
    for (int k = 1; k <= 2 * kRings; ++k) {
        const bool top = k > kRings;
        // Steps of 30°: k = 1, 2, 3 give -60°, -30°, 0° round a, and k = 4, 5, 6 give 0°, 30°, 60°
        // round b. The poles at ±90° are single points and are put separately.
        const float lat = (top ? float(k - 1 - kRings) : float(k - kRings)) * (kPi / 2) / kRings;  // -90°..90°
        const Vec3 c = top ? b : a;
        for (int j = 0; j < kSides; ++j) {
            const float lon = float(j) * 2 * kPi / kSides;
            put(c + (u * std::cos(lon) + v * std::sin(lon)) * (r * std::cos(lat)) + w * (r * std::sin(lat)));
        }
    }
    put(b + w * r);
    // The layout is the bottom pole at base, then 6 rings of 12, then the top pole at base + 73:
    // 74 vertices in all. The order of the put calls above must match this.
    const int rings = 2 * kRings, last = base + 1 + rings * kSides;
    // Rings count from 1. The modulo makes side 12 side 0 again, which closes the seam.
    auto ring = [&](int k, int j) { return base + 1 + (k - 1) * kSides + (j % kSides); };
    // Each triangle faces away from the axis, the way the box's face away from its middle.
    auto tri = [&](int i0, int i1, int i2) {
        auto at = [&](int i) { return Vec3{vertices[size_t(i) * 3], vertices[size_t(i) * 3 + 1], vertices[size_t(i) * 3 + 2]}; };
        const Vec3 p0 = at(i0), p1 = at(i1), p2 = at(i2);
        const Vec3 mid = (p0 + p1 + p2) * (1.0f / 3);
        // Finds the point of the segment nearest to the triangle's middle. The clamp makes
        // triangles on a cap measure from that cap's centre, and keeps t at 0 for a sphere.
        const float t = std::clamp(dot(mid - a, w), 0.0f, length(b - a));
        if (dot(cross(p1 - p0, p2 - p0), mid - (a + w * t)) < 0) std::swap(i1, i2);
        triangles.insert(triangles.end(), {i0, i1, i2});
    };
    // Each side is a strip from pole to pole: one triangle at either pole and two for each of the
    // five gaps between rings, 144 triangles in all.
    for (int j = 0; j < kSides; ++j) {
        tri(base, ring(1, j), ring(1, j + 1));
        for (int k = 1; k < rings; ++k) {
            tri(ring(k, j), ring(k + 1, j), ring(k + 1, j + 1));
            tri(ring(k, j), ring(k + 1, j + 1), ring(k, j + 1));
        }
        tri(last, ring(rings, j), ring(rings, j + 1));
    }
}

// --- paths -------------------------------------------------------------------------------

float NavPath::length() const {
    float sum = 0;
    // Starts at the second corner, so an empty path or a single corner has length 0. Corners (0,
    // 0, 0), (3, 0, 0), (3, 0, 4) give 3 + 4 = 7.
    for (size_t i = 1; i < corners.size(); ++i) sum += distance(corners[i - 1], corners[i]);
    return sum;
}

// --- the build -----------------------------------------------------------------------------

namespace {

template <class T, void (*Free)(T*)>
struct RcFree {
    // The free function is part of the type, so each RcPtr knows how to release its object, and an
    // early return from the build releases what exists so far.
    void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using RcPtr = std::unique_ptr<T, RcFree<T, Free>>;

// Cell height: half the step height, so the highest step is two cells. Recast joins
// the polygons of neighbouring regions only where their corners lie within two cells
// of each other in height, so with finer cells a stair stops joining at a step's
// edge. At most the cell size; without steps, half of it.
float cellHeight(const NavBuildSettings& s) {
    // A 0.3 m step gives 0.15 m with 0.2 m cells. A 0.8 m step would give 0.4 m, is held to 0.2 m,
    // and is then four cells high.
    return s.stepHeight > 0 ? std::min(s.stepHeight / 2, s.cellSize) : s.cellSize / 2;
}
// Whole cells in `m` metres, for a division that should come out whole (0.3 / 0.15).
int wholeCells(float m, float cell) { return int(std::floor(m / cell + 1e-4f)); }

// Labels each polygon with its walkable area: polygons joined by links share one.
void labelIslands(NavMeshImpl& m) {
    const dtNavMesh& mesh = *m.mesh;
    // The build makes a mesh of a single tile, so tile 0 holds every polygon.
    const dtMeshTile* tile = mesh.getTile(0);
    // -1 stands for not reached yet. islandOfPoly returns the same value for a reference outside
    // the table.
    m.islandOf.assign(size_t(m.polygons), -1);
    std::vector<int> stack;
    for (int start = 0; start < m.polygons; ++start) {
        if (m.islandOf[size_t(start)] >= 0) continue;
        // A polygon that no earlier flood reached must belong to a new island. The flood keeps its
        // own stack, so a large mesh cannot exhaust the call stack.
        const int island = m.islands++;
        m.islandOf[size_t(start)] = island;
        stack.push_back(start);
        while (!stack.empty()) {
            const int ip = stack.back();
            stack.pop_back();
            const dtPoly& poly = tile->polys[ip];
            for (unsigned int l = poly.firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
                if (tile->links[l].ref == 0) continue;
                const int next = int(mesh.decodePolyIdPoly(tile->links[l].ref));
                if (next >= m.polygons || m.islandOf[size_t(next)] >= 0) continue;
                // Labelled when pushed, not when popped, so a polygon with several labelled
                // neighbours goes on the stack just once.
                m.islandOf[size_t(next)] = island;
                stack.push_back(next);
            }
        }
    }
}

}  // namespace

NavMeshData::NavMeshData() : impl_(std::make_unique<NavMeshImpl>()) {}
NavMeshData::~NavMeshData() = default;

const NavBuildSettings& NavMeshData::settings() const { return impl_->settings; }
int NavMeshData::polygonCount() const { return impl_->polygons; }
int NavMeshData::islandCount() const { return impl_->islands; }

std::unique_ptr<NavMeshData> NavMeshData::build(const NavGeometry& geometry, const NavBuildSettings& settings,
                                                std::string& error) {
    if (std::string p = settings.problem(); !p.empty()) {
        error = p;
        return nullptr;
    }
    std::unique_ptr<NavMeshData> data(new NavMeshData());
    NavMeshImpl& m = *data->impl_;
    m.settings = settings;
    // Lets queries see only polygons carrying kWalkableFlag, which is set on the Recast polygons
    // further down.
    m.filter.setIncludeFlags(kWalkableFlag);
    m.filter.setExcludeFlags(0);
    const int nverts = int(geometry.vertices.size() / 3);
    const int ntris = geometry.triangleCount();
    if (ntris == 0) return data;  // nothing to stand on: an empty mesh

    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = cellHeight(settings);
    cfg.walkableSlopeAngle = settings.maxSlope;
    // Headroom rounds up and climb rounds down, so rounding never grants the agent a gap too low
    // or a step too high. The 1e-4 absorbs float error in divisions that should come out whole:
    // 1.8 / 0.15 stays 12 cells instead of becoming 13.
    cfg.walkableHeight = int(std::ceil(settings.agentHeight / cfg.ch - 1e-4f));
    cfg.walkableClimb = wholeCells(settings.stepHeight, cfg.ch);
    // Rounds up to keep the agent clear of walls: 0.5 m in 0.2 m cells is 2.5, so 3 cells.
    cfg.walkableRadius = int(std::ceil(settings.agentRadius / cfg.cs));
    // 12 m expressed in cells: 48 for 0.25 m cells.
    cfg.maxEdgeLen = int(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Counted in cells, so the ground area it means changes with cellSize: 64 cells of 0.25 m are
    // 4 m².
    cfg.minRegionArea = 8 * 8;     // cells: smaller islands are dropped
    cfg.mergeRegionArea = 20 * 20;  // cells: smaller regions merge into a neighbour
    // Six is also the most corners Detour accepts in a polygon.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(geometry.vertices.data(), nverts, cfg.bmin, cfg.bmax);
    // Comes before the sizes are worked out, because converting a non-finite float to an int is
    // undefined.
    for (float v : {cfg.bmin[0], cfg.bmin[1], cfg.bmin[2], cfg.bmax[0], cfg.bmax[1], cfg.bmax[2]})
        if (!std::isfinite(v)) {
            error = "the ground's bounds are not finite";
            return nullptr;
        }
    // Uses the bare bounds, since NavGrid::of adds the margins itself. Called after the shift
    // below, it would count them twice.
    const NavGrid grid = NavGrid::of({cfg.bmin[0], cfg.bmin[1], cfg.bmin[2]}, {cfg.bmax[0], cfg.bmax[1], cfg.bmax[2]},
                                     cfg.cs);
    if (std::string p = grid.problem(cfg.cs); !p.empty()) {
        error = p;
        return nullptr;
    }
    // Content is laid out in round figures: a box face on a cell boundary is drawn into
    // the cells on both sides (a wall a cell thicker each way), and a box top on one
    // rounds up or down by a float's whim (a stair's rise one cell off, which cuts
    // the stair). A grid moved by a quarter cell has no boundary on a multiple of 0.1 m
    // at the default sizes.
    cfg.bmin[0] -= cfg.cs * 1.25f;
    // With 0.15 m cells and a floor at 0, the boundaries lie at -0.0375, 0.1125, 0.2625 and
    // 0.4125, so tops at 0.15 and 0.3 fall well inside a cell.
    cfg.bmin[1] -= cfg.ch * 0.25f;
    cfg.bmin[2] -= cfg.cs * 1.25f;
    // Together with the 1.25 cells taken off the low side this makes the 2.25 cells in
    // NavGrid::of. The two must change together, or the size check no longer matches the grid that
    // is built.
    cfg.bmax[0] += cfg.cs;
    cfg.bmax[2] += cfg.cs;
    // Has to follow the shift, as it counts cells between the moved bounds. Its height is the
    // number of cells along z, not upwards.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Recast turns heights into whole cells; past a million of them that overflows.
    if ((double(cfg.bmax[1]) - cfg.bmin[1]) / cfg.ch > 1e6) {
        error = "the ground is " + navNumber(cfg.bmax[1] - cfg.bmin[1]) + " m tall, more than a million cells of " +
                navNumber(cfg.ch) + " m";
        return nullptr;
    }

    // Returning the result of this also destroys data, so the caller never receives a half-built
    // mesh.
    auto fail = [&](const char* stage) {
        error = std::string("the mesh build failed at ") + stage;
        return nullptr;
    };
    RcPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("the height field");
    // Zero is Recast's unwalkable area. Triangles steeper than maxSlope keep it but are still
    // rasterised, so they block the way as obstacles.
    std::vector<unsigned char> areas(size_t(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.vertices.data(), nverts, geometry.triangles.data(),
                            ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, geometry.vertices.data(), nverts, geometry.triangles.data(), areas.data(), ntris,
                              *solid, cfg.walkableClimb))
        return fail("rasterising");
    // This filter makes low obstacles such as kerbs walkable again, and the next two take away
    // ledges and places without headroom. Run after them, it could restore spans they had just
    // cleared.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("the compact height field");
    // The later stages read only the compact field, so the solid one can go now. The compact field
    // must live until the detail mesh has sampled its heights.
    solid.reset();
    // Shrinks the ground before regions are formed, so the finished polygons already keep the
    // agent's radius away from walls and a path can treat the agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("eroding by the agent radius");
    // rcBuildRegions grows its regions from this distance field, so it has to exist first.
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("the distance field");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("the regions");

    RcPtr<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return fail("the contours");
    RcPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("the polygons");
    RcPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("the detail mesh");
    chf.reset();
    cset.reset();
    if (pmesh->npolys == 0) return data;  // nowhere to walk: an empty mesh

    // Recast leaves these flags for the caller to fill. Without the walkable flag the filter would
    // reject every polygon and no query would find anything.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in metres, unlike the cell counts of the same names in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.stepHeight;
    // The polygon vertices are whole cells counted from this corner, so it has to be the mesh's
    // own bounds together with the same cs and ch.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* navData = nullptr;
    int navSize = 0;
    if (!dtCreateNavMeshData(&params, &navData, &navSize))
        return fail("the Detour mesh data (more than 65535 vertices?)");
    m.mesh.reset(dtAllocNavMesh());
    // DT_TILE_FREE_DATA hands navData to the mesh only when init succeeds. On failure it still
    // belongs to this function and is freed here.
    if (!m.mesh || dtStatusFailed(m.mesh->init(navData, navSize, DT_TILE_FREE_DATA))) {
        dtFree(navData);
        m.mesh.reset();
        return fail("the Detour mesh");
    }
    // Each query object has its own search nodes, so a search under way in one is not disturbed by
    // calls on the other.
    m.query.reset(dtAllocNavMeshQuery());
    m.search.reset(dtAllocNavMeshQuery());
    if (!m.query || !m.search || dtStatusFailed(m.query->init(m.mesh.get(), kQueryNodes)) ||
        dtStatusFailed(m.search->init(m.mesh.get(), kQueryNodes)))
        return fail("the Detour queries");
    // Set before labelIslands, which sizes its table by it, and only once the queries exist,
    // because nearestPoly takes a count above zero as leave to use them.
    m.polygons = pmesh->npolys;
    labelIslands(m);
    return data;
}

// --- queries -------------------------------------------------------------------------------

dtPolyRef NavMeshImpl::nearestPoly(Vec3 p, float within, Vec3& out) const {
    // An empty mesh has no query object, so this test must come before query is touched.
    if (polygons == 0 || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return 0;
    const float extents[3] = {within, within, within};
    float pos[3], nearest[3];
    toDt(p, pos);
    dtPolyRef ref = 0;
    // Detour reports success with a zero reference when no polygon lies in the box, so both
    // results are tested.
    if (dtStatusFailed(query->findNearestPoly(pos, extents, &filter, &ref, nearest)) || ref == 0) return 0;
    // Written before the distance test, so out may have changed even when 0 is returned; it counts
    // only with a non-zero result. With within = 2, a point 2 m off in both x and z is found but
    // refused at 2.83 m.
    out = fromDt(nearest);
    // The search is a box: a corner of it is farther than `within`.
    if (distance(out, p) > within + 1e-4f) return 0;
    return ref;
}

int NavMeshImpl::islandOfPoly(dtPolyRef ref) const {
    const unsigned ip = mesh->decodePolyIdPoly(ref);
    return ip < islandOf.size() ? islandOf[ip] : -1;
}

void NavMeshImpl::straightPath(Vec3 start, Vec3 end, const dtPolyRef* polys, int count, NavPath& out) const {
    // Cleared first, so a failed search leaves no corners, which findPath reports as no path.
    out.corners.clear();
    float s[3], e[3];
    toDt(start, s);
    toDt(end, e);
    int n = 0;
    // Pulls the polygon corridor tight, leaving corners only where the path turns. A path with
    // more than kMaxPathCorners still counts as a success and keeps its first corners.
    if (dtStatusFailed(query->findStraightPath(s, e, polys, count, corners.data(), nullptr, nullptr, &n,
                                               kMaxPathCorners, 0)))
        n = 0;
    for (int i = 0; i < n; ++i) out.corners.push_back(fromDt(&corners[size_t(i) * 3]));
}

bool NavMeshData::nearestPoint(Vec3 p, float within, Vec3& out) const {
    return impl_->nearestPoly(p, within, out) != 0;
}

NavPathStatus NavMeshData::findPath(Vec3 from, Vec3 to, NavPath& out) const {
    NavMeshImpl& m = *impl_;
    out.corners.clear();
    // Set up front, so each early return below means no path was found.
    out.status = NavPathStatus::None;
    Vec3 start, end;
    const dtPolyRef startRef = m.nearestPoly(from, kNavSnapDistance, start);
    const dtPolyRef endRef = m.nearestPoly(to, kNavSnapDistance, end);
    if (!startRef || !endRef) return out.status;
    float s[3], e[3];
    toDt(start, s);
    toDt(end, e);
    int count = 0;
    const dtStatus st = m.query->findPath(startRef, endRef, s, e, &m.filter, m.pathPolys.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(st) || count == 0) return out.status;
    // Partial when Detour says so, or when the corridor's last polygon is not the one asked for,
    // as when the target lies on another island.
    const bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || m.pathPolys[size_t(count - 1)] != endRef;
    if (partial) {
        float closest[3];
        if (dtStatusFailed(m.query->closestPointOnPoly(m.pathPolys[size_t(count - 1)], e, closest, nullptr)))
            return out.status;
        // The corridor does not contain the wanted end, so the path is aimed at the nearest point
        // of the last polygon reached.
        end = fromDt(closest);
    }
    m.straightPath(start, end, m.pathPolys.data(), count, out);
    if (out.corners.empty()) return out.status;
    out.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return out.status;
}

// on picks the island and must be within the snap distance of the mesh; p may be any distance
// away. Every polygon on the mesh is visited, so the cost grows with its size.
bool NavMeshData::nearestPointOnIsland(Vec3 on, Vec3 p, Vec3& out) const {
    NavMeshImpl& m = *impl_;
    Vec3 start;
    const dtPolyRef startRef = m.nearestPoly(on, kNavSnapDistance, start);
    if (!startRef) return false;
    const int island = m.islandOfPoly(startRef);
    const dtNavMesh& mesh = *m.mesh;
    // References in one tile differ only in their low bits, which hold the polygon's index, so
    // base | i names polygon i.
    const dtPolyRef base = mesh.getPolyRefBase(mesh.getTile(0));
    float target[3];
    toDt(p, target);
    float best = INFINITY;
    for (int i = 0; i < m.polygons; ++i) {
        if (m.islandOf[size_t(i)] != island) continue;
        float closest[3];
        if (dtStatusFailed(m.query->closestPointOnPoly(base | dtPolyRef(i), target, closest, nullptr))) continue;
        const float d = distance(fromDt(closest), p);
        if (d < best) {
            best = d;
            out = fromDt(closest);
        }
    }
    // best is still infinite when no polygon gave a point; out is then left as it was.
    return best < INFINITY;
}

}  // namespace ph
