#pragma once
// The navigation mesh of a scene: put one on a scene root. When the scene loads, the
// mesh is built once from the colliders that stand still in it (see Navigation).
#include <cstdint>

#include "platform/core/component.h"
#include "platform/nav/nav_build.h"

namespace ph {

class NavMesh : public Component {
public:
    // --- scene-set ---------------------------------------------------------
    float agentRadius = 0.3f;  // m, > 0: walls keep an agent's centre this far away
    float agentHeight = 1.8f;  // m, > 0: clearance needed under a ceiling
    float stepHeight = 0.3f;   // m, >= 0: the highest step an agent climbs
    float maxSlope = 45;       // degrees, 0..90: steeper ground is not walkable
    float cellSize = 0.2f;     // m, > 0: the voxel size; smaller is finer and slower
    // Bit n: colliders on layer n count. Default: every layer but 2 ("Ignore
    // Raycast"), so door colliders on layer 2 leave the doorway open.
    int layers = int(~(1u << 2));

    NavBuildSettings settings() const { return {agentRadius, agentHeight, stepHeight, maxSlope, cellSize}; }
    bool countsLayer(int layer) const { return layer >= 0 && layer < 32 && (uint32_t(layers) >> layer & 1u); }
};

}  // namespace ph
