#pragma once
// An object that walks the navigation mesh: give it a destination and it follows a
// path there in the platform motion step, by the game delta (so it stands still at
// time scale 0). It follows the mesh only: colliders neither block it nor are pushed.
#include <memory>

#include "platform/core/component.h"

namespace ph {

class ClassCheck;
class Navigation;
struct NavAgentState;

class NavAgent : public Component {
public:
    NavAgent();
    ~NavAgent() override;

    // --- scene-set ---------------------------------------------------------
    float speed = 3.5f;             // m/s, >= 0: the top speed along the path
    float acceleration = 8;         // m/s², >= 0: how fast it gets up to speed (and brakes)
    float angularSpeed = 120;       // degrees/s: how fast it turns to face where it walks
    float stoppingDistance = 0;     // m, >= 0: it stops this far short of the destination
    bool autoBraking = true;        // slow down so as to stop at the destination
    // Halts the agent in the motion step it is seen in, without easing; the path and
    // the destination stay. A stopped agent leaves its rotation to game code.
    bool isStopped = false;

    // --- lifecycle ---------------------------------------------------------
    void wake() override;           // physics counts its object's colliders as a mover's
    void onDestroy() override;      // and no longer
    void onEnable() override;       // placed on the mesh (once there is one)
    void onDisable() override;      // off the mesh; the destination is dropped

    // --- game code ---------------------------------------------------------
    // Plans a path to `target`. A point off the mesh goes to the nearest point on it
    // within 2 m; farther, or not a finite point, or an agent off the mesh: one log
    // line, false, and the old path stays. Too far and off the mesh are said once
    // (until a destination is taken again, or it is back on the mesh), however often
    // a chase sends them.
    bool setDestination(Vec3 target);
    bool hasDestination() const;
    // The point it was sent to, put on the mesh; its own position without a destination.
    Vec3 destination() const;
    // Where the path it walks ends: the destination, or, when that cannot be reached
    // (another area, a table top), the nearest point it can get to. Its own position
    // while its first path is pending or without a destination.
    Vec3 pathEnd() const;
    // Put on the mesh when enabled and whenever it is within 2 m of it again after it
    // was moved off it; off it, it does not move.
    bool isOnNavMesh() const;
    // True from setDestination until the whole path exists. Paths are planned in the
    // motion step; meanwhile the agent walks the path it had, or holds still when it
    // had none.
    bool pathPending() const;
    // m: along the path once it exists, the straight line while it is pending, 0 with
    // no destination (or off the mesh).
    float remainingDistance() const;

    // Scripts read "destination", "pathEnd", "remainingDistance", "pathPending", "isOnNavMesh".
    bool readProperty(std::string_view name, JsonValue& out) const override;
    // Content check: speed and acceleration not negative.
    void checkContent(ClassCheck& check) const;

private:
    friend class Navigation;
    std::unique_ptr<NavAgentState> state_;
    Navigation* nav_ = nullptr;  // while enabled, when the world has the service
};

}  // namespace ph
