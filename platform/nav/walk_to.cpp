// The `walk_to` script step: {"walk_to": "tag:KEY" | "path:Obj", "timeout": S}. It
// steers the first-person player with move and look input along a navigation path,
// through the real controller, so a script proves that a place can be reached on foot.
// docs/scripting.md describes it for QA.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/core/collider.h"
#include "platform/core/world.h"
#include "platform/script/script_step.h"
#include "platform/nav/navigation.h"
#include "platform/nav/walk_plan.h"
#include "platform/physics/first_person_controller.h"
#include "platform/physics/player_targets.h"

namespace ph {

namespace {

using Status = StepAction::Status;

constexpr float kReach = 2;           // m: a camera this near the target has reached it
constexpr double kWalkTimeout = 30;   // s, unscaled, when the step gives none
constexpr float kThere = 0.1f;        // m, flat: standing on the goal
constexpr float kStrayed = 1.5f;       // m, flat: this far off the path's leg, the walk searches again
constexpr float kTargetMoved = 0.5f;   // m: a target moved this far is searched for again

float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

std::string metres(float m) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f m", double(m));
    return buf;
}

// What one walk keeps from frame to frame. Going, it lets go of the player's move
// input and stops listening to contacts.
struct WalkState {
    World* world = nullptr;
    Ref<FirstPersonController> player;
    ObjectRef target;
    bool trigger = false;    // a trigger volume: done once the player's enter is reported
    bool entered = false;
    float eye = 0;           // m, the camera above the feet
    NavPath path;            // the corners still ahead, the next first
    bool planned = false;    // `path` is a whole path to the goal
    Vec3 aimedAt;            // where the target was when `path` was found

    // Drops the corners the walker has reached or gone past (it is beyond the corner,
    // seen along the next leg: turning early would cut a doorway's jamb); the goal stays.
    void passCorners(Vec3 feet) {
        auto& c = path.corners;
        size_t i = 0;
        while (i + 1 < c.size()) {
            const Vec3 leg = c[i + 1] - c[i], to = c[i] - feet;
            if (flat(c[i], feet) > kThere && leg.x * to.x + leg.z * to.z > 0) break;
            ++i;
        }
        if (i > 0) {
            legFrom = c[i - 1];
            c.erase(c.begin(), c.begin() + long(i));  // no allocation: the vector shrinks
        }
    }
    // Off the leg to the next corner by more than kStrayed (pushed, or blocked).
    bool strayed(Vec3 feet) const {
        if (path.corners.empty()) return false;
        const Vec3 a = legFrom, b = path.corners[0];
        const float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
        const float t = len2 > 0 ? std::clamp(((feet.x - a.x) * dx + (feet.z - a.z) * dz) / len2, 0.0f, 1.0f) : 0;
        return std::hypot(feet.x - (a.x + t * dx), feet.z - (a.z + t * dz)) > kStrayed;
    }
    Vec3 legFrom;            // where the leg to the next corner starts

    ~WalkState() {
        if (FirstPersonController* p = player.get()) p->input().setMove({});
        if (world && trigger) world->setContactObserver(nullptr);
    }

    // The controller's capsule stands upright, centred on its object's position.
    Vec3 feet() const {
        const FirstPersonController& p = *player.get();
        return p.object().position() - Vec3{0, p.height / 2, 0};
    }
    Vec3 camera() const {
        const FirstPersonController& p = *player.get();
        const Camera* c = p.viewCamera();
        return c ? c->object().position() : p.object().position();
    }
    Vec3 aim() const { return aimPoint(*target.get()); }

    // A trigger enter of the pair (player, target), heard from either side.
    void heard(std::span<const ContactEvent> batch) {
        const Object* t = target.get();
        const FirstPersonController* p = player.get();
        if (!t || !p) return;
        for (const ContactEvent& e : batch) {
            if (e.kind != ContactKind::TriggerEnter || !e.receiver || !e.other) continue;
            if ((e.receiver == &p->object() && &e.other->object() == t) || (e.receiver == t && e.other == p))
                entered = true;
        }
    }
};

class WalkTo : public StepAction {
public:
    std::string target;  // "tag:KEY" or "path:Obj", as written

