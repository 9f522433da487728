/*
 * Turns a pose name and a time into joint angles, and joint angles into a position and rotation
 * for each part. figurePose finds the name in a table and blends that entry's two key poses back
 * and forth; placeFigureParts walks the joint tree from the root down and hangs each part on its
 * joint. Neither keeps a clock, so the caller supplies the time. Angles are in degrees and lengths
 * in metres, with the figure facing +z and its left side at -x.
 */
#include "platform/core/figure_pose.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace ph {

namespace {

// --- the body ------------------------------------------------------------------

struct JointInfo {
    FigureJoint parent;
    Vec3 rest;  // m: from the parent joint, in its frame, standing
};

// By FigureJoint; a parent always comes before its children.
constexpr JointInfo kJoints[kFigureJointCount] = {
    {FigureJoint::Root, {0, 0, 0}},                  // Root
    {FigureJoint::Root, {0, 0.95f, 0}},              // Pelvis
    {FigureJoint::Pelvis, {0, 0.08f, 0}},            // Spine
    {FigureJoint::Spine, {0, 0.46f, 0}},             // Neck
    {FigureJoint::Spine, {-0.22f, 0.42f, 0}},        // LeftShoulder
    {FigureJoint::LeftShoulder, {0, -0.28f, 0}},     // LeftElbow
    {FigureJoint::Spine, {0.22f, 0.42f, 0}},         // RightShoulder
    {FigureJoint::RightShoulder, {0, -0.28f, 0}},    // RightElbow
    {FigureJoint::Pelvis, {-0.09f, -0.04f, 0}},      // LeftHip
    {FigureJoint::LeftHip, {0, -0.44f, 0}},          // LeftKnee
    {FigureJoint::Pelvis, {0.09f, -0.04f, 0}},       // RightHip
    {FigureJoint::RightHip, {0, -0.44f, 0}},         // RightKnee
};

constexpr Colour kSkin{0.93f, 0.76f, 0.64f, 1};
constexpr Colour kHair{0.36f, 0.31f, 0.30f, 1};
constexpr Colour kBlouse{0.58f, 0.16f, 0.22f, 1};
constexpr Colour kSkirt{0.17f, 0.20f, 0.32f, 1};
constexpr Colour kStockings{0.80f, 0.66f, 0.58f, 1};
constexpr Colour kShoes{0.12f, 0.10f, 0.10f, 1};
constexpr Colour kFrames{0.08f, 0.08f, 0.10f, 1};

using J = FigureJoint;
using S = FigureShape;
// The row number is the part's index: figurePartIndex returns it, Figure keeps colours and
// visibility by it, and placeFigureParts writes its output by it. Styles pick a part by name and
// the first match wins, so names must stay distinct.
constexpr FigurePartInfo kParts[kFigurePartCount] = {
    {"Hips", J::Pelvis, S::Box, {0.32f, 0.18f, 0.2f}, {0, 0, 0}, kSkirt},
    {"Torso", J::Spine, S::Box, {0.34f, 0.46f, 0.2f}, {0, 0.23f, 0}, kBlouse},
    {"Head", J::Neck, S::Sphere, {0.24f, 0.24f, 0.24f}, {0, 0.13f, 0.01f}, kSkin},
    {"Hair", J::Neck, S::Sphere, {0.26f, 0.26f, 0.26f}, {0, 0.155f, -0.02f}, kHair},  // a cap over the crown
    {"Bun", J::Neck, S::Sphere, {0.13f, 0.13f, 0.13f}, {0, 0.2f, -0.13f}, kHair},
    {"Glasses", J::Neck, S::Box, {0.2f, 0.035f, 0.03f}, {0, 0.14f, 0.12f}, kFrames},
    {"LeftUpperArm", J::LeftShoulder, S::Capsule, {0.09f, 0.3f, 0.09f}, {0, -0.14f, 0}, kBlouse},
    {"LeftForearm", J::LeftElbow, S::Capsule, {0.08f, 0.28f, 0.08f}, {0, -0.13f, 0}, kSkin},
    {"RightUpperArm", J::RightShoulder, S::Capsule, {0.09f, 0.3f, 0.09f}, {0, -0.14f, 0}, kBlouse},
    {"RightForearm", J::RightElbow, S::Capsule, {0.08f, 0.28f, 0.08f}, {0, -0.13f, 0}, kSkin},
    {"LeftThigh", J::LeftHip, S::Capsule, {0.13f, 0.46f, 0.13f}, {0, -0.22f, 0}, kSkirt},
    {"LeftShin", J::LeftKnee, S::Capsule, {0.1f, 0.44f, 0.1f}, {0, -0.22f, 0}, kStockings},
    {"LeftShoe", J::LeftKnee, S::Box, {0.1f, 0.06f, 0.22f}, {0, -0.44f, 0.04f}, kShoes},
    {"RightThigh", J::RightHip, S::Capsule, {0.13f, 0.46f, 0.13f}, {0, -0.22f, 0}, kSkirt},
    {"RightShin", J::RightKnee, S::Capsule, {0.1f, 0.44f, 0.1f}, {0, -0.22f, 0}, kStockings},
    {"RightShoe", J::RightKnee, S::Box, {0.1f, 0.06f, 0.22f}, {0, -0.44f, 0.04f}, kShoes},
};

// --- poses ---------------------------------------------------------------------

// Sideways turns change sign from one side to the other; forward ones do not.
Vec3 mirrored(Vec3 e) { return {e.x, -e.y, -e.z}; }

// The other side's pose: left and right change places, and every sideways turn its sign.
FigureJoints mirror(FigureJoints j) {
    // For kWalkStride the left shoulder's {20, 0, -3} ends up on the right as {20, 0, 3}, and the
    // hips' -25 and 20 change places: the same stride with the other foot forward.
    std::swap(j.leftShoulder, j.rightShoulder);
    std::swap(j.leftElbow, j.rightElbow);
    std::swap(j.leftHip, j.rightHip);
    std::swap(j.leftKnee, j.rightKnee);
    j.pelvisOffset.x = -j.pelvisOffset.x;
    // Elbows and knees are left out because they turn only about x, which mirroring does not
    // change; the swap above is enough. Pelvis, spine and neck have no partner and only flip.
    for (Vec3* e : {&j.pelvis, &j.spine, &j.neck, &j.leftShoulder, &j.rightShoulder, &j.leftHip, &j.rightHip})
        *e = mirrored(*e);
    return j;
}

Vec3 lerp(Vec3 a, Vec3 b, float w) { return a + (b - a) * w; }
float lerp(float a, float b, float w) { return a + (b - a) * w; }

// Every field of a pose, for going through them all.
constexpr Vec3 FigureJoints::*kVectors[] = {
    &FigureJoints::pelvisOffset, &FigureJoints::pelvis,       &FigureJoints::spine,   &FigureJoints::neck,
    &FigureJoints::leftShoulder, &FigureJoints::rightShoulder, &FigureJoints::leftHip, &FigureJoints::rightHip};
// A field added to FigureJoints must be listed here or in kVectors, or blend leaves it at its
// default in every pose with a period.
constexpr float FigureJoints::*kAngles[] = {&FigureJoints::leftElbow, &FigureJoints::rightElbow,
                                            &FigureJoints::leftKnee, &FigureJoints::rightKnee};

// Angles are mixed number by number, not as rotations, so a turn from -18 to 18 passes through 0.
// A w of 0 gives a, 1 gives b.
FigureJoints blend(const FigureJoints& a, const FigureJoints& b, float w) {
    FigureJoints j;
    for (auto field : kVectors) j.*field = lerp(a.*field, b.*field, w);
    for (auto field : kAngles) j.*field = lerp(a.*field, b.*field, w);
    return j;
}

// Seated: thighs level on a seat about 0.42 m high, shins down, feet on the floor.
constexpr Vec3 kSeated{0, -0.43f, 0};

// The left leg goes forward with the right arm: a negative x turn swings a hanging limb towards
// +z. Knees bend back with positive angles, elbows forward with negative ones. The spine's -5
// about y offsets the pelvis's 5, keeping the chest about straight ahead.
const FigureJoints kWalkStride{
    .pelvis = {0, 5, 0}, .spine = {2, -5, 0},
    .leftShoulder = {20, 0, -3}, .rightShoulder = {-20, 0, 3}, .leftElbow = -15, .rightElbow = -20,
    .leftHip = {-25, 0, 0}, .rightHip = {20, 0, 0}, .leftKnee = 5, .rightKnee = 35};
const FigureJoints kRunStride{
    .pelvis = {0, 8, 0}, .spine = {12, -6, 0},
    .leftShoulder = {40, 0, -5}, .rightShoulder = {-45, 0, 5}, .leftElbow = -85, .rightElbow = -85,
    .leftHip = {-45, 0, 0}, .rightHip = {25, 0, 0}, .leftKnee = 20, .rightKnee = 80};
// The mirrored step has the pelvis at -0.05, so the hips sway 0.1 m from side to side.
const FigureJoints kSalsaStep{
    .pelvisOffset = {0.05f, 0, 0}, .pelvis = {0, 12, 8}, .spine = {0, 0, -8}, .neck = {-5, -10, 4},
    .leftShoulder = {0, 0, -95}, .rightShoulder = {-40, 0, 5}, .leftElbow = -40, .rightElbow = -95,
    .leftHip = {-20, 0, 0}, .rightHip = {5, 0, 0}, .leftKnee = 30, .rightKnee = 0};

struct PoseDef {
    std::string_view name;
    // Anything the two poses share must be written in both, because the blend covers all fields:
    // kSeated in a alone would make the figure rise and sink. Where period is 0, b is not read and
    // stays {}.
    FigureJoints a, b;
    float period;  // s for a and back to a; 0: a alone
};

// Built once; "Walk" and "Walking" share one pose.
const PoseDef* poseTable(size_t& count) {
    // A function static, built on the first call and kept in place, so pointers to its rows stay
    // good. Where b is the mirror of a, one period is two steps: Walk's 1.1 s gives 0.55 s a step.
    static const PoseDef table[] = {
        {"Walking", kWalkStride, mirror(kWalkStride), 1.1f},
        {"Walk", kWalkStride, mirror(kWalkStride), 1.1f},
        {"Run", kRunStride, mirror(kRunStride), 0.6f},
        {"Idle",
         {.leftShoulder = {0, 0, -4}, .rightShoulder = {0, 0, 4}, .leftElbow = -8, .rightElbow = -8},
         {.spine = {2, 0, 0}, .neck = {-2, 0, 0}, .leftShoulder = {0, 0, -6}, .rightShoulder = {0, 0, 6},
          .leftElbow = -10, .rightElbow = -10},
         3.2f},
        {"Sit",
         {.pelvisOffset = kSeated, .spine = {-4, 0, 0}, .neck = {4, 0, 0},
          .leftShoulder = {-30, 0, 4}, .rightShoulder = {-30, 0, -4}, .leftElbow = -50, .rightElbow = -50,
          .leftHip = {-90, 0, -3}, .rightHip = {-90, 0, 3}, .leftKnee = 90, .rightKnee = 90},
         {}, 0},
        {"Pick",  // seated: reaches over the table, then lifts the paper to read
         {.pelvisOffset = kSeated, .spine = {18, 0, 0}, .neck = {15, 0, 0},
          .leftShoulder = {-75, 0, 0}, .rightShoulder = {-75, 0, 0}, .leftElbow = -10, .rightElbow = -10,
          .leftHip = {-90, 0, -3}, .rightHip = {-90, 0, 3}, .leftKnee = 90, .rightKnee = 90},
         {.pelvisOffset = kSeated, .neck = {12, 0, 0},
          .leftShoulder = {-40, 0, 8}, .rightShoulder = {-40, 0, -8}, .leftElbow = -80, .rightElbow = -80,
          .leftHip = {-90, 0, -3}, .rightHip = {-90, 0, 3}, .leftKnee = 90, .rightKnee = 90},
         2.6f},
        {"Shock",  // seated: thrown back, arms up, feet kicked out, trembling
         {.pelvisOffset = kSeated, .spine = {-15, 0, 0}, .neck = {-25, 0, 0},
          .leftShoulder = {-150, 0, -30}, .rightShoulder = {-150, 0, 30}, .leftElbow = -15, .rightElbow = -15,
          .leftHip = {-105, 0, -8}, .rightHip = {-105, 0, 8}, .leftKnee = 70, .rightKnee = 70},
         {.pelvisOffset = kSeated, .spine = {-20, 0, 0}, .neck = {-30, 0, 0},
          .leftShoulder = {-165, 0, -24}, .rightShoulder = {-165, 0, 24}, .leftElbow = -10, .rightElbow = -10,
          .leftHip = {-110, 0, -8}, .rightHip = {-110, 0, 8}, .leftKnee = 60, .rightKnee = 60},
         0.2f},
        {"Cry",  // head bowed, hands to the face, sobbing
         {.spine = {18, 0, 0}, .neck = {30, 0, 0},
          .leftShoulder = {-50, 0, 12}, .rightShoulder = {-50, 0, -12}, .leftElbow = -125, .rightElbow = -125},
         {.spine = {24, 0, 0}, .neck = {36, 0, 0},
          .leftShoulder = {-55, 0, 12}, .rightShoulder = {-55, 0, -12}, .leftElbow = -120, .rightElbow = -120},
         0.8f},
        {"Laying",  // on the back, head towards -z, breathing
         {.pelvisOffset = {0, -0.8f, 0}, .pelvis = {-90, 0, 0},
          .leftShoulder = {0, 0, -8}, .rightShoulder = {0, 0, 8}},
         {.pelvisOffset = {0, -0.8f, 0}, .pelvis = {-90, 0, 0}, .spine = {-2, 0, 0},
          .leftShoulder = {0, 0, -10}, .rightShoulder = {0, 0, 10}},
         4.0f},
        {"Death",  // flat on the back, arms flung out, head to one side
         {.pelvisOffset = {0, -0.8f, 0}, .pelvis = {-90, 0, 0}, .neck = {0, 35, 0},
          .leftShoulder = {0, 0, -80}, .rightShoulder = {0, 0, 80}, .leftElbow = -20, .rightElbow = -20,
          .leftHip = {0, 0, -12}, .rightHip = {0, 0, 12}},
         {}, 0},
        {"Disappointed",  // slumped, shaking the bowed head
         {.spine = {12, 0, 0}, .neck = {25, -18, 0},
          .leftShoulder = {8, 0, -3}, .rightShoulder = {8, 0, 3}, .leftElbow = -5, .rightElbow = -5},
         {.spine = {12, 0, 0}, .neck = {25, 18, 0},
          .leftShoulder = {8, 0, -3}, .rightShoulder = {8, 0, 3}, .leftElbow = -5, .rightElbow = -5},
         1.4f},
        {"Picking Up",  // squats and reaches the floor with the right hand, then rises with it
         {.pelvisOffset = {0, -0.31f, 0}, .spine = {70, 0, 0}, .neck = {-15, 0, 0},
          .leftShoulder = {-40, 0, -5}, .rightShoulder = {-80, 0, 0}, .leftElbow = -30, .rightElbow = -10,
          .leftHip = {-70, 0, -4}, .rightHip = {-70, 0, 4}, .leftKnee = 110, .rightKnee = 110},
         {.pelvisOffset = {0, -0.08f, 0}, .spine = {25, 0, 0}, .neck = {5, 0, 0},
          .leftShoulder = {-10, 0, -5}, .rightShoulder = {-80, 0, 0}, .leftElbow = -15, .rightElbow = -70,
          .leftHip = {-20, 0, -2}, .rightHip = {-20, 0, 2}, .leftKnee = 35, .rightKnee = 35},
         2.5f},
        {"Salsa", kSalsaStep, mirror(kSalsaStep), 0.9f},
        {"Attack",  // arms raised over the head, then brought down in a lunge
         {.spine = {-10, 0, 0}, .leftShoulder = {-160, 0, 10}, .rightShoulder = {-160, 0, -10},
          .leftElbow = -20, .rightElbow = -20, .leftHip = {-20, 0, 0}, .rightKnee = 15},
         {.spine = {25, 0, 0}, .neck = {-10, 0, 0}, .leftShoulder = {-70, 0, 5}, .rightShoulder = {-70, 0, -5},
          .leftHip = {-25, 0, 0}, .rightKnee = 25},
         0.5f},
    };
    count = sizeof table / sizeof table[0];
    return table;
}

// The match is exact, capitals and spaces included: "Picking Up" is found, "picking up" is not.
const PoseDef* findPose(std::string_view name) {
    size_t n = 0;
    const PoseDef* table = poseTable(n);
    for (size_t i = 0; i < n; ++i)
        if (table[i].name == name) return &table[i];
    return nullptr;
}

}  // namespace

