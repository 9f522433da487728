#include "platform/nav/nav_mesh.h"

namespace ph {
PH_COMPONENT(NavMesh, PH_FIELD(agentRadius), PH_FIELD(agentHeight), PH_FIELD(stepHeight), PH_FIELD(maxSlope),
             PH_FIELD(cellSize), PH_FIELD(layers));
}  // namespace ph
