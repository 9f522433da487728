#pragma once
// Tweens of an object's local position: from where it stands to a point over a
// duration of game time, advanced in the platform motion step (the last of that step's
// movers), so they stand still at time scale 0. A new tween of the same object
// replaces the running one and starts from where that one had got to.
//
// The tween needs no library, so it lives here rather than in a service folder: game
// code and the engine's own tests get it without linking Detour or an animation
// system. It is still a service (PH_SERVICE beside the class), made by
// installServices; tweenLocalPosition() adds it to a world that has none.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/service.h"

namespace ph {

enum class Ease : uint8_t {
    Linear,
    OutQuad,  // fast start, gentle stop: the default
};
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for linear progress `t` in 0..1; 0 and 1 map to themselves.
float eased(Ease ease, float t);

class Tweens : public System {
public:
    // Moves o's local position to `to` over `seconds` (>= 0) of game time. It first
    // moves in the frame after this call (like every wait, it never ends in the frame
    // it began), so at 60 fps a 0.3 s tween lands on `to` in the 18th frame after.
    void moveLocal(Object& o, Vec3 to, float seconds, Ease ease = kDefaultEase);
    bool isMoving(const Object& o) const;
    size_t count() const { return tweens_.size(); }

    void motion(World& world, float dt) override;

private:
    struct Tween {
        ObjectRef object;
        Vec3 from, to;
        double duration;  // s
        double elapsed;   // s of game time it has moved for
        uint64_t frame;   // the frame it began in: it does not move in that one
        Ease ease;
    };
    std::vector<Tween> tweens_;
};

// The tween of `o` through its world's Tweens service.
void tweenLocalPosition(Object& o, Vec3 to, float seconds, Ease ease = kDefaultEase);

}  // namespace ph
