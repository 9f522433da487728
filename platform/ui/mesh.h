#pragma once
// A shape drawn in the scene: a box, plane, sphere, cylinder or capsule of the sizes
// below, centred on its object and turned and scaled with it, in its material's colour
// and main texture tinted by `colour`, lit by the scene's lights. Props are meshes on
// child objects: a table is a box top on four cylinder legs, a door a box that swings
// with its hinge object.
//
// It exists headless, so scene files load and check the same with or without a window
// (and its list is what the window draws: RenderList). A shape the file names that is
// none of these is a content error listed by `prankhouse check`.
#include "platform/content/asset.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace ph {

class ClassCheck;

enum class MeshShape { Box, Plane, Sphere, Cylinder, Capsule };

class Mesh : public Component {
public:
    // --- scene-set ---------------------------------------------------------
    MeshShape shape = MeshShape::Box;
    Vec3 size{1, 1, 1};    // m, each > 0: a box's sides; a plane's x and z (it faces up; y unused)
    float radius = 0.5f;   // m, > 0: sphere, cylinder and capsule
    float height = 2;      // m, > 0: cylinder and capsule, end to end along y; a capsule's >= 2 × radius
    MaterialRef material;  // none: white, untextured
    Colour colour;         // multiplies the material's colour
    Vec2 tiling{1, 1};     // > 0: times the texture repeats across a face (a tiled floor)
    bool unlit = false;    // drawn in its colour alone, without light: a lamp, a glowing sign
    // Whether it shades what lies beyond it from the sun. Off for a ceiling or a roof:
    // rooms keep their daylight, and what stands in them still casts. Unlit and
    // see-through meshes never cast.
    bool castShadows = true;

    // --- lifecycle ---------------------------------------------------------
    void onEnable() override;   // joins the drawn meshes
    void onDisable() override;
    void checkContent(ClassCheck& check) const;

    // The extent along each axis of its object's space, before the object's scale: m.
    Vec3 extent() const;

private:
    friend class RenderList;
    int listed_ = -1;  // place in the RenderList; -1: not drawn
};

}  // namespace ph
