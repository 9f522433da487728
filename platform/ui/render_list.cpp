/*
 * Keeps the enabled meshes and lights in two lists of plain pointers and boils the lights down to
 * the fixed-size Lighting a frame is drawn with. Both lists rely on the item's own listed_ field:
 * negative means absent, so a repeated add or remove does nothing. An item must be removed before
 * it is destroyed, as the lists own nothing.
 */
#include "platform/ui/render_list.h"

#include <algorithm>

#include "platform/core/camera.h"
#include "platform/core/world.h"
#include "platform/ui/light.h"
#include "platform/ui/mesh.h"

namespace ph {

PH_SERVICE(RenderList, Ui);

Lighting defaultLighting() {
    Lighting l;
    l.count = 1;
    l.lights[0] = {normalized(Vec3{0.3f, -1, 0.45f}), {0.85f, 0.85f, 0.85f}};
    l.ambient = {0.45f, 0.45f, 0.5f};
    return l;
}

RenderList::RenderList(World& world) : world_(world) {
    meshes_.reserve(256);
    world_.namedValues().publish("render.meshes", [this] { return JsonValue::integer(int64_t(meshes_.size())); });
    world_.namedValues().publish("render.lights", [this] { return JsonValue::integer(int64_t(lights_.size())); });
    // The cameras whose views the window draws, as it would on this screen: a script
    // can tell a frame drawn from the fallback camera from a black one.
    world_.namedValues().publish("render.views", [this] {
        std::vector<Camera*> shown;
        Camera::shown(world_, world_.screen(), shown);
        std::vector<JsonValue> paths;
        for (const Camera* c : shown) paths.push_back(JsonValue::string(c->object().path()));
        return JsonValue::array(std::move(paths));
    });
}

// The published functions capture this, so they must be withdrawn before the list goes.
RenderList::~RenderList() {
    world_.namedValues().withdraw("render.meshes");
    world_.namedValues().withdraw("render.lights");
    world_.namedValues().withdraw("render.views");
}

void RenderList::add(Mesh& m) {
    if (m.listed_ >= 0) return;
    m.listed_ = int(meshes_.size());
    meshes_.push_back(&m);
}

void RenderList::remove(Mesh& m) {
    if (m.listed_ < 0) return;
    // Fills the gap with the last mesh, so removal takes constant time: taking A from [A, B, C]
    // leaves [C, B] with C's place set to 0. When m is itself the last, this rewrites its own
    // place, which is why -1 is stored at the end.
    Mesh* last = meshes_.back();
    meshes_[size_t(m.listed_)] = last;
    last->listed_ = m.listed_;
    meshes_.pop_back();
    m.listed_ = -1;
}

void RenderList::add(Light& l) {
    if (l.listed_ >= 0) return;
    // Only a flag, not a place: erasing a light shifts the later ones.
    l.listed_ = 1;
    lights_.push_back(&l);
}

void RenderList::remove(Light& l) {
    if (l.listed_ < 0) return;
    lights_.erase(std::find(lights_.begin(), lights_.end(), &l));
    l.listed_ = -1;
}

Lighting RenderList::lighting() const {
    Lighting out;
    bool directional = false;
    for (const Light* l : lights_) {
        const float k = std::max(0.0f, l->intensity);
        const Vec3 colour{l->colour.r * k, l->colour.g * k, l->colour.b * k};
        if (l->kind == LightType::Point) {
            if (out.pointCount < Lighting::kMaxPointLights)
                out.points[out.pointCount++] = {l->object().position(), colour, std::max(l->range, 1e-3f)};
            continue;
        }
        // Set even when the array is full or the intensity is 0, so any directional light keeps
        // the default out. Its ambient counts past the limit too.
        directional = true;
        if (out.count < Lighting::kMaxLights) out.lights[out.count++] = {l->direction(), colour};
        out.ambient = {std::max(out.ambient.x, l->ambient.r), std::max(out.ambient.y, l->ambient.g),
                       std::max(out.ambient.z, l->ambient.b)};
    }
    // Replaces only the directional part; point lights gathered above stay.
    if (!directional) {
        const Lighting soft = defaultLighting();
        out.count = soft.count;
        std::copy(soft.lights, soft.lights + soft.count, out.lights);
        out.ambient = soft.ambient;
    }
    return out;
}

}  // namespace ph