std::span<const FigurePartInfo, kFigurePartCount> figureParts() { return std::span<const FigurePartInfo, kFigurePartCount>(kParts); }

int figurePartIndex(std::string_view name) {
    for (int i = 0; i < kFigurePartCount; ++i)
        if (name == kParts[i].name) return i;
    return -1;
}

std::span<const std::string_view> figurePoseNames() {
    static const std::vector<std::string_view> names = [] {
        size_t n = 0;
        const PoseDef* table = poseTable(n);
        std::vector<std::string_view> out;
        for (size_t i = 0; i < n; ++i) out.push_back(table[i].name);
        return out;
    }();
    return names;
}

bool isFigurePose(std::string_view name) { return findPose(name) != nullptr; }

FigureJoints figurePose(std::string_view name, double seconds) {
    const PoseDef* p = findPose(name);
    if (!p) return {};
    // This also keeps a zero period away from the fmod below, which would give NaN.
    if (!(p->period > 0)) return p->a;
    // Eased back and forth: a at 0, b at half the period, a again at the full period.
    const double phase = std::fmod(seconds > 0 ? seconds : 0.0, double(p->period)) / p->period;
    // Walk at 0.275 s has phase 0.25 and w 0.5, so the left knee is at 20, halfway between 5 and
    // 35; at 0.55 s w is 1 and the knee is at 35. The cosine is flat at both ends, so the motion
    // slows into each key pose and wraps without a jerk. Negative and NaN times count as 0.
    const float w = float(0.5 - 0.5 * std::cos(2 * std::numbers::pi * phase));
    return blend(p->a, p->b, w);
}

