#pragma once
// The Detour side of platform/nav, shared by its own .cpp files only: no header
// outside this folder includes it, so no Detour type leaves the service.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/nav/nav_build.h"

namespace ph {

inline Vec3 fromDt(const float* p) { return {p[0], p[1], p[2]}; }
inline void toDt(Vec3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

struct DtMeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct DtQueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

// Polygons a path may hold; a longer one is cut there and reads as partial.
inline constexpr int kMaxPathPolys = 1024;
// Corners of a path; an agent steers by the first few and measures the rest.
inline constexpr int kMaxPathCorners = 256;
// Search nodes of a query (Detour's default for a mesh of this size).
inline constexpr int kQueryNodes = 4096;
// The flag every walkable polygon carries; the query filter asks for it.
inline constexpr unsigned short kWalkableFlag = 1;

struct NavMeshImpl {
    NavBuildSettings settings;
    std::unique_ptr<dtNavMesh, DtMeshDeleter> mesh;
    // `query` answers the plain queries and steers agents; `search` runs the agents'
    // sliced path searches, which keep their state inside it between motion steps.
    std::unique_ptr<dtNavMeshQuery, DtQueryDeleter> query, search;
    dtQueryFilter filter;
    int polygons = 0;
    int islands = 0;
    std::vector<int> islandOf;  // by polygon index within the one tile

    // Scratch for findPath, kept so a query allocates nothing.
    mutable std::array<dtPolyRef, kMaxPathPolys> pathPolys{};
    mutable std::array<float, kMaxPathCorners * 3> corners{};

    // The polygon nearest `p` within `within` metres (the point in `out`), or 0.
    dtPolyRef nearestPoly(Vec3 p, float within, Vec3& out) const;
    int islandOfPoly(dtPolyRef ref) const;
    // Fills `out` with the corners of `polys` from `start` to `end`.
    void straightPath(Vec3 start, Vec3 end, const dtPolyRef* polys, int count, NavPath& out) const;
};

// An agent's side of the mesh, kept by its NavAgent and run by Navigation.
struct NavAgentState {
    enum class Plan : uint8_t {
        None,     // no destination
        Waiting,  // a path search is queued or running: the path is pending
        Ready,    // the corridor holds the whole path (or the reachable part of it)
    };

    NavAgentState() { corridor.init(kMaxPathPolys); }

    dtPathCorridor corridor;  // the polygons from where it stands to where it goes
    bool placed = false;      // on the mesh
    int region = -1;          // which of the service's meshes it stands on; -1: none
    bool warned = false;      // said once that it is off the mesh
    bool farWarned = false;   // said once that a destination is too far from the mesh
    Plan plan = Plan::None;
    // The corridor holds a path it walks, also while a newer one is pending: a chase
    // that sends a destination every frame never stands waiting for its search.
    bool hasPath = false;
    dtPolyRef plannedRef = 0;  // the destination polygon the corridor was planned to; 0: none
    Vec3 destination;         // on the mesh
    dtPolyRef destinationRef = 0;
    uint32_t request = 0;     // counts destinations: a search for an older one is stale
    bool queued = false;
    // Pushed off the mesh with a destination: it goes on to it once it is back.
    bool resume = false;
    float speed = 0;          // m/s along the path now
    float remaining = 0;      // m along the path, as of the last motion step
    Vec3 placedAt;            // where the agent last put its object, or was last tried
};

}  // namespace ph
