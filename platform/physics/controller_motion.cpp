// How the first-person controller turns and walks: a capsule swept through the
// world, sliding along what it meets, stepping up onto what is low enough.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/first_person_controller.h"
#include "platform/physics/physics_world.h"

namespace ph {

namespace {

constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
constexpr float kGap = 0.001f;      // m kept between the capsule and what it stops at
constexpr float kMaxFall = 50;      // m/s
constexpr float kGroundReach = 0.05f;  // m: how far below still counts as standing

// The view's yaw and pitch (degrees; positive pitch looks up) from a forward vector.
void yawPitch(Vec3 forward, float& yaw, float& pitch) {
    yaw = std::atan2(forward.x, forward.z) / kDeg;
    pitch = std::asin(std::clamp(forward.y, -1.0f, 1.0f)) / kDeg;
}

bool level(Quat q) {
    const Vec3 up = q * Vec3{0, 1, 0};
    return up.y > 0.99999f;
}

}  // namespace

void PhysicsWorld::turn(FirstPersonController& f, Vec2 extra) {
    const Vec2 look = f.input_.takeLook() + extra;
    if (f.frozen() || !f.takesInput()) return;  // turns given meanwhile are dropped
    Object& body = f.object();
    Camera* cam = f.viewCamera();
    const Quat bodyRot = body.rotation();
    if (look.x == 0 && look.y == 0 && level(bodyRot)) return;
    // The view as it is now, whoever set it: a written rotation is adopted.
    float yaw, pitch;
    yawPitch((cam ? cam->object().rotation() : bodyRot) * Vec3{0, 0, 1}, yaw, pitch);
    if (!std::isfinite(yaw) || !std::isfinite(pitch)) return;
    const float limit = std::clamp(f.pitchLimit, 0.0f, 90.0f);
    yaw += look.x;
    pitch = std::clamp(pitch + look.y, -limit, limit);
    // Yaw on the body, levelled; pitch on the camera.
    body.setRotation(Quat::euler({0, yaw, 0}));
    if (cam && &cam->object() != &body) cam->object().setRotation(Quat::euler({-pitch, yaw, 0}));
}

bool PhysicsWorld::groundBelow(const Entry& self, Vec3 at, float reach, float slopeCos, float& drop, float highest) {
    SweepHit h;
    if (!sweepCapsule(self, at, {0, -reach, 0}, h)) return false;
    // Resting on the edge of something higher than a step is not a step up.
    if (h.point.y > highest) return false;
    bool walkable = h.normal.y >= slopeCos;
    if (!walkable && h.normal.y > 0.01f) {
        // On an edge the normal leans; the ground just past the edge says what it is.
        const Vec3 past = normalized(Vec3{-h.normal.x, 0, -h.normal.z}) * 0.02f;
        RayHit below;
        if (raycast(h.point + past + Vec3{0, 0.05f, 0}, {0, -1, 0}, 0.1f, ~0u, false, below))
            walkable = below.normal.y >= slopeCos;
    }
    if (!walkable) return false;
    drop = std::max(0.0f, h.fraction * reach - kGap);
    return true;
}

Vec3 PhysicsWorld::slide(const Entry& self, Vec3 from, Vec3 motion, float slopeCos, bool* hitWall) {
    Vec3 p = from;
    Vec3 d = motion;
    for (int i = 0; i < 4; ++i) {
        const float len = length(d);
        if (len < 1e-5f) break;
        SweepHit h;
        if (!sweepCapsule(self, p, d, h)) {
            p += d;
            break;
        }
        const float t = std::max(0.0f, h.fraction - kGap / len);
        p += d * t;
        Vec3 rest = d * (1 - t);
        Vec3 n = h.normal;
        if (n.y < slopeCos) {
            // Too steep to walk on: a wall, slid along horizontally.
            if (hitWall) *hitWall = true;
            n.y = 0;
            n = normalized(n);
            if (length(n) == 0) break;
        }
        d = rest - n * dot(rest, n);
    }
    return p;
}

void PhysicsWorld::walk(FirstPersonController& f, float dt) {
    Object& o = f.object();
    if (f.frozen()) {
        f.velocity_ = {};
        f.fallSpeed_ = 0;
        return;
    }
    const Entry* selfp = entryOf(f);
    if (!selfp || !selfp->co) return;
    const Entry& self = *selfp;
    Vec3 pos = o.position();
    if (!isFinite(pos)) {
        reportBad(f.badReported_, o, "position");
        if (f.hasLastGood_) o.setPosition(f.lastGood_);
        return;
    }
    f.badReported_ = false;
    const Vec3 start = pos;
    const float slopeCos = std::cos(std::clamp(f.slopeLimit, 0.0f, 90.0f) * kDeg);
    const float step = std::max(0.0f, f.stepOffset);

    // Out of any static it overlaps: a door swung into it, a teleport into a wall.
    for (int i = 0; i < 3; ++i) {
        Vec3 push;
        if (!staticPenetration(self, pos, push)) break;
        pos += push * 1.01f;
    }

    // The wished walk, on the body's heading; no momentum on the ground.
    const Vec2 m = f.takesInput() ? f.wishedMove() : Vec2{};
    float yaw, pitch;
    yawPitch(o.rotation() * Vec3{0, 0, 1}, yaw, pitch);
    const float s = std::sin(yaw * kDeg), c = std::cos(yaw * kDeg);
    const Vec3 forward{s, 0, c}, right{c, 0, -s};
    const Vec3 across = (right * m.x + forward * m.y) * (std::max(0.0f, f.walkSpeed) * dt);
    bool grounded = f.grounded_;
    if (length(across) > 1e-6f) {
        if (grounded && step > 0) {
            // Up by a step, across, then down onto whatever is there.
            SweepHit h;
            float up = step;
            if (sweepCapsule(self, pos, {0, step, 0}, h)) up = std::max(0.0f, h.fraction * step - kGap);
            const Vec3 raised = slide(self, pos + Vec3{0, up, 0}, across, slopeCos);
            float drop;
            const float foot = pos.y - std::max(f.height, 2 * f.radius) / 2;
            if (groundBelow(self, raised, up + step, slopeCos, drop, foot + step + kGap)) {
                pos = raised - Vec3{0, drop, 0};
            } else {
                // Off an edge (or onto ground too steep): walk on flat and fall.
                pos = slide(self, pos, across, slopeCos);
                grounded = false;
            }
        } else {
            pos = slide(self, pos, across, slopeCos);
        }
    }

    if (grounded) {
        float drop;
        if (groundBelow(self, pos, kGroundReach, slopeCos, drop)) {
            pos.y -= drop;
            f.fallSpeed_ = 0;
        } else {
            grounded = false;
        }
    }
    if (!grounded) {
        f.fallSpeed_ = std::min(f.fallSpeed_ + Physics::kGravity * dt, kMaxFall);
        const Vec3 d{0, -f.fallSpeed_ * dt, 0};
        SweepHit h;
        if (sweepCapsule(self, pos, d, h)) {
            const float len = length(d);
            pos += d * std::max(0.0f, h.fraction - kGap / len);
            float drop;
            if (groundBelow(self, pos, kGroundReach, slopeCos, drop)) {
                pos.y -= drop;
                grounded = true;
                f.fallSpeed_ = 0;
            } else {
                // A face too steep to stand on: slide down along it.
                Vec3 rest = d * (1 - h.fraction);
                rest = rest - h.normal * dot(rest, h.normal);
                pos = slide(self, pos, rest, slopeCos);
            }
        } else {
            pos += d;
        }
    }

    f.grounded_ = grounded;
    f.velocity_ = (pos - start) * (1.0f / dt);
    f.lastGood_ = pos;
    f.hasLastGood_ = true;
    if (!(pos == o.position())) o.setPosition(pos);
}

}  // namespace ph
