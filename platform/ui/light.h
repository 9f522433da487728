#pragma once
// A directional light: parallel rays along its object's forward axis (+z), as the sun
// through the windows, and the ambient light that reaches every surface from no
// direction, so the side away from the light still reads. A scene may hold a few; the
// window lights with the first kMaxLights (RenderList) and the brightest ambient among
// them; the brightest casts shadows. A scene without one is drawn under a soft light
// from above (RenderList).
//
// Or a point light: a lamp, shining every way from its object's position and fading to
// nothing at `range`; it casts no shadow and brings no ambient. The window takes the
// first kMaxPointLights of them.
// It exists headless, as Mesh does.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace ph {

class ClassCheck;

enum class LightType { Directional, Point };

class Light : public Component {
public:
    // --- scene-set ---------------------------------------------------------
    LightType kind = LightType::Directional;  // "Point": a lamp
    Colour colour{1, 0.97f, 0.92f};       // of the rays, each 0..1
    float intensity = 1;                  // >= 0: scales the colour
    Colour ambient{0.36f, 0.38f, 0.44f};  // from no direction, each 0..1; a point light's is not used
    float range = 6;                      // m, > 0: where a point light's light has faded out

    // --- lifecycle ---------------------------------------------------------
    void onEnable() override;   // joins the scene's lights
    void onDisable() override;
    void checkContent(ClassCheck& check) const;

    Vec3 direction() const;  // the way the rays go: unit, world space

private:
    friend class RenderList;
    int listed_ = -1;
};

}  // namespace ph
