#pragma once
// The animation state machine of a character, prop or door, as its controller file
// describes it (docs/scene-format.md): bool, float and trigger parameters by name,
// one layer of states with clips, transitions between them, and float curves that
// give values back to the game ("speed" in m/s, "angle" in degrees per frame).
//
// Rules (the engine's contract):
//   - A trigger stays set until a transition whose conditions use it is taken.
//   - isInTransition(0) is true while layer 0 blends from one state into another.
//   - Disabling it (or switching its object off) clears its state; enabling it again
//     starts the default state from its beginning and keeps the parameters' values.
//     Enabling one already enabled changes nothing.
//   - Setting or reading a parameter the controller does not declare (or of another
//     type) logs one line naming the object and the parameter, and changes nothing.
//
// Each motion step (anim.h): the state's time advances and its clip's events reached
// are called; a blend that has run its duration ends; then, when not blending, the
// transitions are tried, those of "anyState" first, then the state's own in order,
// and the first whose conditions hold (and whose exit time is reached) is taken; then
// the pose is written and the curves write their parameters. During a blend of
// weight w (0 to 1 over the transition's duration) both states play; a property both
// animate goes from the state being left to the one entered; one only the state
// entered animates goes from where the blend found it; one only the state left
// animates stays where it was. Curve parameters blend the same way.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/anim_assets.h"
#include "platform/anim/pose.h"
#include "platform/core/component.h"
#include "platform/core/pose_source.h"

namespace ph {

class Anim;
class ClassCheck;

class AnimationController : public Component, public PoseSource {
public:
    // --- scene-set ---------------------------------------------------------
    AnimationControllerRef controller;  // required: a .controller.json

    // --- lifecycle ---------------------------------------------------------
    void onEnable() override;   // the default state, from its beginning
    void onDisable() override;  // clears the state; parameters keep their values
    ~AnimationController() override;

    // --- parameters (also operations: scripts and buttons may set them) -------
    void setBool(const std::string& name, bool value);
    void setFloat(const std::string& name, float value);
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool getBool(std::string_view name) const;    // false for an unknown name
    float getFloat(std::string_view name) const;  // 0 for an unknown name
    bool hasParameter(std::string_view name) const;

    // --- state ---------------------------------------------------------------
    // Whether `layer` (only 0 exists) blends between two states now.
    bool isInTransition(int layer) const;
    // The state playing, and during a blend the state it blends into; "" while disabled.
    const std::string& stateName() const;
    // A Figure on the object takes its pose from the state's name.
    const std::string& poseName() const override { return stateName(); }
    // s since that state began.
    double stateTime() const;

    JsonValue scriptValue() const override;  // the state's name
    bool readProperty(std::string_view name, JsonValue& out) const override;  // "state", "inTransition"

    void checkContent(ClassCheck& check) const;

    // --- the animation service's step ---------------------------------------
    void advance(float dt, uint64_t frame);

private:
    struct Playhead {
        int state = -1;
        double time = 0;    // s since the state began
        bool first = true;  // its next advance is its first
    };

    bool bind() const;  // reads the controller's data once; false when there is none
    int parameter(std::string_view name, ParamType type, const char* what) const;
    void enter(int state);            // at once, no blend
    void begin(const Transition& t);
    bool holds(const Transition& t) const;
    void tryTransitions();
    bool advanceHead(Playhead& h, float dt, uint32_t generation);
    double clipTime(const Playhead& h) const;
    void writePose();
    void writeCurves();
    void traceState() const;

    Anim* anim_ = nullptr;  // while registered
    // Bound on first use, which may come from a const reader.
    mutable bool bound_ = false;
    mutable std::shared_ptr<const ControllerData> data_;
    mutable std::vector<float> params_;  // by declaration: bools and triggers 0 or 1
    mutable PoseSlots slots_;
    mutable std::vector<BoundClip> clips_;                   // by state
    mutable std::vector<std::vector<uint32_t>> curveCursors_;  // by state, by curve
    // Blend scratch, sized once: the pose and parameters where the blend began, and the
    // two states' curve values of a step.
    mutable std::vector<Vec3> fromVec3_;
    mutable std::vector<Quat> fromRotation_;
    mutable std::vector<float> fromParams_, curveA_, curveB_;
    mutable std::vector<uint8_t> curveHas_;

    Playhead cur_, next_;
    bool blending_ = false;
    double blendTime_ = 0;     // s
    float blendDuration_ = 0;  // s, > 0 while blending
    uint64_t begunFrame_ = 0;
    uint32_t generation_ = 0;  // counts starts and clears: an event that changes the state ends the step
};

}  // namespace ph