void placeFigureParts(const FigureJoints& j, FigurePlacements& out) {
    // Kept in FigureJoint order, as the loop below indexes it by joint. Elbow and knee angles
    // become turns about x.
    const Vec3 turn[kFigureJointCount] = {
        {}, j.pelvis, j.spine, j.neck,
        j.leftShoulder, {j.leftElbow, 0, 0}, j.rightShoulder, {j.rightElbow, 0, 0},
        j.leftHip, {j.leftKnee, 0, 0}, j.rightHip, {j.rightKnee, 0, 0},
    };
    Vec3 at[kFigureJointCount];
    Quat rot[kFigureJointCount];
    // The root stays unturned at the origin, so results are in the figure's own frame;
    // Figure::worldParts applies the object's transform.
    at[0] = {};
    rot[0] = Quat::identity();
    // Starts at 1 because the root is its own parent. Rising order means a parent's position and
    // rotation are final when a child reads them; a row placed before its parent would break that.
    for (int i = 1; i < kFigureJointCount; ++i) {
        const int p = int(kJoints[i].parent);
        Vec3 rest = kJoints[i].rest;
        // The other joints all hang from the pelvis, so this one shift moves the whole body. It is
        // applied before the pelvis turns: Laying drops 0.8 m straight down although its pelvis is
        // tipped by -90.
        if (FigureJoint(i) == FigureJoint::Pelvis) rest += j.pelvisOffset;
        // A joint's own turn moves its children, not itself. In Sit the hip's -90 swings the
        // knee's rest of {0, -0.44, 0} forward to about {0, 0, 0.44}, and the knee's 90 then
        // cancels the turn, so the shin hangs down.
        at[i] = at[p] + rot[p] * rest;
        rot[i] = rot[p] * Quat::euler(turn[i]);
    }
    for (int k = 0; k < kFigurePartCount; ++k) {
        // Standing, the left shoe comes to a height of 0.95 - 0.04 - 0.44 - 0.44 = 0.03 m. A
        // change to a leg length therefore needs the pelvis's 0.95 changed with it, or the feet
        // leave the floor or sink into it.
        const int i = int(kParts[k].joint);
        out[size_t(k)] = {at[i] + rot[i] * kParts[k].offset, rot[i]};
    }
}

}  // namespace ph
