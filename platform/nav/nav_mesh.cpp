#include "platform/nav/nav_mesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/content/class_check.h"
#include "platform/content/scene_file.h"
#include "platform/core/reflection.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"

namespace ph {

PH_COMPONENT(NavMesh, PH_FIELD(agentRadius), PH_FIELD(agentHeight), PH_FIELD(stepHeight), PH_FIELD(maxSlope),
             PH_FIELD(cellSize), PH_FIELD(layers), PH_FIELD(onDemand), PH_CHECK(checkContent));

namespace {

// The placed objects' transforms, as the built objects will have them. Each node's
// placement in the world is worked out once, when first asked: a box's eight corners
// and every node under one parent share it.
class PlacedTransforms {
public:
    explicit PlacedTransforms(const ScenePlan& plan)
        : plan_(plan), world_(plan.nodes.size()), known_(plan.nodes.size(), 0) {}
    Vec3 point(int node, Vec3 p) { return of(node).apply(p); }
    Vec3 scale(int node) const {
        Vec3 s{1, 1, 1};
        for (int n = node; n >= 0; n = plan_.nodes[size_t(n)].parent) s = s * plan_.nodes[size_t(n)].scale;
        return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
    }

private:
    // p -> origin + x p.x + y p.y + z p.z: the node's rotation and scale, then its position.
    struct Placement {
        Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, origin;
        Vec3 turn(Vec3 v) const { return x * v.x + y * v.y + z * v.z; }
        Vec3 apply(Vec3 p) const { return origin + turn(p); }
    };
    const Placement& of(int node) {
        Placement& w = world_[size_t(node)];
        if (known_[size_t(node)]) return w;
        const PlanNode& pn = plan_.nodes[size_t(node)];
        const Quat r = Quat::euler(pn.rotation);
        const Placement local{r * Vec3{pn.scale.x, 0, 0}, r * Vec3{0, pn.scale.y, 0}, r * Vec3{0, 0, pn.scale.z},
                              pn.position};
        if (pn.parent < 0) {
            w = local;
        } else {
            const Placement parent = of(pn.parent);
            w = {parent.turn(local.x), parent.turn(local.y), parent.turn(local.z), parent.apply(local.origin)};
        }
        known_[size_t(node)] = 1;
        return w;
    }

    const ScenePlan& plan_;
    std::vector<Placement> world_;
    std::vector<char> known_;
};

// The classes the ground collection tells apart, looked up once.
struct GroundClasses {
    const ClassInfo* navMesh = Registry::get().findClass("NavMesh");
    const ClassInfo* movers[3] = {Registry::get().findClass("NavAgent"), Registry::get().findClass("RigidBody"),
                                  Registry::get().findClass("FirstPersonController")};
    const ClassInfo* collider = Registry::get().findClass("Collider");

