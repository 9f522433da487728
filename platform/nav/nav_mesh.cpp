/*
 * Exposes the NavMesh settings to scene content and checks their ranges and the component's place
 * in the scene.
 */
#include "platform/nav/nav_mesh.h"

#include "platform/content/class_check.h"

namespace ph {

// The first five reach the mesh build through settings(); layers is read apart from them, when
// Navigation collects colliders.
PH_COMPONENT(NavMesh, PH_FIELD(agentRadius), PH_FIELD(agentHeight), PH_FIELD(stepHeight), PH_FIELD(maxSlope),
             PH_FIELD(cellSize), PH_FIELD(layers), PH_CHECK(checkContent));

void NavMesh::checkContent(ClassCheck& check) const {
    auto number = [](float v) { return formatNumber(v, JsonValue::Precision::Float); };
    // The negated form also catches NaN: NaN > 0 is false, so !(NaN > 0) reports it, while
    // agentRadius <= 0 would let it through.
    if (!(agentRadius > 0)) check.fail("agentRadius", "must be above 0 m, got " + number(agentRadius));
    if (!(agentHeight > 0)) check.fail("agentHeight", "must be above 0 m, got " + number(agentHeight));
    if (!(stepHeight >= 0)) check.fail("stepHeight", "must be 0 m or more, got " + number(stepHeight));
    if (!(maxSlope >= 0 && maxSlope <= 90))
        check.fail("maxSlope", "must be within 0 to 90 degrees, got " + number(maxSlope));
    if (!(cellSize > 0)) check.fail("cellSize", "must be above 0 m, got " + number(cellSize));
    // Only a root's NavMesh is built: one further down would be silently ignored.
    if (check.object().parent())
        check.fail("must be on a scene root (it is under \"" + check.object().parent().path() +
                   "\"); the mesh is built from the NavMesh on a root");
}

}  // namespace ph
