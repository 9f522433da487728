#pragma once
// The navigation mesh of a scene: put one on a scene root. The mesh is built once from
// the colliders that stand still in it (see Navigation): when the scene loads, or, with
// `onDemand`, when something first needs it.
#include "platform/core/component.h"
#include "platform/core/layers.h"
#include "platform/nav/nav_build.h"

namespace ph {

class ClassCheck;

class NavMesh : public Component {
public:
    // --- scene-set ---------------------------------------------------------
    float agentRadius = 0.3f;  // m, > 0: walls keep an agent's centre this far away
    float agentHeight = 1.8f;  // m, > 0: clearance needed under a ceiling
    float stepHeight = 0.3f;   // m, >= 0: the highest step an agent climbs
    float maxSlope = 45;       // degrees, 0..90: steeper ground is not walkable
    float cellSize = 0.2f;     // m, > 0: the voxel size; smaller is finer and slower
    // The colliders that count. Every layer but 2 ("Ignore Raycast"), so door
    // colliders put on layer 2 leave their doorway open.
    LayerMask layers = LayerMask::allBut({2});
    // Build on first use (a walk, an enabled NavAgent) from the colliders active then,
    // not at load: a scene only a bot walks in does not pay the build for every player.
    bool onDemand = false;

    NavBuildSettings settings() const { return {agentRadius, agentHeight, stepHeight, maxSlope, cellSize}; }

    // Content check: the settings in range, and the component on a scene root.
    void checkContent(ClassCheck& check) const;
};

}  // namespace ph
