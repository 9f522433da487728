#pragma once
// Plays one named clip at a time on its object. Play(name) switches at once, without
// blending, and shows the clip's first key; Play of the clip already playing changes
// nothing (it is not rewound); an unknown name logs one line. A clip that does not
// loop holds its last key when it ends, and `playing` turns false.
//
// A clip may carry a path: world waypoints the object walks through, at a speed, from
// where it stands when the clip begins, turning to face the way it goes. Playing
// another clip stops it where it is. That is how the cut-scene teachers walk through
// the trigger volumes that drive them (a kinematic RigidBody on them reports the
// contacts), then "Sit" or "Cry".
//
// It advances in the animation service's motion step (anim.h) while enabled on an
// active object; disabled, it holds where it is and goes on when enabled again.
// Scripts read `clip` (the current clip's name) and `playing`; it reads as its clip.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/anim/anim_assets.h"
#include "platform/anim/pose.h"
#include "platform/core/component.h"
#include "platform/core/pose_source.h"

namespace ph {

class Anim;
class ClassCheck;

struct ClipPath {
    std::vector<Vec3> points;  // m, world: walked in order; empty: the clip moves nothing through the world
    float speed = 1;           // m/s, > 0
    bool loop = false;         // after the last point, on to the first again, until another clip plays
    bool turn = true;          // faces the way it walks, about the world's up axis
};

// A clip the player knows, by the name Play takes.
struct PlayerClip {
    std::string name;       // "Walking"; one per player
    AnimationClipRef clip;  // required
    ClipPath path;
};

class ClipPlayer : public Component, public PoseSource {
public:
    // --- scene-set ---------------------------------------------------------
    std::vector<PlayerClip> clips;

    // --- lifecycle ---------------------------------------------------------
    void onEnable() override;
    void onDisable() override;
    ~ClipPlayer() override;

    // --- operations (scripts, buttons, delayed calls) -----------------------
    void Play(const std::string& name);

    // --- reading -----------------------------------------------------------
    // The clip playing, or last played; "" before the first Play.
    const std::string& currentClip() const { return currentName_; }
    // A Figure on the object takes its pose from the clip's name.
    const std::string& poseName() const override { return currentName_; }
    // The clip has not reached its end (one that loops never does), or its path still walks.
    bool playing() const { return current_ >= 0 && (!ended_ || walking_); }
    double time() const { return time_; }  // s since the current clip began, up to its length
    bool walking() const { return walking_; }

    JsonValue scriptValue() const override;  // the current clip's name
    bool readProperty(std::string_view name, JsonValue& out) const override;

    void checkContent(ClassCheck& check) const;

    // --- the animation service's step ---------------------------------------
    void advance(float dt, uint64_t frame);

private:
    int find(const std::string& name) const;
    void start(int index);
    void walk(const ClipPath& path, float dt);

    Anim* anim_ = nullptr;  // while registered
    PoseSlots slots_;
    std::vector<BoundClip> bound_;  // by clip index, bound on first play
    std::vector<uint8_t> isBound_;
    int current_ = -1;
    std::string currentName_;
    double time_ = 0;
    bool first_ = true;  // the next advance is the clip's first
    bool ended_ = false;
    bool walking_ = false;
    size_t nextPoint_ = 0;
    uint64_t begunFrame_ = 0;
    uint32_t generation_ = 0;  // counts starts: an event that starts another clip ends the step
};

}  // namespace ph
