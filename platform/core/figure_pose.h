#pragma once
// The teacher figure's body and its poses, as pure functions: which parts it is made
// of, how its joints turn for each clip or state name, and where each part then sits
// in the figure's own space. The Figure component (figure.h) feeds them its object's
// current name and the time that pose has run; tests call them directly.
//
// The figure stands on its object's origin, feet at y = 0, facing +z (the object's
// forward), 1.7 m tall; its object's scale scales it. Joints turn by Euler degrees
// (Quat::euler: z, then x, then y): +x bends the spine and nods the head forward and
// swings a hanging limb back, so a leg or arm raised forward is a negative x, and a
// knee bends by a positive x, an elbow by a negative one.
//
// A pose is one key, or two keys the figure goes back and forth between over a
// period (a walk's two strides). A name that is none of the known poses stands.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/core/math.h"

namespace ph {

// --- the body ------------------------------------------------------------

// The joints a part hangs from; each turns in its parent's frame.
enum class FigureJoint : uint8_t {
    Root,      // the object's origin; never turns
    Pelvis,    // 0.95 m above the feet
    Spine,     // the waist, above the pelvis
    Neck,      // the top of the spine
    LeftShoulder, LeftElbow, RightShoulder, RightElbow,
    LeftHip, LeftKnee, RightHip, RightKnee,
};
inline constexpr int kFigureJointCount = 12;

// The renderer's shapes a part is drawn as.
enum class FigureShape : uint8_t {
    Box,      // size: the sides
    Sphere,   // size.x: the diameter
    Capsule,  // size.x: the diameter; size.y: end to end, >= the diameter; along the joint's y
};

struct FigurePartInfo {
    const char* name;   // as scene files write it: "Head", "LeftForearm"
    FigureJoint joint;  // it moves with this joint
    FigureShape shape;
    Vec3 size;          // m
    Vec3 offset;        // m: its centre from the joint, in the joint's frame
    Colour colour;      // its own colour, before the figure's styles
};

inline constexpr int kFigurePartCount = 16;
// Every part, in drawing order; the index is the part's number.
std::span<const FigurePartInfo, kFigurePartCount> figureParts();
// The number of the part `name` (exact, case-sensitive), or -1.
int figurePartIndex(std::string_view name);

// --- poses -----------------------------------------------------------------

// How far each joint is turned: Euler degrees, in the parent's frame. All zero is the
// figure standing straight with its arms down.
struct FigureJoints {
    Vec3 pelvisOffset{};      // m: the pelvis moved from where it stands (sitting lowers it)
    Vec3 pelvis{};            // the whole body, legs too, turns with it
    Vec3 spine{}, neck{};
    Vec3 leftShoulder{}, rightShoulder{};
    float leftElbow = 0, rightElbow = 0;  // about x
    Vec3 leftHip{}, rightHip{};
    float leftKnee = 0, rightKnee = 0;    // about x

    friend bool operator==(const FigureJoints&, const FigureJoints&) = default;
};

// The names the figure knows, each a pose of its own ("Walk" and "Walking" share one).
std::span<const std::string_view> figurePoseNames();
bool isFigurePose(std::string_view name);

// The joints of pose `name` after `seconds` (>= 0) of it. An unknown name stands.
FigureJoints figurePose(std::string_view name, double seconds);

// --- placing the parts --------------------------------------------------------

struct PartPlacement {
    Vec3 position;  // m: the part's centre, in the figure's space
    Quat rotation;  // of the part's own axes (a capsule runs along its y)
};
using FigurePlacements = std::array<PartPlacement, kFigurePartCount>;

// Where every part is for these joints: the chain from the root out, part by part.
void placeFigureParts(const FigureJoints& joints, FigurePlacements& out);

}  // namespace ph
