#pragma once
// A built navigation mesh and the queries on it, in the scene's own terms: metres,
// world-space Vec3, no Recast or Detour type. NavMeshData::build runs the whole Recast
// pipeline on a triangle soup; the Navigation service makes one per scene load from
// the scene's colliders, and the benchmark makes them straight from triangles.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"

namespace ph {

class Object;

// What a mesh is built for. The defaults are the NavMesh component's. The limits keep
// every cell count Recast works with a small whole number.
struct NavBuildSettings {
    float agentRadius = 0.3f;  // m, 0.05..10: walls keep the agent's centre this far away
    float agentHeight = 1.8f;  // m, 0.05..10: clearance needed under a ceiling
    float stepHeight = 0.3f;   // m, 0 or 0.02..agentHeight: the highest step climbed
    float maxSlope = 45;       // degrees, 0..90: steeper surfaces are not walkable
    float cellSize = 0.2f;     // m, 0.05..1: the voxel grid; cells are half as high

    // Each field out of its limits, with what is wrong: {"cellSize", "must be within
    // 0.05 to 1 m, got 0.01"}. Empty when the settings can be built with.
    std::vector<std::pair<const char*, std::string>> problems() const;
    // The first of them as one line ("cellSize must be ..."), or "".
    std::string problem() const;
    // "agentRadius 0.3 m, agentHeight 1.8 m, ...", for log lines.
    std::string describe() const;
};

// World-space triangles the mesh is built from.
struct NavGeometry {
    std::vector<float> vertices;  // x, y, z per vertex, m
    std::vector<int> triangles;   // three vertex indices per triangle

    // The box of full `size` about `center`, in `o`'s space (its position, rotation
    // and scale): 8 vertices, 12 triangles facing outward.
    void addBox(const Object& o, Vec3 center, Vec3 size);
    // The same, from eight world-space corners in the order (-,-,-), (+,-,-), (-,+,-),
    // (+,+,-), (-,-,+), (+,-,+), (-,+,+), (+,+,+) of the box's own axes.
    void addBox(const Vec3 (&corners)[8]);
    // A capsule round the segment from `a` to `b` (world space, m) of radius `r`, as a
    // mesh of 12 sides and three rings a cap; a == b makes a sphere.
    void addCapsule(Vec3 a, Vec3 b, float r);
    int triangleCount() const { return int(triangles.size() / 3); }
    void clear() {
        vertices.clear();
        triangles.clear();
    }
};

// The most cells a mesh's grid has across (x) and deep (z). A 4096 × 4096 grid builds
// in about 11 s and 0.9 GB (bench_nav); past it a build runs to gigabytes.
constexpr int kMaxNavGridCells = 4096;

// The grid a build lays over geometry bounded by `lo`..`hi` (m, world space), its
// margins included: what kMaxNavGridCells bounds.
struct NavGrid {
    Vec3 lo, hi;     // m: the geometry's bounds
    double across = 0, deep = 0;  // cells along x and z (doubles: a bad size overflows int)

    static NavGrid of(Vec3 lo, Vec3 hi, float cellSize);
    // "" within kMaxNavGridCells each way, else a message naming the bounds and the count.
    std::string problem(float cellSize) const;
};

enum class NavPathStatus : uint8_t {
    None,      // no start or end on the mesh: no path at all
    Partial,   // the end cannot be reached; the path goes to the nearest reachable point
    Complete,  // the path ends at the end point
};

// A path as the corners an agent walks through, start and end included.
struct NavPath {
    NavPathStatus status = NavPathStatus::None;
    std::vector<Vec3> corners;  // m; keeps its capacity across queries

    float length() const;  // m, along the corners; 0 without a path
    Vec3 end() const { return corners.empty() ? Vec3{} : corners.back(); }
};

struct NavMeshImpl;  // the Detour objects, private to platform/nav

class NavMeshData {
public:
    // Runs Recast on `geometry`. Null, with `error` saying why, when the settings are
    // out of range or the build fails; a mesh with no walkable polygon is not an
    // error: it is returned with polygonCount() 0 and answers every query with nothing.
    static std::unique_ptr<NavMeshData> build(const NavGeometry& geometry, const NavBuildSettings& settings,
                                              std::string& error);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    const NavBuildSettings& settings() const;
    int polygonCount() const;
    // Walkable areas that do not join (a floor and a table top are two).
    int islandCount() const;

    // The point of the mesh nearest `p`, if one is within `within` metres of it.
    bool nearestPoint(Vec3 p, float within, Vec3& out) const;
    // A path from `from` to `to`, each first moved to the nearest point of the mesh
    // within 2 m. No allocation once `out` has room for its corners.
    NavPathStatus findPath(Vec3 from, Vec3 to, NavPath& out) const;
    // The point nearest `p` on the walkable area that holds the mesh point nearest
    // `on` (within 2 m): not a separate patch such as a table top. False when `on` is
    // off the mesh.
    bool nearestPointOnIsland(Vec3 on, Vec3 p, Vec3& out) const;

    NavMeshImpl& impl() const { return *impl_; }

private:
    NavMeshData();
    std::unique_ptr<NavMeshImpl> impl_;
};

// How far off the mesh a point may lie and still be taken to the nearest point on it:
// destinations, agents being placed, the ends of a path query.
inline constexpr float kNavSnapDistance = 2.0f;  // m

}  // namespace ph
