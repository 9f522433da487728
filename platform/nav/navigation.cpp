#include "platform/nav/navigation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <utility>

#include "platform/core/collider.h"
#include "platform/core/world.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_detail.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/walk_plan.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/first_person_controller.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"

namespace ph {

PH_SERVICE(Navigation, Nav);

// Physics pairs an agent's colliders with triggers (the teacher entering a waypoint
// volume) and never counts them static.
static const bool kAgentsAreMovers = (Physics::setAgentTest([](const Object& o) {
    return o.getComponent<NavAgent>() != nullptr;
}), true);

namespace {

// An agent whose object game code moved by more than this is placed again.
constexpr float kMovedAway = 1e-3f;  // m
// Closer than this to where it stops counts as arrived.
constexpr float kArrived = 1e-4f;  // m

// Whether `o` moves by itself, so its colliders (and those below it) are no ground:
// the same rule by which physics counts a collider static.
bool movesOnItsOwn(const Object& o) {
    return o.getComponent<NavAgent>() || o.getComponent<RigidBody>() || o.getComponent<FirstPersonController>();
}

float largest(Vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// The collider's shape in world space, scaled as physics scales it.
void addShape(const Collider& c, NavGeometry& out) {
    const Object& o = c.object();
    const Vec3 scale = o.lossyScale();
    const Vec3 centre = o.transformPoint(c.center);
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        const float r = sphere->radius * largest(scale);
        if (r > 0) out.addCapsule(centre, centre, r);
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        const Vec3 s{std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
        const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        const int axis = int(capsule->axis);
        const float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
        const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
        const float r = capsule->radius * across, half = std::max(capsule->height * along / 2 - r, 0.0f);
        const Vec3 w = o.rotation() * axes[axis];
        if (r > 0) out.addCapsule(centre - w * half, centre + w * half, r);
    } else {
        // A box, or a plain Collider: a 1 m cube.
        const auto* box = dynamic_cast<const BoxCollider*>(&c);
        out.addBox(o, c.center, box ? box->size : Vec3{1, 1, 1});
    }
}

// Bounds of the vertices from `first` on (x, y, z per vertex), m.
void boundsOf(const NavGeometry& g, size_t first, Vec3& lo, Vec3& hi) {
    lo = {1e30f, 1e30f, 1e30f};
    hi = {-1e30f, -1e30f, -1e30f};
    for (size_t i = first; i + 2 < g.vertices.size(); i += 3) {
        lo = {std::min(lo.x, g.vertices[i]), std::min(lo.y, g.vertices[i + 1]), std::min(lo.z, g.vertices[i + 2])};
        hi = {std::max(hi.x, g.vertices[i]), std::max(hi.y, g.vertices[i + 1]), std::max(hi.z, g.vertices[i + 2])};
    }
}

// How far apart two boxes are, m; 0 when they touch or overlap.
float gapBetween(Vec3 alo, Vec3 ahi, Vec3 blo, Vec3 bhi) {
    const Vec3 d{std::max({alo.x - bhi.x, 0.0f, blo.x - ahi.x}), std::max({alo.y - bhi.y, 0.0f, blo.y - ahi.y}),
                 std::max({alo.z - bhi.z, 0.0f, blo.z - ahi.z})};
    return length(d);
}

// With several meshes, a collider of a root without a NavMesh goes to the one mesh whose
// own colliders' bounds lie nearest it (the first of them on a tie): a lawn's props
// beyond the house's own walls still belong to the house, a far set's to the set.
struct Within {
    const std::vector<std::pair<Vec3, Vec3>>* regions;  // each mesh's own bounds, in root order
    size_t self;
    bool takes(Vec3 lo, Vec3 hi) const {
        size_t best = 0;
        float bestGap = 0;
        for (size_t i = 0; i < regions->size(); ++i) {
            const float g = gapBetween(lo, hi, (*regions)[i].first, (*regions)[i].second);
            if (i == 0 || g < bestGap) best = i, bestGap = g;
        }
        return best == self;
    }
};

int collect(const Object& o, bool moverAbove, const NavMesh& settings, NavGeometry& out, const Within* within) {
    if (!o.activeInHierarchy() || o.destroyed()) return 0;
    const bool mover = moverAbove || movesOnItsOwn(o);
    int count = 0;
    if (!mover && settings.layers.contains(o.layer())) {
        for (int i = 0; i < o.componentCount(); ++i) {
            const auto* c = dynamic_cast<const Collider*>(o.component(i));
            if (!c || c->destroyed() || !c->enabled() || c->isTrigger) continue;
            const size_t vertices = out.vertices.size(), triangles = out.triangles.size();
            addShape(*c, out);
            if (within) {
                Vec3 lo, hi;
                boundsOf(out, vertices, lo, hi);
                if (!within->takes(lo, hi)) {
                    out.vertices.resize(vertices);  // another mesh's ground
                    out.triangles.resize(triangles);
                    continue;
                }
            }
            ++count;
        }
    }
    for (int i = 0; i < o.childCount(); ++i) count += collect(*o.child(i), mover, settings, out, within);
    return count;
}

// Distance from `p` to the box `lo`..`hi`, m; 0 inside.
float outside(Vec3 p, Vec3 lo, Vec3 hi) {
    const Vec3 d{std::max({lo.x - p.x, 0.0f, p.x - hi.x}), std::max({lo.y - p.y, 0.0f, p.y - hi.y}),
                 std::max({lo.z - p.z, 0.0f, p.z - hi.z})};
    return length(d);
}

// Turns `o` about the world's up axis towards `direction`, by at most `maxDegrees`.
void turnTowards(Object& o, Vec3 direction, float maxDegrees) {
    if (!(maxDegrees > 0)) return;
    const float turn = std::clamp(yawBetween(o.forward(), direction), -maxDegrees, maxDegrees);
    if (turn != 0) o.setRotation(Quat::axisAngle({0, 1, 0}, turn) * o.rotation());
}

}  // namespace

static_assert(sizeof(dtPolyRef) == sizeof(unsigned int), "the service keeps polygon refs as unsigned int");

Navigation::Navigation(World& world)
    : world_(world),
      searchFrom_(size_t(kMaxPathPolys)),
      corners_(size_t(kMaxPathCorners) * 3),
      cornerFlags_(size_t(kMaxPathCorners)),
      cornerPolys_(size_t(kMaxPathCorners)) {
    agents_.reserve(16);
    waiting_.reserve(16);
}

Navigation::~Navigation() {
    // Agents still enabled outlive their service only in a world being torn down.
    for (NavAgent* a : agents_) a->nav_ = nullptr;
}

// --- building ------------------------------------------------------------------------------

NavMesh* Navigation::meshSettingsOf(const Scene& scene) {
    for (const auto& root : scene.roots())
        if (!root->destroyed())
            if (auto* m = root->getComponent<NavMesh>(); m && m->enabled()) return m;
    return nullptr;
}

namespace {

// The bounds of `root`'s own colliders that count for its `settings`; its position when
// it has none.
std::pair<Vec3, Vec3> ownBounds(const Object& root, const NavMesh& settings) {
    NavGeometry own;
    collect(root, false, settings, own, nullptr);
    std::pair<Vec3, Vec3> b{root.position(), root.position()};
    if (!own.vertices.empty()) boundsOf(own, 0, b.first, b.second);
    return b;
}

// What the mesh on `root` takes, given every mesh's own bounds (`self` is its own): with
// one mesh, every collider of the scene; with several, its own root's and those of the
// roots without a NavMesh nearest it.
int collectFor(const Scene& scene, const Object& root, const NavMesh& settings,
               const std::vector<std::pair<Vec3, Vec3>>& bounds, size_t self, NavGeometry& out) {
    int count = 0;
    const Within within{&bounds, self};
    for (const auto& other : scene.roots()) {
        if (bounds.size() <= 1 || other.get() == &root) count += collect(*other, false, settings, out, nullptr);
        else if (!other->destroyed() && !other->getComponent<NavMesh>())
            count += collect(*other, false, settings, out, &within);
    }
    return count;
}

}  // namespace

int Navigation::collectGeometry(const Scene& scene, const NavMesh& settings, NavGeometry& out) {
    std::vector<std::pair<Vec3, Vec3>> bounds;
    size_t self = 0;
    for (const auto& root : scene.roots()) {
        if (root->destroyed()) continue;
        const NavMesh* m = root->getComponent<NavMesh>();
        if (!m || !m->enabled()) continue;
        if (m == &settings) self = bounds.size();
        bounds.push_back(ownBounds(*root, *m));
    }
    return collectFor(scene, settings.object(), settings, bounds, self, out);
}

void Navigation::build(size_t region) {
    Region& r = regions_[region];
    r.pending = false;
    r.mesh.reset();
    Object* root = r.root.get();
    const NavMesh* settings = root && !root->destroyed() ? root->getComponent<NavMesh>() : nullptr;
    if (!settings || !scene_) return;
    // Each mesh's bounds as of the load decide which mesh a collider beside them feeds.
    std::vector<std::pair<Vec3, Vec3>> bounds;
    bounds.reserve(regions_.size());
    for (const Region& each : regions_) bounds.emplace_back(each.lo, each.hi);
    NavGeometry geometry;
    const int colliders = collectFor(*scene_, *root, *settings, bounds, region, geometry);
    std::string error;
    std::unique_ptr<NavMeshData> built = NavMeshData::build(geometry, settings->settings(), error);
    const std::string where = "NavMesh on " + settings->object().path() + " in scene \"" + scene_->name() + "\": ";
    if (!built)
        world_.log(where + error + "; agents are off the mesh");
    else if (built->polygonCount() == 0)
        world_.log(where + "no walkable polygon from " + std::to_string(colliders) + " collider(s) (" +
                   settings->settings().describe() + "); agents are off the mesh");
    else
        r.mesh = std::move(built);
}

int Navigation::regionAt(Vec3 p) const {
    int best = -1;
    float bestOutside = 0, bestCentre = 0;
    for (size_t i = 0; i < regions_.size(); ++i) {
        const Region& r = regions_[i];
        const float out = outside(p, r.lo, r.hi), centre = distance(p, (r.lo + r.hi) * 0.5f);
        if (best < 0 || out < bestOutside || (out == bestOutside && centre < bestCentre)) {
            best = int(i);
            bestOutside = out;
            bestCentre = centre;
        }
    }
    return best;
}

const NavMeshData* Navigation::use(int region) {
    if (region < 0) return nullptr;
    if (regions_[size_t(region)].pending) {
        build(size_t(region));
        for (NavAgent* a : agents_)
            if (!a->state_->placed && regionAt(a->object().position()) == region) place(*a);
    }
    return regions_[size_t(region)].mesh.get();
}

const NavMeshData* Navigation::useMesh() { return use(regions_.empty() ? -1 : 0); }

const NavMeshData* Navigation::useMesh(Vec3 feet) { return use(regionAt(feet)); }

const NavMeshData* Navigation::meshAt(Vec3 feet) const {
    const int r = regionAt(feet);
    return r < 0 ? nullptr : regions_[size_t(r)].mesh.get();
}

const NavMeshData* Navigation::meshOf(const NavAgent& agent) const {
    const int r = agent.state_->region;
    return r < 0 ? nullptr : regions_[size_t(r)].mesh.get();
}

void Navigation::sceneLoaded(World&, Scene& scene) {
    regions_.clear();
    scene_ = &scene;
    for (const auto& root : scene.roots()) {
        if (root->destroyed()) continue;
        const NavMesh* m = root->getComponent<NavMesh>();
        if (!m || !m->enabled()) continue;
        Region& r = regions_.emplace_back();
        r.root = root->ref();
        std::tie(r.lo, r.hi) = ownBounds(*root, *m);
        r.pending = true;
    }
    // An onDemand mesh waits for a walk or an agent standing on it; the rest build now.
    for (size_t i = 0; i < regions_.size(); ++i)
        if (!regions_[i].root.get()->getComponent<NavMesh>()->onDemand) build(i);
    for (NavAgent* a : agents_) place(*a);
}

void Navigation::sceneUnloading(World&, Scene&) {
    for (NavAgent* a : agents_) {
        unplace(*a);
        a->state_->resume = false;  // a destination of the scene that goes
    }
    waiting_.clear();
    searching_ = nullptr;
    regions_.clear();
    scene_ = nullptr;
}

// --- agents --------------------------------------------------------------------------------

void Navigation::addAgent(NavAgent& agent) {
    auto at = std::lower_bound(agents_.begin(), agents_.end(), &agent, [](const NavAgent* a, const NavAgent* b) {
        return a->creationOrder() < b->creationOrder();
    });
    agents_.insert(at, &agent);
    place(agent);  // builds the mesh it stands on, if that waits
}

void Navigation::removeAgent(NavAgent& agent) {
    unplace(agent);
    agent.state_->resume = false;  // switched off: the destination is dropped
    std::erase(agents_, &agent);
}

void Navigation::dequeue(NavAgent& agent) {
    NavAgentState& s = *agent.state_;
    if (s.queued) {
        std::erase(waiting_, &agent);
        s.queued = false;
    }
    if (searching_ == &agent) searching_ = nullptr;
}

void Navigation::unplace(NavAgent& agent) {
    NavAgentState& s = *agent.state_;
    s.placed = false;
    s.plan = NavAgentState::Plan::None;
    s.hasPath = false;
    s.plannedRef = 0;
    s.speed = 0;
    s.remaining = 0;
    dequeue(agent);
}

void Navigation::place(NavAgent& agent) {
    unplace(agent);
    NavAgentState& s = *agent.state_;
    s.placedAt = agent.object().position();  // tried here: tried again once it moves
    s.region = regionAt(s.placedAt);
    const NavMeshData* mesh = use(s.region);
    if (!mesh || s.placed) return;  // placed meanwhile, by the build of its mesh
    Vec3 on;
    const dtPolyRef ref = mesh->impl().nearestPoly(agent.object().position(), kNavSnapDistance, on);
    if (!ref) return;
    float p[3];
    toDt(on, p);
    s.corridor.reset(ref, p);
    agent.object().setPosition(on);
    s.placedAt = on;
    s.placed = true;
    s.warned = false;
}

bool Navigation::setDestination(NavAgent& agent, Vec3 target) {
    NavAgentState& s = *agent.state_;
    Vec3 on;
    const NavMeshData* mesh = agent.state_->placed ? meshOf(agent) : nullptr;
    const dtPolyRef ref = mesh ? mesh->impl().nearestPoly(target, kNavSnapDistance, on) : 0;
    if (!ref) {
        // Said once until a destination is taken again: a chase re-sends it every frame.
        if (!s.farWarned) {
            char buf[160];
            std::snprintf(buf, sizeof buf, ": destination (%g, %g, %g) is more than %g m from the navigation mesh",
                          double(target.x), double(target.y), double(target.z), double(kNavSnapDistance));
            world_.log("NavAgent on " + agent.object().path() + buf + "; the old path stays");
        }
        s.farWarned = true;
        return false;
    }
    s.farWarned = false;
    s.destination = on;
    s.destinationRef = ref;
    request(agent);
    return true;
}

void Navigation::request(NavAgent& agent) {
    NavAgentState& s = *agent.state_;
    // The speed carries over: a chase that sends it on every frame keeps it walking.
    s.plan = NavAgentState::Plan::Waiting;
    ++s.request;
    if (!s.queued) {
        waiting_.push_back(&agent);
        s.queued = true;
    }
}

// --- the motion step -------------------------------------------------------------------------

void Navigation::motion(World&, float dt) {
    if (!(dt > 0) || regions_.empty()) return;
    // 1. agents whose object game code moved, or that came back near the mesh: placed
    // again, their destination replanned
    rePlace();
    // 2. destinations close to where the corridor ends: moved there at once
    for (size_t i = 0; i < waiting_.size();) {
        NavAgent& a = *waiting_[i];
        if (retarget(a)) dequeue(a);
        else ++i;
    }
    // 3. path searches, oldest request first, within the budget
    runSearches();
    // 4. steering
    for (size_t i = 0; i < agents_.size(); ++i)
        if (agents_[i]->state_->placed) steer(*agents_[i], dt);
}

void Navigation::rePlace() {
    for (size_t i = 0; i < agents_.size(); ++i) {
        NavAgent& a = *agents_[i];
        NavAgentState& s = *a.state_;
        if (distance(a.object().position(), s.placedAt) <= kMovedAway) continue;
        // Off the mesh it tries again wherever it is moved, whatever put it there.
        const bool had = s.plan != NavAgentState::Plan::None || s.resume;
        const Vec3 dest = s.destination;
        const dtPolyRef destRef = s.destinationRef;
        place(a);
        s.resume = had && !s.placed;
        if (had && s.placed) {
            s.destination = dest;
            s.destinationRef = destRef;
            request(a);
        }
    }
}

bool Navigation::retarget(NavAgent& agent) {
    NavAgentState& s = *agent.state_;
    if (!s.hasPath || !s.plannedRef || s.corridor.getLastPoly() != s.plannedRef) return false;
    if (searching_ == &agent && searchRequest_ == s.request) return false;  // its search is for this one
    NavMeshImpl& m = meshOf(agent)->impl();
    float to[3];
    toDt(s.destination, to);
    // Slides the end over at most a few polygons; round a wall it stops short.
    if (!s.corridor.moveTargetPosition(to, m.query.get(), &m.filter)) return false;
    const float* end = s.corridor.getTarget();
    if (s.corridor.getLastPoly() != s.destinationRef || std::abs(end[0] - to[0]) > kArrived ||
        std::abs(end[2] - to[2]) > kArrived)
        return false;
    s.plannedRef = s.destinationRef;
    s.plan = NavAgentState::Plan::Ready;  // measured when it steers, later in this step
    return true;
}

void Navigation::runSearches() {
    int budget = budget_;
    while (!waiting_.empty() && budget > 0) {
        NavAgent& a = *waiting_.front();
        NavAgentState& s = *a.state_;
        NavMeshImpl& m = meshOf(a)->impl();  // queued only while placed, so on a mesh
        if (searching_ != &a) {
            float end[3];
            toDt(s.destination, end);
            searching_ = &a;
            searchRequest_ = s.request;
            searchTarget_ = s.destination;
            searchTargetRef_ = s.destinationRef;
            // Where it stands, with the corridor it keeps walking while the search runs.
            const dtPolyRef* path = s.corridor.getPath();
            searchFromCount_ = s.hasPath ? s.corridor.getPathCount() : 1;
            std::copy(path, path + searchFromCount_, searchFrom_.begin());
            if (dtStatusFailed(m.search->initSlicedFindPath(s.corridor.getFirstPoly(), s.destinationRef,
                                                            s.corridor.getPos(), end, &m.filter))) {
                finishSearch(a, false, 0);
                continue;
            }
        }
        int done = 0;
        dtStatus st = m.search->updateSlicedFindPath(budget, &done);
        budget -= std::max(done, 1);
        if (dtStatusInProgress(st)) break;  // the rest in the next step
        int count = 0;
        if (dtStatusSucceed(st)) st = m.search->finalizeSlicedFindPath(m.pathPolys.data(), &count, kMaxPathPolys);
        finishSearch(a, dtStatusSucceed(st) && count > 0, count);
    }
}

void Navigation::finishSearch(NavAgent& agent, bool found, int count) {
    NavMeshImpl& m = meshOf(agent)->impl();
    NavAgentState& s = *agent.state_;
    waiting_.erase(waiting_.begin());
    s.queued = false;
    searching_ = nullptr;
    if (found) count = joinWalked(agent, count);
    if (found && count > 0) {
        float target[3];
        toDt(searchTarget_, target);
        const dtPolyRef last = m.pathPolys[size_t(count - 1)];
        // Out of reach: the path ends at the nearest point it can get to.
        if (last != searchTargetRef_) m.query->closestPointOnPoly(last, target, target, nullptr);
        s.corridor.setCorridor(target, m.pathPolys.data(), count);
        s.plannedRef = searchTargetRef_;
    } else if (!found) {
        // No path at all: it stays where it stands.
        const dtPolyRef here = s.corridor.getFirstPoly();
        s.corridor.setCorridor(s.corridor.getPos(), &here, 1);
        s.plannedRef = 0;
    }
    s.hasPath = true;
    // Sent elsewhere while it searched (or its path could not be joined to where it
    // walked): it walks this one meanwhile and asks again, at the back.
    if (s.request != searchRequest_ || (found && count == 0)) {
        if (!retarget(agent)) request(agent);
        return;
    }
    s.plan = NavAgentState::Plan::Ready;  // measured when it steers, later in this step
}

int Navigation::joinWalked(NavAgent& agent, int count) {
    NavMeshImpl& m = meshOf(agent)->impl();
    const dtPolyRef here = agent.state_->corridor.getFirstPoly();
    // The polygons it walked through since the search began, in order, or only the
    // one it stands on when it left that corridor.
    const dtPolyRef* walked = &here;
    int walkedCount = 1;
    for (int i = 0; i < searchFromCount_; ++i)
        if (searchFrom_[size_t(i)] == here) {
            walked = searchFrom_.data();
            walkedCount = i + 1;
            break;
        }
    count = dtMergeCorridorStartMoved(m.pathPolys.data(), count, kMaxPathPolys, walked, walkedCount);
    return count > 0 && m.pathPolys[0] == here ? count : 0;
}

float Navigation::measure(NavAgent& agent) {
    NavMeshImpl& m = meshOf(agent)->impl();
    dtPathCorridor& c = agent.state_->corridor;
    cornerCount_ = c.findCorners(corners_.data(), cornerFlags_.data(), cornerPolys_.data(), kMaxPathCorners,
                                 m.query.get(), &m.filter);
    // Detour drops a corner within 1 cm of the agent, the end too: the last centimetre
    // is walked all the same, so an agent stops on its destination, not near it.
    if (cornerCount_ == 0 && c.getPathCount() > 0 && !(c.getPos()[0] == c.getTarget()[0] &&
                                                        c.getPos()[1] == c.getTarget()[1] &&
                                                        c.getPos()[2] == c.getTarget()[2])) {
        std::copy(c.getTarget(), c.getTarget() + 3, corners_.begin());
        cornerFlags_[0] = DT_STRAIGHTPATH_END;
        cornerCount_ = 1;
    }
    Vec3 from = fromDt(c.getPos());
    float d = 0;
    for (int i = 0; i < cornerCount_; ++i) {
        const Vec3 corner = fromDt(&corners_[size_t(i) * 3]);
        d += distance(from, corner);
        from = corner;
    }
    // More corners than fit: the rest of the way counts as a straight line.
    if (cornerCount_ == kMaxPathCorners && !(cornerFlags_[size_t(cornerCount_ - 1)] & DT_STRAIGHTPATH_END))
        d += distance(from, fromDt(c.getTarget()));
    return d;
}

void Navigation::steer(NavAgent& agent, float dt) {
    NavAgentState& s = *agent.state_;
    if (!s.hasPath) {
        s.speed = 0;  // holds still until its first path exists
        return;
    }
    const float remaining = measure(agent);
    s.remaining = remaining;
    if (agent.isStopped) {
        s.speed = 0;  // at once, with no easing; rotation is game code's
        return;
    }
    const float stopAt = std::max(agent.stoppingDistance, 0.0f);
    const float left = remaining - stopAt;
    if (left <= kArrived || cornerCount_ == 0) {
        s.speed = 0;
        s.remaining = std::min(remaining, stopAt);  // arrived: what is left is by design
        return;
    }

    // Speed: up by the acceleration, capped at the top speed; with auto-braking also at
    // the speed from which the acceleration stops it exactly where it should.
    const float acceleration = std::max(agent.acceleration, 0.0f);
    float desired = std::max(agent.speed, 0.0f);
    if (agent.autoBraking) desired = std::min(desired, std::sqrt(2 * acceleration * left));
    s.speed = std::min(s.speed + acceleration * dt, desired);
    float step = s.speed * dt;
    const bool arrives = step >= left;
    if (arrives) step = left;
    if (step <= 0) return;

    // Along the corners, so a step past one turns with the path.
    // Each leg is a move of its own: a straight move that cut the corner would graze
    // the wall the corner keeps it from, and slide back.
    const Vec3 start = fromDt(s.corridor.getPos());
    NavMeshImpl& m = meshOf(agent)->impl();
    auto moveTo = [&](Vec3 p) {
        float next[3];
        toDt(p, next);
        s.corridor.movePosition(next, m.query.get(), &m.filter);
    };
    Vec3 from = start;
    float rest = step;
    for (int i = 0; i < cornerCount_; ++i) {
        const Vec3 corner = fromDt(&corners_[size_t(i) * 3]);
        const float len = distance(from, corner);
        if (len >= rest) {
            moveTo(len > 0 ? from + (corner - from) * (rest / len) : corner);
            break;
        }
        rest -= len;
        moveTo(corner);
        from = corner;
    }
    const Vec3 now = fromDt(s.corridor.getPos());
    Object& o = agent.object();
    o.setPosition(now);
    s.placedAt = now;
    s.remaining = std::max(remaining - step, 0.0f);
    if (arrives) s.speed = 0;
    turnTowards(o, now - start, agent.angularSpeed * dt);
}

}  // namespace ph
