/*
 * Keeps the world's RenderList in step with the enabled lights: a light joins on enable and leaves
 * on disable, and does neither when there is no such service.
 */
#include "platform/ui/light.h"

#include "platform/content/class_check.h"
#include "platform/content/json.h"
#include "platform/core/world.h"
#include "platform/ui/render_list.h"

namespace ph {

PH_ENUM(LightType, PH_ENUMERATOR(Directional), PH_ENUMERATOR(Point));
PH_COMPONENT(Light, PH_FIELD(kind), PH_FIELD(colour), PH_FIELD(intensity), PH_FIELD(ambient), PH_FIELD(range),
             PH_CHECK(checkContent));

void Light::onEnable() {
    if (RenderList* l = world().service<RenderList>()) l->add(*this);
}

void Light::onDisable() {
    if (RenderList* l = world().service<RenderList>()) l->remove(*this);
}

Vec3 Light::direction() const { return normalized(object().forward()); }

void Light::checkContent(ClassCheck& check) const {
    // Written as a negated comparison so that NaN fails too; 0 passes.
    if (!(intensity >= 0))
        check.fail("intensity", "must be 0 or more, got " + formatNumber(intensity, JsonValue::Precision::Float));
    // Here 0 fails as well, but a directional light's range is not checked.
    if (kind == LightType::Point && !(range > 0))
        check.fail("range", "a point light's must be above 0 m, got " + formatNumber(range, JsonValue::Precision::Float));
}

}  // namespace ph