    Status run(StepRun& r) const override {
        WalkState& s = r.state<WalkState>();
        if (r.first()) {
            if (Status st = begin(r, s); st != Status::Wait) return st;
        }
        if (!s.target.get()) return r.fail("the target is gone");
        FirstPersonController* p = s.player.get();
        if (!p) return r.fail("the player is gone");
        if (s.trigger ? s.entered : distance(s.camera(), s.aim()) <= kReach) {
            p->input().setMove({});
            return Status::Done;
        }
        if (!p->object().activeInHierarchy()) return Status::Wait;  // switched off: nothing to steer
        const NavMeshData* mesh = meshOf(r.world(), *p);
        if (!mesh) return r.fail("the navigation mesh is gone");
        const Vec3 feet = s.feet();
        // The walk keeps the path it found while it follows it: a search from each new
        // spot over the mesh's large open polygons may pick another way round (through a
        // closed door). It searches again when the target moves or the walker strays.
        if (!s.planned || distance(s.aim(), s.aimedAt) > kTargetMoved || s.strayed(feet)) {
            WalkGoal goal;
            s.planned = planWalk(*mesh, feet, s.eye, s.aim(), goal, s.path) && goal.path == NavPathStatus::Complete;
            s.aimedAt = s.aim();
            s.legFrom = feet;
        }
        if (s.planned) s.passCorners(feet);
        const bool there = !s.planned || s.path.corners.empty() ||
                           (s.path.corners.size() == 1 && flat(s.path.corners[0], feet) <= kThere);
        p->input().setMove(there ? Vec2{} : Vec2{0, 1});
        if (!there) p->input().addLook({yawTowardsPath(feet, p->object().forward(), s.path, kThere), 0});
        return Status::Wait;
    }

    std::string timedOut(StepRun& r) const override {
        WalkState& s = r.state<WalkState>();
        if (!s.target.get() || !s.player.get()) return "still walking";
        const float left = distance(s.camera(), s.aim());
        return s.trigger ? "the player has not entered it; the camera is " + metres(left) + " from its centre"
                         : "the camera is still " + metres(left) + " from it";
    }

private:
    // The mesh under the player's feet: a scene may hold several, far apart.
    static const NavMeshData* meshOf(World& w, const FirstPersonController& p) {
        Navigation* nav = w.service<Navigation>();
        return nav ? nav->useMesh(p.object().position()) : nullptr;
    }

    Status begin(StepRun& r, WalkState& s) const {
        World& w = r.world();
        s.world = &w;
        FirstPersonController* p = scriptPlayer(w);
        if (!p) return r.fail(kNoScriptPlayer);
        s.player = p;
        Object* to = nullptr;
        if (std::string why = oneObject(w, target, to); !why.empty()) return r.fail(why);
        s.target = to->ref();
        // Aimed at as `aim` aims: a trigger collider there makes it a volume to enter.
        const Collider* c = to->getComponent<Collider>();
        s.trigger = c && !dynamic_cast<const FirstPersonController*>(c) && c->isTrigger;
        const NavMeshData* mesh = meshOf(w, *p);
        if (!mesh) {
            const Scene* scene = w.activeScene();
            return r.fail("scene \"" + (scene ? scene->name() : std::string()) +
                          "\" has no navigation mesh (a NavMesh on a root, with ground to walk on)");
        }
        Vec3 ground;
        if (!mesh->nearestPoint(s.feet(), kNavSnapDistance, ground))
            return r.fail("the player does not stand on the navigation mesh");
        s.eye = s.camera().y - ground.y;
        WalkGoal goal;
        planWalk(*mesh, s.feet(), s.eye, s.aim(), goal, s.path);
        if (goal.path != NavPathStatus::Complete)
            return r.fail("unreachable on foot: no whole path to the nearest point the player can stand on; " +
                          metres(goal.cameraDistance) + " left from there");
        if (!goal.reachable(kReach))
            return r.fail("unreachable on foot: the camera gets no nearer than " + metres(goal.cameraDistance) +
                          " (it must come within " + metres(kReach) + ")");
        if (s.trigger) w.setContactObserver([&s](std::span<const ContactEvent> batch) { s.heard(batch); });
        return Status::Wait;
    }
};

std::unique_ptr<StepAction> parseWalkTo(StepParse& p) {
    const JsonValue& v = p.value();
    if (!isTargetText(v)) return p.error(v, "walk_to takes \"tag:NAME\" or \"path:A/B\"; got " + v.dump());
    auto step = std::make_unique<WalkTo>();
    step->target = v.asString();
    return step;
}

}  // namespace

PH_SCRIPT_STEP("walk_to", &parseWalkTo, {}, kWalkTimeout);

}  // namespace ph
