#pragma once
// A stylised teacher drawn in place of a character model: a body, a head with hair
// and glasses, arms and legs, each one of the renderer's shapes (figure_pose.h), posed
// from the name its object's pose source shows now — a clip player's clip ("Walking",
// "Sit", "Cry", ...) or an animation controller's state ("Walk", "Idle", "Death").
//
// The pose follows the name in the frame it changes, from whichever point of the frame
// changed it, and runs on from its start by the game delta in the motion step (the
// effects service, effects.h), so it stands still at time scale 0 and while the
// figure is not enabled on an active object. Playing the clip that already plays
// changes no name and so does not restart the pose. With no source, or a name the
// figure does not know, it stands.
//
// Headless it exists and poses alike; only the window draws it. Scripts read `pose`
// (the name it shows); it reads as that name.
#include <array>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/figure_pose.h"
#include "platform/core/math.h"

namespace ph {

class ClassCheck;
class PoseSource;

// One part's look, over its own.
struct FigurePartStyle {
    std::string part;          // required: a part's name, "Hair", "LeftShoe" (figure_pose.cpp)
    Colour colour{0, 0, 0, 0}; // alpha 0, the default: the part keeps its own colour
    bool visible = true;
};

class Figure : public Component {
public:
    // --- scene-set ---------------------------------------------------------
    std::vector<FigurePartStyle> parts;  // the parts not named keep their own look

    // --- lifecycle ---------------------------------------------------------
    void wake() override;             // joins the effects service
    void onFieldsWritten() override;  // takes the styles again

    // --- reading -----------------------------------------------------------
    // The name shown now: its source's, "" with none.
    const std::string& poseName() const;
    // s the pose has run; 0 in the frame its name changed.
    double poseTime() const;
    FigureJoints joints() const { return figurePose(poseName(), poseTime()); }
    // Every part where it is now, in world space (the object's transform, scale included).
    struct WorldPart {
        Vec3 position;  // m
        Quat rotation;
        Vec3 scale;     // the object's lossy scale: multiplies the part's size
    };
    void worldParts(std::array<WorldPart, kFigurePartCount>& out) const;
    Colour partColour(int part) const { return colours_[size_t(part)]; }
    bool partVisible(int part) const { return visible_[size_t(part)]; }

    JsonValue scriptValue() const override;  // the pose's name
    bool readProperty(std::string_view name, JsonValue& out) const override;  // "pose"

    void checkContent(ClassCheck& check) const;

    // --- the effects service's steps -------------------------------------------
    // Motion: a name changed since the last step starts its pose; the same runs on by dt.
    void advance(float dt);
    // Render point: takes a name changed after the motion step, so that pose runs on
    // from there in the next frame. True when it changed.
    bool takeName();

private:
    const PoseSource* source() const;
    void applyStyles();

    mutable Ref<Component> sourceRef_;  // found on first use; looked for again once gone
    mutable const PoseSource* source_ = nullptr;
    std::string shown_;  // the name time_ counts for
    double time_ = 0;    // s
    std::array<Colour, kFigurePartCount> colours_{};
    std::array<bool, kFigurePartCount> visible_{};
};

}  // namespace ph
