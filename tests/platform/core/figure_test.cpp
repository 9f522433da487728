// The teacher figure: its pose follows its object's clip or state name in the frame the
// name changes, runs by the game delta, stands still at time scale 0, and every named
// pose puts the body where that pose means (seated on a chair, flat on the floor).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/content/content.h"
#include "platform/core/effects.h"
#include "platform/core/figure.h"
#include "platform/core/pose_source.h"
#include "platform/core/world.h"
#include "tests/platform/core/code_scenes.h"

using namespace ph;

namespace {

// A clip player as far as a figure sees one: the name of the clip it plays.
class FgClips : public Component, public PoseSource {
public:
    // poseName hands out a reference to this string, so a change is seen at the figure's next
    // read, with no notice sent. Playing the same name again leaves nothing for the figure to
    // notice.
    std::string clip;
    const std::string& poseName() const override { return clip; }
    void Play(const std::string& name) { clip = name; }
    // Takes no argument so that invoke can call it by name for the delayed case.
    void PlaySit() { Play("Sit"); }
};
PH_COMPONENT(FgClips, PH_FIELD(clip), PH_OP(Play), PH_OP(PlaySit));

// Plays "Cry" on its object's clips in the late pass, after the motion step.
class FgLatePlayer : public Component {
public:
    bool armed = false;
    void lateUpdate() override {
        if (!armed) return;
        // Cleared before playing, so arming it changes the clip in one late pass only and later
        // frames leave the clip alone.
        armed = false;
        object().getComponent<FgClips>()->Play("Cry");
    }
};
PH_COMPONENT(FgLatePlayer, PH_FIELD(armed));

constexpr double kStep = 1.0 / 60;
// "Walk" and "Walking" are two names for one pose; the test that compares these names in pairs
// lets that pair be equal.
const char* const kNamedPoses[] = {"Walking", "Sit", "Cry", "Laying", "Disappointed", "Picking Up", "Pick",
                                   "Shock", "Salsa", "Walk", "Idle", "Run", "Attack", "Death"};

// Turns an unknown name into a test failure but still returns index 0, so callers can index an
// array with the result without going out of range.
int part(const char* name) {
    const int i = figurePartIndex(name);
    EXPECT_GE(i, 0) << name;
    return std::max(i, 0);
}

// Gives the placements in the figure's own space, without a world or an object: the joints of the
// pose at t seconds, then the parts laid out from them.
FigurePlacements placed(std::string_view pose, double t) {
    FigurePlacements p;
    placeFigureParts(figurePose(pose, t), p);
    return p;
}

// The lowest point of a part as placed: its centre less its half height along the
// world's up axis, for the shape's own extent.
float bottomOf(const PartPlacement& at, const FigurePartInfo& info) {
    // A sphere takes its size from x alone. Its corners are those of the cube around it, so a
    // turned sphere can come out lower than its surface: at size 0.2 the result is 0.1 below the
    // centre upright, but about 0.14 below after a turn of 45 degrees about z.
    const Vec3 half = info.shape == FigureShape::Sphere ? Vec3{info.size.x, info.size.x, info.size.x} * 0.5f
                                                        : info.size * 0.5f;
    float lowest = at.position.y;
    for (int c = 0; c < 8; ++c) {
        // The three low bits of c choose the signs, so 0 to 7 covers all corners: c = 5 is +x, -y,
        // +z.
        const Vec3 corner{c & 1 ? half.x : -half.x, c & 2 ? half.y : -half.y, c & 4 ? half.z : -half.z};
        lowest = std::min(lowest, (at.position + at.rotation * corner).y);
    }
    return lowest;
}

// One Teacher object with a clip source, a late player and a figure, already set to "Walking"
// before the first frame. The pointers are borrowed from the world and hold only until the
// component is destroyed.
class FigureWorld : public ph::test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        scenes.add("S", [this](World& w, Scene& s) {
            Object* o = w.createObject("Teacher", nullptr, &s);
            clips = o->addComponent<FgClips>();
            late = o->addComponent<FgLatePlayer>();
            figure = o->addComponent<Figure>();
            clips->clip = "Walking";
        });
        load("S");
    }
    // Returns a copy, so a test can hold on to one moment and compare it with a later one.
    std::array<Figure::WorldPart, kFigurePartCount> parts() const {
        std::array<Figure::WorldPart, kFigurePartCount> out;
        figure->worldParts(out);
        return out;
    }
    // Compares exactly, without a tolerance, since a frozen figure must not drift at all. Scale is
    // left out.
    static bool same(const std::array<Figure::WorldPart, kFigurePartCount>& a,
                     const std::array<Figure::WorldPart, kFigurePartCount>& b) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!(a[i].position == b[i].position) || !(a[i].rotation == b[i].rotation)) return false;
        return true;
    }

    FgClips* clips = nullptr;
    FgLatePlayer* late = nullptr;
    Figure* figure = nullptr;
};

