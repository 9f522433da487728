/*
 * Puts an object under the care of the Navigation service and answers questions about its walk.
 * Enabling looks the service up and registers the agent, and disabling takes it off again. A
 * destination is screened here and then handed to the service. The getters read the NavAgentState,
 * which Navigation can reach as a friend, and fall back to the object's own position or to 0 when
 * there is no destination.
 */
#include "platform/nav/nav_agent.h"

#include <cmath>
#include <cstdio>

#include "platform/content/class_check.h"
#include "platform/core/world.h"
#include "platform/nav/nav_detail.h"
#include "platform/nav/navigation.h"
#include "platform/physics/physics.h"

namespace ph {

PH_COMPONENT(NavAgent, PH_FIELD(speed), PH_FIELD(acceleration), PH_FIELD(angularSpeed), PH_FIELD(stoppingDistance),
             PH_FIELD(autoBraking), PH_FIELD(isStopped), PH_PROPERTY(destination), PH_PROPERTY(pathEnd), PH_PROPERTY(remainingDistance),
             PH_PROPERTY(pathPending), PH_PROPERTY(isOnNavMesh), PH_CHECK(checkContent));

void NavAgent::checkContent(ClassCheck& check) const {
    // Written as a negated >= so that NaN, which fails every comparison, is reported too.
    if (!(speed >= 0)) check.fail("speed", "must be 0 m/s or more, got " + formatNumber(speed, JsonValue::Precision::Float));
    if (!(acceleration >= 0))
        check.fail("acceleration",
                   "must be 0 m/s² or more, got " + formatNumber(acceleration, JsonValue::Precision::Float));
}

NavAgent::NavAgent() : state_(std::make_unique<NavAgentState>()) {}
// The header only declares NavAgentState; deleting it through the unique_ptr needs the full type,
// so the destructor has to stay in this file.
NavAgent::~NavAgent() = default;

// An agent's colliders pair with triggers and are no statics (Navigation sets the
// test physics asks): physics sorts the object's colliders again when one comes or goes.
void NavAgent::wake() {
    if (Physics* p = world().service<Physics>()) p->ownerChanged(object());
}

void NavAgent::onDestroy() {
    if (Physics* p = world().service<Physics>()) p->ownerChanged(object());
}

void NavAgent::onEnable() {
    nav_ = world().service<Navigation>();
    if (nav_) nav_->addAgent(*this);
}

void NavAgent::onDisable() {
    if (nav_) nav_->removeAgent(*this);
    // With the pointer cleared, setDestination on a disabled agent ends in the "not on a
    // navigation mesh" branch.
    nav_ = nullptr;
}

bool NavAgent::setDestination(Vec3 target) {
    // Tested before anything else, so no NaN or infinity reaches the mesh search. Unlike the
    // refusal below, this one is logged on every call.
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) {
        char buf[128];
        std::snprintf(buf, sizeof buf, ": destination (%g, %g, %g) is not a finite point", double(target.x),
                      double(target.y), double(target.z));
        log("NavAgent on " + object().path() + buf + "; the old path stays");
        return false;
    }
    if (!nav_ || !state_->placed) {
        // Said once, not every frame of a chase that keeps asking.
        if (!state_->warned)
            log("NavAgent on " + object().path() + ": not on a navigation mesh; destinations are ignored");
        state_->warned = true;
        return false;
    }
    return nav_->setDestination(*this, target);
}

bool NavAgent::hasDestination() const { return state_->plan != NavAgentState::Plan::None; }

Vec3 NavAgent::destination() const { return hasDestination() ? state_->destination : object().position(); }

Vec3 NavAgent::pathEnd() const {
    // Read from the corridor, since a partial path ends short of state_->destination. While a new
    // path is pending over an old one, this is still the old path's end.
    return hasDestination() && state_->hasPath ? fromDt(state_->corridor.getTarget()) : object().position();
}

bool NavAgent::isOnNavMesh() const { return state_->placed; }

bool NavAgent::pathPending() const { return state_->plan == NavAgentState::Plan::Waiting; }

float NavAgent::remainingDistance() const {
    const NavAgentState& s = *state_;
    // Comes before the plan, so an agent off the mesh reports 0 even with a destination. On the
    // mesh at (0, 0, 0) and waiting for a path to (3, 0, 4), it reports 5.
    if (!s.placed) return 0;
    switch (s.plan) {
        case NavAgentState::Plan::None: return 0;
        case NavAgentState::Plan::Waiting: return distance(object().position(), s.destination);
        case NavAgentState::Plan::Ready: return s.remaining;
    }
    return 0;
}

bool NavAgent::readProperty(std::string_view name, JsonValue& out) const {
    // Without a destination scripts get null, where the C++ getters give the object's position, so
    // a script can tell "nowhere to go" from "already there".
    auto point = [&](Vec3 p) {
        out = hasDestination() ? JsonValue::array({JsonValue::number(p.x, JsonValue::Precision::Float),
                                                   JsonValue::number(p.y, JsonValue::Precision::Float),
                                                   JsonValue::number(p.z, JsonValue::Precision::Float)})
                               : JsonValue::null();
    };
    if (name == "destination") {
        point(destination());
    } else if (name == "pathEnd") {
        point(pathEnd());
    } else if (name == "remainingDistance") {
        out = JsonValue::number(remainingDistance(), JsonValue::Precision::Float);
    } else if (name == "pathPending") {
        out = JsonValue::boolean(pathPending());
    } else if (name == "isOnNavMesh") {
        out = JsonValue::boolean(isOnNavMesh());
    } else {
        // An unknown name leaves out untouched.
        return false;
    }
    return true;
}

}  // namespace ph
