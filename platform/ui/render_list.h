#pragma once
// What the window draws of the scene: the meshes and lights enabled on active objects,
// kept as they come and go, so the renderer walks two short lists instead of the scene.
// It exists headless too (scripts read "render.meshes" and "render.lights", the counts,
// and "render.views", the paths of the cameras whose views are drawn, bottom first).
#include <span>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/service.h"

namespace ph {

class Light;
class Mesh;

// The light a frame is drawn with.
struct Lighting {
    static constexpr int kMaxLights = 4;        // directional lights used; later ones are left out
    static constexpr int kMaxPointLights = 16;  // likewise the point lights
    struct Ray {
        Vec3 direction;  // unit: the way the light travels
        Vec3 colour;     // colour × intensity, linear
    };
    struct Point {
        Vec3 position;   // m, world
        Vec3 colour;     // colour × intensity, linear, at the lamp
        float range;     // m, > 0: faded out there
    };
    Ray lights[kMaxLights];
    int count = 0;
    Point points[kMaxPointLights];
    int pointCount = 0;
    Vec3 ambient;  // each 0..1
};

// A scene without a Light: a soft white light from above and in front, and enough
// ambient that nothing is black.
Lighting defaultLighting();

class RenderList : public System {
public:
    explicit RenderList(World& world);
    ~RenderList() override;

    // In no particular order (a removal moves the last one into the gap).
    std::span<Mesh* const> meshes() const { return meshes_; }
    std::span<Light* const> lights() const { return lights_; }

    // The lights as the renderer uses them: the first kMaxLights directional ones in
    // the order they came live, and the brightest ambient of them all per channel
    // (defaultLighting() when there is none); the first kMaxPointLights point lights.
    Lighting lighting() const;

    // --- used by Mesh and Light ----------------------------------------------
    void add(Mesh& m);
    void remove(Mesh& m);
    void add(Light& l);
    void remove(Light& l);

private:
    World& world_;
    std::vector<Mesh*> meshes_;
    std::vector<Light*> lights_;  // in the order they came live: removal keeps it
};

}  // namespace ph
