#pragma once
// A built navigation mesh and the queries on it, in the scene's own terms: metres,
// world-space Vec3, no Recast or Detour type. NavMeshData::build runs the whole Recast
// pipeline on a triangle soup; the Navigation service makes one per scene load from
// the scene's colliders, and the benchmark makes them straight from triangles.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace ph {

class Object;

// What a mesh is built for. The defaults are the NavMesh component's.
struct NavBuildSettings {
    float agentRadius = 0.3f;  // m, > 0: walls keep the agent's centre this far away
    float agentHeight = 1.8f;  // m, > 0: clearance needed under a ceiling
    float stepHeight = 0.3f;   // m, >= 0: the highest step climbed
    float maxSlope = 45;       // degrees, 0..90: steeper surfaces are not walkable
    float cellSize = 0.2f;     // m, > 0: the voxel grid; cells are half as high

    // "" when the settings can be built with, else what is wrong.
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
