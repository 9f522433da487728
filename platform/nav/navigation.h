#pragma once
// The navigation service. When a scene with a NavMesh on one of its roots becomes the
// active one (or, for an `onDemand` NavMesh, when a walk or an enabled agent first
// needs it), Recast builds the scene's mesh once, from the colliders that stand
// still: enabled, not triggers, on an active object of a layer the NavMesh counts,
// with no NavAgent (or rigid body or character controller) on the object or an
// ancestor, so a mover never punches a hole under itself. Agents are placed on it
// before the scene's first frame; they plan and walk in the platform motion step.
//
// A scene without a NavMesh, or whose build finds nowhere to walk (one log line
// naming the scene and the settings), has no mesh: its agents are off the mesh and
// the scene runs on.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/service.h"
#include "platform/nav/nav_build.h"

namespace ph {

class NavAgent;
class NavMesh;
class Object;

class Navigation : public System {
public:
    explicit Navigation(World& world);
    ~Navigation() override;

    // The active scene's first mesh (its first NavMesh root's) as built so far; null
    // without one, or before an `onDemand` mesh's first use.
    const NavMeshData* mesh() const { return regions_.empty() ? nullptr : regions_[0].mesh.get(); }
    // The mesh for a use: builds an `onDemand` one still waiting, from the colliders
    // active now. Null when the scene has none. The first one, or the one whose
    // bounds hold `feet` (m, world space; the nearest when none or several do).
    const NavMeshData* useMesh();
    const NavMeshData* useMesh(Vec3 feet);
    // The mesh for `feet` as built so far, building nothing; null before its first use.
    const NavMeshData* meshAt(Vec3 feet) const;
    // Iterations of path search the agents share per motion step, > 0, oldest request
    // first. A search that needs more goes on in the next step, its path pending
    // meanwhile (the agent walks the path it had).
    void setSearchBudget(int iterations) { budget_ = iterations > 0 ? iterations : 1; }

    // The NavMesh on a root of `scene` (the first, in file order), or null.
    static NavMesh* meshSettingsOf(const Scene& scene);
    // What the mesh of `settings` (a NavMesh on a root of `scene`) is built from, as of
    // now: with one mesh in the scene, the box of every collider that counts; with
    // several, its root's and those of the roots without a NavMesh nearest it.
    // Returns how many colliders went in.
    static int collectGeometry(const Scene& scene, const NavMesh& settings, NavGeometry& out);

    // --- hooks -------------------------------------------------------------
    void motion(World& world, float dt) override;
    void sceneLoaded(World& world, Scene& scene) override;
    void sceneUnloading(World& world, Scene& scene) override;

private:
    friend class NavAgent;

    // One mesh per NavMesh root: a set far from the rest gets its own, built on its own.
    struct Region {
        ObjectRef root;                   // the object holding the NavMesh
        Vec3 lo, hi;                      // m: its own colliders' bounds, as of the load
        std::unique_ptr<NavMeshData> mesh;
        bool pending = false;             // onDemand, not used yet
    };

    void build(size_t region);         // its mesh, now
    int regionAt(Vec3 p) const;        // the index of the region for `p`, or -1
    // Builds `region` if it waits, placing the agents that stand there.
    const NavMeshData* use(int region);
    const NavMeshData* meshOf(const NavAgent& agent) const;
    void addAgent(NavAgent& agent);
    void removeAgent(NavAgent& agent);
    void place(NavAgent& agent);       // onto the mesh near its object, or off it
    void unplace(NavAgent& agent);
    bool setDestination(NavAgent& agent, Vec3 target);
    void request(NavAgent& agent);     // queues a path search to its destination
    void rePlace();                    // agents game code moved, and those back near the mesh
    // Moves the corridor's end to a destination close to it (the same or a neighbouring
    // polygon) with no search; false when it cannot.
    bool retarget(NavAgent& agent);
    void runSearches();
    void finishSearch(NavAgent& agent, bool found, int count);
    // Joins a found path (from where the agent stood when its search began) to where
    // it has walked since; the polygons in the path scratch, or 0 when they do not meet.
    int joinWalked(NavAgent& agent, int count);
    void dequeue(NavAgent& agent);
    void steer(NavAgent& agent, float dt);
    float measure(NavAgent& agent);    // m along the corridor; fills corners_

    World& world_;
    Scene* scene_ = nullptr;           // the active scene the regions belong to
    std::vector<Region> regions_;      // in the order of the scene's roots
    std::vector<NavAgent*> agents_;    // enabled ones, in creation order
    // For a path, oldest request first. A search runs to its end even when its agent
    // sends a newer destination meanwhile; the agent then queues again at the back, so
    // the budget goes round every agent in turn.
    std::vector<NavAgent*> waiting_;
    NavAgent* searching_ = nullptr;    // whose sliced search the search query holds
    uint32_t searchRequest_ = 0;       // for which of its destinations
    Vec3 searchTarget_;                // that destination, on the mesh
    unsigned int searchTargetRef_ = 0;  // its polygon (a dtPolyRef)
    // The agent's corridor when its search began, to join the result to where it walked.
    std::vector<unsigned int> searchFrom_;
    int searchFromCount_ = 0;
    int budget_ = 4096;
    // Steering scratch, sized once: the corners of the last measure().
    int cornerCount_ = 0;
    std::vector<float> corners_;  // x, y, z per corner
    std::vector<unsigned char> cornerFlags_;
    std::vector<unsigned int> cornerPolys_;
};

}  // namespace ph