    static bool is(const ClassInfo& cls, const ClassInfo* other) { return other && cls.derivesFrom(*other); }
    bool moves(const ClassInfo& cls) const { return is(cls, movers[0]) || is(cls, movers[1]) || is(cls, movers[2]); }
};

// The bounds of the colliders a build over the placed scene takes as ground: those the
// navigation service collects once the scene is built (active, enabled, solid, on a
// layer of the mask, not on or under something that moves by itself). With several
// NavMesh roots, only `root`'s own colliders and those of roots without a NavMesh
// whose nearest mesh it is, as the service builds each (each mesh's own bounds on its
// own layers; a mesh root with none stands for its position). False when there are none.
bool placedGroundBounds(ClassCheck& check, const LayerMask& layers, int root, Vec3& lo, Vec3& hi) {
    const ScenePlan& plan = check.plan();
    PlacedTransforms at{plan};
    const GroundClasses classes;
    struct Box {
        int root, layer;
        Vec3 lo, hi;
    };
    std::vector<Box> boxes;  // one per collider that counts
    std::vector<int> rootOf(plan.nodes.size(), -1);
    std::vector<char> hasMesh(plan.nodes.size(), 0);
    std::vector<int> meshRoots;                 // in file order
    std::vector<LayerMask> meshLayers;          // each one's own
    for (size_t i = 0; i < plan.nodes.size(); ++i) {
        const PlanNode& n = plan.nodes[i];
        rootOf[i] = n.parent >= 0 ? rootOf[size_t(n.parent)] : int(i);
        if (n.parent >= 0) continue;
        for (size_t k = 0; k < n.components.size() && !hasMesh[i]; ++k) {
            const PlanComponent& pc = n.components[k];
            if (!pc.enabled || !GroundClasses::is(*pc.cls, classes.navMesh)) continue;
            hasMesh[i] = 1;
            meshRoots.push_back(int(i));
            const Component* c = check.valuesOf(PlacedObject(&plan, int(i)), int(k));
            meshLayers.push_back(c ? static_cast<const NavMesh&>(*c).layers : layers);
        }
    }
    bool fresh = false;  // the next point starts a collider's box, of root `current`
    int current = -1, layer = 0;
    auto add = [&](Vec3 p) {
        if (fresh) boxes.push_back({current, layer, p, p});
        fresh = false;
        Box& b = boxes.back();
        b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
        b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
    };
    std::vector<char> skipped(plan.nodes.size(), 0);  // inactive, or a mover, here or above
    for (size_t i = 0; i < plan.nodes.size(); ++i) {  // parents come before their children
        const PlanNode& n = plan.nodes[i];
        bool skip = !n.active || (n.parent >= 0 && skipped[size_t(n.parent)]);
        for (const PlanComponent& pc : n.components) skip = skip || classes.moves(*pc.cls);
        skipped[i] = skip;
        if (skip) continue;
        for (size_t k = 0; k < n.components.size(); ++k) {
            const PlanComponent& pc = n.components[k];
            if (!pc.enabled || pc.cls->isAbstract() || !GroundClasses::is(*pc.cls, classes.collider)) continue;
            const Component* c = check.valuesOf(PlacedObject(&plan, int(i)), int(k));
            if (!c) continue;  // its own values are wrong, and already reported
            const auto& col = static_cast<const Collider&>(*c);
            if (col.isTrigger) continue;
            const Vec3 s = at.scale(int(i));
            fresh = true;
            current = rootOf[i];
            layer = n.layer;
            if (const auto* box = dynamic_cast<const BoxCollider*>(&col)) {
                for (int corner = 0; corner < 8; ++corner) {
                    const Vec3 h = box->size * 0.5f;
                    add(at.point(int(i), col.center + Vec3{corner & 1 ? h.x : -h.x, corner & 2 ? h.y : -h.y,
                                                           corner & 4 ? h.z : -h.z}));
                }
            } else {
                // A sphere or capsule: a box round it is near enough for a cell count.
                float r = 0.5f, half = 0;
                if (const auto* sphere = dynamic_cast<const SphereCollider*>(&col)) r = sphere->radius;
                if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&col)) {
                    r = capsule->radius;
                    half = std::max(capsule->height / 2 - r, 0.0f);
                }
                const float reach = (r + half) * std::max({s.x, s.y, s.z});
                const Vec3 c0 = at.point(int(i), col.center);
                add(c0 - Vec3{reach, reach, reach});
                add(c0 + Vec3{reach, reach, reach});
            }
        }
    }
    bool any = false;
    auto take = [&](const Box& b) {
        if (!any) lo = b.lo, hi = b.hi;
        lo = {std::min(lo.x, b.lo.x), std::min(lo.y, b.lo.y), std::min(lo.z, b.lo.z)};
        hi = {std::max(hi.x, b.hi.x), std::max(hi.y, b.hi.y), std::max(hi.z, b.hi.z)};
        any = true;
    };
    for (const Box& b : boxes)
        if (layers.contains(b.layer) && (meshRoots.size() <= 1 || b.root == root)) take(b);
    if (meshRoots.size() <= 1 || !any) return any;
    // Each mesh's own bounds, then the colliders of the roots without one that lie nearest it.
    std::vector<Box> own;
    for (size_t m = 0; m < meshRoots.size(); ++m) {
        const Vec3 at0 = at.point(meshRoots[m], {0, 0, 0});
        Box o{meshRoots[m], 0, at0, at0};
        bool first = true;
        for (const Box& b : boxes) {
            if (b.root != meshRoots[m] || !meshLayers[m].contains(b.layer)) continue;
            if (first) o.lo = b.lo, o.hi = b.hi;
            o.lo = {std::min(o.lo.x, b.lo.x), std::min(o.lo.y, b.lo.y), std::min(o.lo.z, b.lo.z)};
            o.hi = {std::max(o.hi.x, b.hi.x), std::max(o.hi.y, b.hi.y), std::max(o.hi.z, b.hi.z)};
            first = false;
        }
        own.push_back(o);
    }
    auto gap = [](const Box& a, const Box& b) {
        const Vec3 d{std::max({a.lo.x - b.hi.x, 0.0f, b.lo.x - a.hi.x}), std::max({a.lo.y - b.hi.y, 0.0f, b.lo.y - a.hi.y}),
                     std::max({a.lo.z - b.hi.z, 0.0f, b.lo.z - a.hi.z})};
        return length(d);
    };
    for (const Box& b : boxes) {
        if (hasMesh[size_t(b.root)] || !layers.contains(b.layer)) continue;
        size_t best = 0;
        for (size_t m = 1; m < own.size(); ++m)
            if (gap(b, own[m]) < gap(b, own[best])) best = m;
        if (own[best].root == root) take(b);
    }
    return any;
}

}  // namespace

void NavMesh::checkContent(ClassCheck& check) const {
    const auto problems = settings().problems();
    for (auto& [field, problem] : problems) check.fail(field, problem);
    // Only a root's NavMesh is built: one further down would be silently ignored.
    if (check.object().parent())
        check.fail("must be on a scene root (it is under \"" + check.object().parent().path() +
                   "\"); the mesh is built from the NavMesh on a root");
    else if (problems.empty()) {
        Vec3 lo, hi;
        if (placedGroundBounds(check, layers, check.object().fileOrder(), lo, hi))
            if (std::string p = NavGrid::of(lo, hi, cellSize).problem(cellSize); !p.empty()) check.fail("cellSize", p);
    }
}

}  // namespace ph
