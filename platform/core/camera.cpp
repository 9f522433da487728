/*
 * Tracks the enabled cameras of every world in one shared list, and from it finds the main camera
 * and the ones to draw, back to front. The list changes only in onEnable and onDisable, so each
 * lookup filters it by world. The remaining methods convert between viewport fractions, pixels and
 * world space, and check the values loaded from content.
 */
#include "platform/core/camera.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/content/class_check.h"
#include "platform/core/world.h"

namespace ph {

namespace {

// The cameras enabled on active objects, of every world, in creation order. A handful
// at most: the main-camera lookup scans it every frame without allocating.
std::vector<Camera*>& liveCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Dividing by 360 rather than 180 halves the angle while converting it to radians: 90 degrees
// gives tan(45 degrees) = 1.
float tanHalfFov(float fovDegrees) {
    return std::tan(fovDegrees * std::numbers::pi_v<float> / 360.0f);
}

}  // namespace

void Camera::onEnable() {
    auto& cams = liveCameras();
    // A camera enabled again returns to its place by creation, so the order of enabling never
    // decides which tagged camera main() finds first.
    auto at = std::upper_bound(cams.begin(), cams.end(), this,
                               [](const Camera* a, const Camera* b) { return a->creationOrder() < b->creationOrder(); });
    cams.insert(at, this);
}

void Camera::onDisable() { std::erase(liveCameras(), this); }

Camera* Camera::main(const World& world) {
    for (Camera* c : liveCameras())
        if (&c->world() == &world && c->object().compareTag("MainCamera")) return c;
    return nullptr;
}

void Camera::rendering(const World& world, std::vector<Camera*>& out) {
    out.clear();
    for (Camera* c : liveCameras())
        if (&c->world() == &world) out.push_back(c);
    // The sort must be stable: cameras of equal depth keep their creation order.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

void Camera::shown(const World& world, Screen screen, std::vector<Camera*>& out) {
    rendering(world, out);
    // Back to front: a camera stays when no camera drawn after it covers it whole.
    size_t kept = out.size();
    // Walks from the front camera back, packing the kept ones at the tail of the same vector. kept
    // never falls below i, so no unread entry is overwritten. Only a single camera can cover
    // another; two that do so jointly do not count.
    for (size_t i = out.size(); i-- > 0;) {
        const PixelRect r = out[i]->pixels(screen);
        bool covered = r.width <= 0 || r.height <= 0;
        for (size_t j = kept; j < out.size() && !covered; ++j) covered = out[j]->pixels(screen).contains(r);
        if (!covered) out[--kept] = out[i];
    }
    out.erase(out.begin(), out.begin() + std::ptrdiff_t(kept));
}

PixelRect Camera::pixels(Screen screen) const {
    auto px = [](float fraction, int size) { return std::clamp(int(std::lround(fraction * float(size))), 0, size); };
    PixelRect p;
    p.x = px(viewport.x, screen.width);
    p.y = px(viewport.y, screen.height);
    // The size comes from rounded edges, so adjoining viewports share one. Halves of a 101 pixel
    // width become 0 to 51 and 51 to 101; rounding each width alone would give 51 twice.
    p.width = px(viewport.x + viewport.width, screen.width) - p.x;
    p.height = px(viewport.y + viewport.height, screen.height) - p.y;
    return p;
}

float Camera::aspect() const {
    const Screen& s = world().screen();
    const float w = viewport.width * float(s.width);
    const float h = viewport.height * float(s.height);
    return h > 0 ? w / h : 1.0f;
}

Ray Camera::viewportPointToRay(Vec2 p) const {
    const Object& o = object();
    const Quat rot = o.rotation();
    const float halfH = near * tanHalfFov(fieldOfView);
    const float halfW = halfH * aspect();
    // The point on the near plane, in the camera's own axes (+z forward, +y up).
    const Vec3 local{(p.x * 2 - 1) * halfW, (p.y * 2 - 1) * halfH, near};
    const Vec3 eye = o.position();
    Ray r;
    r.origin = eye + rot * local;
    // The direction runs from the eye through the near-plane point, so near must be above 0 or it
    // has no length.
    r.direction = normalized(rot * local);
    return r;
}

Vec3 Camera::worldToViewportPoint(Vec3 w) const {
    const Object& o = object();
    const Vec3 local = o.rotation().inverse() * (w - o.position());
    const float t = tanHalfFov(fieldOfView);
    // A point level with the eye has no projection; the centre stands in and avoids a division by
    // zero.
    if (std::fabs(local.z) < 1e-12f) return {0.5f, 0.5f, local.z};
    const float y = local.y / (local.z * t);
    const float x = local.x / (local.z * t * aspect());
    // z is the distance along the view axis, negative behind the camera, where x and y come out
    // mirrored.
    return {(x + 1) * 0.5f, (y + 1) * 0.5f, local.z};
}

void Camera::checkContent(ClassCheck& check) const {
    auto num = [](float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", double(v));
        return std::string(buf);
    };
    // The negated comparisons also reject NaN.
    if (!(fieldOfView > 0 && fieldOfView < 180)) check.fail("fieldOfView", "must be between 0 and 180 degrees, got " + num(fieldOfView));
    if (!(near > 0)) check.fail("near", "must be above 0, got " + num(near));
    else if (!(far > near)) check.fail("far", "must be beyond near (" + num(near) + "), got " + num(far));
    if (!(viewport.width > 0 && viewport.height > 0))
        check.fail("viewport", "width and height must be above 0, got " + num(viewport.width) + " x " + num(viewport.height));
}

PH_RECORD(ViewportRect, PH_FIELD(x), PH_FIELD(y), PH_FIELD(width), PH_FIELD(height));
PH_COMPONENT(Camera, PH_FIELD(fieldOfView), PH_FIELD(near), PH_FIELD(far), PH_FIELD(depth), PH_FIELD(viewport),
             PH_CHECK(checkContent));

}  // namespace ph