// The three changes reach the source at different points of a frame, yet each must show by the end
// of the frame it is made in. The cases share one figure, so each begins by going back to
// "Walking" for long enough that a restart at 0 can be told from time running on.
TEST_F(FigureWorld, APoseFollowsAClipChangeInTheFrameItIsMade) {
    struct Case {
        const char* when;
        std::function<void()> change;
        const char* pose;
    } cases[] = {
        {"at the input point, before the motion step", [this] { clips->Play("Sit"); }, "Sit"},
        {"by a delayed call", [this] { clips->invoke("PlaySit", 0); }, "Sit"},
        {"in the late pass, after the motion step", [this] { late->armed = true; }, "Cry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        clips->Play("Walking");
        frames(20);
        ASSERT_EQ(figure->poseName(), "Walking");
        // The first of the 20 frames only takes up the name, so the time is about 19/60 = 0.317 s.
        ASSERT_GT(figure->poseTime(), 0.3);
        // Read from the case's description: rewording that text without "delayed" would drop the
        // extra frame the delayed call needs.
        const bool delayed = std::string(c.when).find("delayed") != std::string::npos;
        duringNextFrame(c.change);
        if (delayed) frames(1);  // a delay of 0 runs in the next frame
        EXPECT_EQ(figure->poseName(), c.pose);
        EXPECT_EQ(figure->poseTime(), 0) << "a new pose starts from its beginning";
        EXPECT_EQ(figure->joints(), figurePose(c.pose, 0));
        frames(1);
        EXPECT_NEAR(figure->poseTime(), kStep, 1e-6) << "and runs on in the next frame";
    }
}

TEST_F(FigureWorld, ThePoseRunsByTheGameDeltaAndStandsStillAtTimeScaleZero) {
    frames(30);
    // Frame 1 sees the name at time 0 and the other 29 each add a step, which makes about 0.483 s.
    EXPECT_NEAR(figure->poseTime(), 29 * kStep, 1e-5) << "from the frame the name was first seen";
    EXPECT_EQ(figure->joints(), figurePose("Walking", figure->poseTime()));

    world.setTimeScale(0);
    const auto frozen = parts();
    const double at = figure->poseTime();
    frames(40);
    EXPECT_EQ(figure->poseTime(), at);
    EXPECT_TRUE(same(parts(), frozen)) << "not a part moved";

    // A clip change while frozen shows at once, from its start, and stays there.
    clips->Play("Salsa");
    frames(10);
    EXPECT_EQ(figure->poseName(), "Salsa");
    EXPECT_EQ(figure->poseTime(), 0);

    world.setTimeScale(1);
    frames(11);
    // Here 11 frames give 11 steps, not 10, because "Salsa" was already taken up at time 0 during
    // the frozen frames.
    EXPECT_NEAR(figure->poseTime(), 11 * kStep, 1e-5) << "the frozen frames took the name";
    EXPECT_FALSE(same(parts(), frozen));
}

// Covers the two ways to switch a figure off, its own flag and its object's. No frame runs between
// turning one back on and the other off, so the time must stay at t throughout.
TEST_F(FigureWorld, OnlyAFigureEnabledOnAnActiveObjectMoves) {
    frames(5);
    const double t = figure->poseTime();
    figure->setEnabled(false);
    frames(10);
    EXPECT_EQ(figure->poseTime(), t);
    figure->setEnabled(true);
    figure->object().setActive(false);
    frames(10);
    EXPECT_EQ(figure->poseTime(), t);
    figure->object().setActive(true);
    frames(1);
    // One step more than before: the 20 frames spent off are not made up for, and the pose doesn't
    // start over.
    EXPECT_NEAR(figure->poseTime(), t + kStep, 1e-6) << "it goes on where it stood";
}

TEST_F(FigureWorld, PlayingTheClipThatPlaysDoesNotRestartThePose) {
    frames(20);
    const double t = figure->poseTime();
    duringNextFrame([&] { clips->Play("Walking"); });
    // The single frame adds its step as usual; a restart would give 0.
    EXPECT_NEAR(figure->poseTime(), t + kStep, 1e-6);
}

TEST_F(FigureWorld, WithoutASourceItStands) {
    frames(3);
    // From here the fixture's clips pointer must not be used. The frame that follows has to leave
    // the figure without the old name, although nothing set a new one.
    world.destroy(clips);
    frames(1);
    EXPECT_EQ(figure->poseName(), "");
    EXPECT_EQ(figure->joints(), FigureJoints{});
    EXPECT_EQ(figure->scriptValue().asString(), "");
}

TEST(FigurePose, EveryNamedPoseIsItsOwnAndAnyOtherNameStands) {
    for (const char* name : kNamedPoses) EXPECT_TRUE(isFigurePose(name)) << name;
    // Two moments: a cycle's keys can meet at one instant, never at both.
    auto key = [](const char* name) { return std::make_pair(figurePose(name, 0.13), figurePose(name, 0.41)); };
    for (const char* a : kNamedPoses) {
        // Default joints are the standing pose, so a name that fell through to it would be caught
        // here.
        EXPECT_NE(figurePose(a, 0.13), FigureJoints{}) << a << " is not just standing";
        for (const char* b : kNamedPoses) {
            // True for either order of the two walk names, and also for a name paired with itself.
            const bool oneWalk = (std::string(a) == "Walk" || std::string(a) == "Walking") &&
                                 (std::string(b) == "Walk" || std::string(b) == "Walking");
            if (std::string(a) == b || oneWalk) continue;
            EXPECT_NE(key(a), key(b)) << a << " and " << b;
        }
    }
    EXPECT_EQ(figurePose("Walk", 0.3), figurePose("Walking", 0.3)) << "a controller's walk and a clip's walk look alike";
    // Names match exactly: "walking" differs from a pose only by case and "Sit " only by a
    // trailing space, and both just stand.
    for (const char* other : {"", "Dance", "walking", "Sit "}) {
        EXPECT_FALSE(isFigurePose(other)) << other;
        EXPECT_EQ(figurePose(other, 0.5), FigureJoints{}) << other;
    }
}

TEST(FigurePose, ACycleGoesBackAndForthAndAOneKeyPoseHolds) {
    // Walking: the left foot leads at the start, the right half a stride later.
    const int leftShoe = part("LeftShoe"), rightShoe = part("RightShoe");
    // A stride lasts 1.1 s, so 0.55 is its middle, where the feet have changed places.
    const FigurePlacements start = placed("Walking", 0), half = placed("Walking", 0.55);
    EXPECT_GT(start[size_t(leftShoe)].position.z, start[size_t(rightShoe)].position.z + 0.2f);
    EXPECT_GT(half[size_t(rightShoe)].position.z, half[size_t(leftShoe)].position.z + 0.2f);
    EXPECT_EQ(figurePose("Walking", 1.1), figurePose("Walking", 0)) << "a whole stride later it is where it began";
    // With one key there is nothing to move between, so any two times give equal joints.
    for (const char* still : {"Sit", "Death"}) EXPECT_EQ(figurePose(still, 0), figurePose(still, 0.77)) << still;
    EXPECT_EQ(figurePose("Idle", -1), figurePose("Idle", 0)) << "no time before the start";
}

// Checks heights and distances in metres rather than joint angles, so a pose may be tuned freely
// as long as the body still ends up within these bounds.
TEST(FigurePose, EachPosePutsTheBodyWhereItsNameSays) {
    const auto infos = figureParts();
    // Measures the extent of each part, corner by corner, because contact with the floor depends
    // on it. Placements and infos share one index order.
    auto lowest = [&](const FigurePlacements& p) {
        float y = 1e9f;
        for (size_t i = 0; i < p.size(); ++i) y = std::min(y, bottomOf(p[i], infos[i]));
        return y;
    };
    // Looks at the centres of the parts only, so a part may reach somewhat higher than the value
    // returned.
    auto highest = [&](const FigurePlacements& p) {
        float y = -1e9f;
        for (const PartPlacement& at : p) y = std::max(y, at.position.y);
        return y;
    };
    const int hips = part("Hips"), head = part("Head"), torso = part("Torso");
    // There is no part for a hand: both hand names hold forearm indices, and the hand's place is
    // worked out from the forearm further down.
    const int leftThigh = part("LeftThigh"), leftHand = part("LeftForearm"), rightHand = part("RightForearm");

    // Standing: on its feet, about 1.7 m tall, facing +z (the glasses in front of the head).
    const FigurePlacements stand = placed("", 0);
    EXPECT_NEAR(lowest(stand), 0, 0.01f);
    // The head's centre plus 0.12 for what lies above it: 1.74 asks for a centre near 1.62, give
    // or take 0.05.
    EXPECT_NEAR(stand[size_t(head)].position.y + 0.12f, 1.74f, 0.05f);
    EXPECT_GT(stand[size_t(part("Glasses"))].position.z, stand[size_t(head)].position.z);
    EXPECT_LT(stand[size_t(part("Bun"))].position.z, stand[size_t(head)].position.z);
    EXPECT_LT(stand[size_t(part("LeftShoe"))].position.x, 0) << "left is -x";

    // Seated: the hips at seat height, the thighs level, the feet on the floor.
    for (const char* seated : {"Sit", "Pick"}) {
        const FigurePlacements s = placed(seated, 0);
        EXPECT_NEAR(s[size_t(hips)].position.y, 0.52f, 0.03f) << seated;
        // A level thigh has its centre almost at hip height, about 0.04 below; a hanging one would
        // be much lower and fail the forward check below as well.
        EXPECT_NEAR(s[size_t(leftThigh)].position.y, s[size_t(hips)].position.y - 0.04f, 0.03f) << seated;
        EXPECT_GT(s[size_t(leftThigh)].position.z, 0.15f) << seated << ": thighs forward";
        EXPECT_NEAR(lowest(s), 0, 0.03f) << seated;
    }
    // On the floor: nothing higher than a body lying down.
    for (const char* flat : {"Laying", "Death"}) {
        const FigurePlacements f = placed(flat, 0);
        EXPECT_LT(highest(f), 0.35f) << flat;
        EXPECT_GT(lowest(f), -0.05f) << flat << ": not through the floor";
        EXPECT_LT(f[size_t(head)].position.z, f[size_t(hips)].position.z - 0.4f) << flat << ": head one way, feet the other";
    }
    // The hand: the far end of a forearm.
    auto hand = [](const FigurePlacements& p, int forearm) {
        // The offset is turned with the forearm: hanging straight down, the hand is 0.14 below the
        // forearm's centre, and with the arm raised overhead it is 0.14 above.
        return p[size_t(forearm)].position + p[size_t(forearm)].rotation * Vec3{0, -0.14f, 0};
    };
    // Crying: both hands up at the face.
    const FigurePlacements cry = placed("Cry", 0);
    for (int forearm : {leftHand, rightHand})
        EXPECT_LT(distance(hand(cry, forearm), cry[size_t(head)].position), 0.3f) << infos[size_t(forearm)].name;
    // Picking up: bent over, the right hand near the floor.
    const FigurePlacements pick = placed("Picking Up", 0);
    EXPECT_LT(hand(pick, rightHand).y, 0.4f);
    EXPECT_NEAR(lowest(pick), 0, 0.04f) << "squatting, feet on the floor";
    EXPECT_LT(pick[size_t(torso)].position.y, stand[size_t(torso)].position.y - 0.1f);
    // Shock and attack: hands above the head.
    for (const char* up : {"Shock", "Attack"}) {
        const FigurePlacements p = placed(up, 0);
        // Compares the centre of the left forearm, not the hand's end, with the centre of the
        // head.
        EXPECT_GT(p[size_t(leftHand)].position.y, p[size_t(head)].position.y) << up;
    }
}

// A turn of 90 degrees about y takes the figure's forward +z to the world's +x. A local z of the
// head therefore shows up in world x, doubled by the scale and moved by 2, and its height is only
// doubled as the object stands at y 0. No frames are run after the object is moved, so the parts
// must be worked out from its transform when asked for.
TEST_F(FigureWorld, PartsFollowTheObjectsPlaceTurnAndScale) {
    Object& o = figure->object();
    o.setPosition({2, 0, 3});
    o.setEulerAngles({0, 90, 0});
    o.setLocalScale({2, 2, 2});
    clips->Play("");
    const auto placedNow = parts();
    const FigurePlacements local = placed("", 0);
    const int head = part("Head"), glasses = part("Glasses");
    EXPECT_NEAR(placedNow[size_t(head)].position.y, local[size_t(head)].position.y * 2, 1e-4f);
    EXPECT_NEAR(placedNow[size_t(head)].position.x, 2 + local[size_t(head)].position.z * 2, 1e-4f);
    EXPECT_GT(placedNow[size_t(glasses)].position.x, placedNow[size_t(head)].position.x)
        << "it faces the object's forward, +x now";
    EXPECT_EQ(placedNow[size_t(head)].scale, (Vec3{2, 2, 2}));
}

// --- scene files --------------------------------------------------------------

std::vector<std::string> checkFigure(const std::string& figure) {
    Content content;
    content.addScene("S", "{ \"objects\": [\n{ \"name\": \"Teacher\",\n  \"components\": [\n    " + figure + " ] } ] }",
                     "scenes/S.json");
    std::vector<std::string> errors;
    content.check(0, errors);
    return errors;
}

// A near miss such as "Hed" gets a suggestion, while "Tail", close to nothing, gets the whole list
// of parts, as does an entry with no part name. Adding, renaming or reordering parts changes these
// texts.
TEST(FigureContent, APartThatDoesNotExistIsAnErrorWithFileLineAndObject) {
    struct Case {
        std::string figure;
        std::vector<std::string> errors;
    } cases[] = {
        {R"({ "type": "Figure", "parts": [ { "part": "Hair", "colour": [0.9, 0.9, 0.9] } ] })", {}},
        {R"({ "type": "Figure", "parts": [ { "part": "Hed", "visible": false } ] })",
         {"scenes/S.json:4: Teacher: Figure.parts[0].part: the figure has no part \"Hed\" (did you mean \"Head\"?)"}},
        {"{ \"type\": \"Figure\", \"parts\": [ { \"part\": \"Hair\" },\n      { \"part\": \"Tail\" } ] }",
         {"scenes/S.json:5: Teacher: Figure.parts[1].part: the figure has no part \"Tail\" (parts: Hips, Torso, Head, "
          "Hair, Bun, Glasses, LeftUpperArm, LeftForearm, RightUpperArm, RightForearm, LeftThigh, LeftShin, LeftShoe, "
          "RightThigh, RightShin, RightShoe)"}},
        {R"({ "type": "Figure", "parts": [ { "visible": false } ] })",
         {"scenes/S.json:4: Teacher: Figure.parts[0].part: is required: the name of a part (Hips, Torso, Head, Hair, "
          "Bun, Glasses, LeftUpperArm, LeftForearm, RightUpperArm, RightForearm, LeftThigh, LeftShin, LeftShoe, RightThigh, "
          "RightShin, RightShoe)"}},
    };
    // Compares the whole list, so an extra error fails a case as much as a missing one.
    for (const Case& c : cases) EXPECT_EQ(checkFigure(c.figure), c.errors) << c.figure;
}

TEST(FigureContent, StylesRecolourAndHidePartsByName) {
    Content content;
    content.addScene("S", R"({ "objects": [ { "name": "Teacher", "components": [ { "type": "Figure", "parts": [
        { "part": "Hair", "colour": [0.9, 0.1, 0.1] }, { "part": "Glasses", "visible": false } ] } ] } ] })");
    World world;
    world.setLogToStderr(false);
    // The content is declared before the world, so it is destroyed after the world that reads from
    // it.
    world.setSceneSource(&content);
    std::vector<std::string> errors;
    // Stops the test when the load fails, since the next line uses the found object without
    // checking for null.
    ASSERT_TRUE(world.loadSceneNow(0, errors)) << ::testing::PrintToString(errors);
    const Figure* f = world.find("Teacher")->getComponent<Figure>();
    // The file gives three numbers; the fourth, the alpha, is filled in as 1.
    EXPECT_EQ(f->partColour(part("Hair")), (Colour{0.9f, 0.1f, 0.1f, 1}));
    EXPECT_FALSE(f->partVisible(part("Glasses")));
    // Hair was given a colour only, so its visibility must keep the default.
    EXPECT_TRUE(f->partVisible(part("Hair")));
    EXPECT_EQ(f->partColour(part("Head")), figureParts()[size_t(part("Head"))].colour) << "an unnamed part keeps its own";
}

}  // namespace
