// The sun's shadows in the picture, drawn into a window on Xvfb: a box over a lit floor
// darkens the floor under it and nowhere else, a teacher figure casts one too, what
// should cast none (a mesh kept out, an unlit one, a see-through one) leaves the floor
// lit, the setting turns them all off, and the map is drawn again only when something
// casting moves, and then only round it. A lamp (a point light) lights the floor round
// it, fading out at its range, and casts no shadow. Skips where no X server can start.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/camera.h"
#include "platform/core/world.h"
#include "platform/window/views.h"
#include "tests/platform/window/render_fixture.h"

using namespace ph;

namespace {

using test::Rgb;

class Shadows : public test::RenderFixture {
protected:
    // The pixel (from the bottom left) where the eye sees `p`.
    Rgb seen(Vec3 p) {
        const View v = viewOf(*find("Eye").getComponent<Camera>(), window_->drawableSize());
        const Vec3 ndc = (v.projection * v.view).transformPoint(p);
        return at(int((ndc.x * 0.5f + 0.5f) * float(v.width)), int((ndc.y * 0.5f + 0.5f) * float(v.height)));
    }
    void shadowsOff() {
        std::vector<std::string> errors;
        ASSERT_TRUE(world_->settings().apply(std::string_view(R"({"window.shadows": false})"), "test", errors));
    }
};

int brightness(Rgb c) { return c.r + c.g + c.b; }

// A white floor 30 m square, its top at y 0, lit by a sun nearly overhead (its rays
// run 80° down, a little along +z: a shadow lands 0.18 m further along z for each metre
// of height), `caster` added; the eye at (0, 1.6, 0) looks along +z.
std::string floorWith(const std::string& caster) {
    return R"({ "objects": [
      { "name": "Sun", "rotation": [80, 0, 0], "components": [
          { "type": "Light", "colour": [1, 1, 1], "ambient": [0.25, 0.25, 0.25] } ] },
      { "name": "Floor", "position": [0, -0.05, 10], "components": [ { "type": "Mesh", "size": [30, 0.1, 30] } ] })" +
           (caster.empty() ? "" : ",\n" + caster) + "] }";
}

// A 1 × 0.2 × 1 m box floating 1.2 m over (0, 0, 6): its shadow's middle is at z 6.21.
std::string box(const std::string& extra = "") {
    return R"({ "name": "Box", "position": [0, 1.2, 6], "components": [
          { "type": "Mesh", "size": [1, 0.2, 1])" + extra + " } ] }";
}

constexpr Vec3 kUnderTheBox{0, 0, 6.21f}, kBesideIt{2.5f, 0, 6.21f};

}  // namespace

TEST_F(Shadows, ABoxOverALitFloorDarkensTheFloorUnderItAndTheSettingTurnsThatOff) {
    // At the origin, and 1.3 km off as level 2's set stands: the map follows the eye.
    for (const Vec3 at : {Vec3{0, 0, 0}, Vec3{-1254, -691, 82}}) {
        SCOPED_TRACE(at.x);
        load(floorWith(box()));
        for (const char* name : {"Eye", "Sun", "Floor", "Box"}) {
            Object& o = find(name);
            o.setPosition(o.position() + at);
        }
        frame();
        const int under = brightness(seen(kUnderTheBox + at)), beside = brightness(seen(kBesideIt + at));
        EXPECT_GT(beside, 600);               // white under the sun
        EXPECT_LT(under, beside / 2);         // the ambient alone, nearly
        EXPECT_GT(under, 3 * 0.25 * 0.8 * 255);  // still the ambient
        shadowsOff();
        frame();
        EXPECT_NEAR(brightness(seen(kUnderTheBox + at)), beside, 12);
    }
}

TEST_F(Shadows, WhatShouldCastNoneLeavesTheFloorLit) {
    const struct {
        const char* what;
        std::string caster;
    } cases[] = {
        {"kept out by its mesh", box(R"(, "castShadows": false)")},
        {"unlit, a lamp", box(R"(, "unlit": true, "colour": [1, 0.9, 0.6])")},
        {"see-through, a window pane", box(R"(, "colour": [0.6, 0.8, 1, 0.4])")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        load(floorWith(c.caster));
        frame();
        EXPECT_NEAR(brightness(seen(kUnderTheBox)), brightness(seen(kBesideIt)), 12);
    }
}

TEST_F(Shadows, WhatStandsAboveTheCeilingOverTheEyeShadesNothingUnderIt) {
    // A ceiling that casts none 3 m up over the eye, as a storey's; a box 1 m above it
    // (a bed upstairs) and one 0.6 m under it, each over a spot of the floor.
    load(floorWith(R"({ "name": "Ceiling", "position": [0, 3.05, 10], "components": [
          { "type": "Mesh", "size": [30, 0.1, 30], "castShadows": false } ] },
      { "name": "Upstairs", "position": [-1.5, 4, 6], "components": [ { "type": "Mesh", "size": [1, 0.2, 1] } ] },
      { "name": "Downstairs", "position": [1.5, 2.4, 6], "components": [ { "type": "Mesh", "size": [1, 0.2, 1] } ] })"));
    frame();
    const int lit = brightness(seen({0, 0, 6.5f}));
    EXPECT_GT(lit, 600);
    EXPECT_NEAR(brightness(seen({-1.5f, 0, 6.7f})), lit, 12);  // under the one upstairs
    EXPECT_LT(brightness(seen({1.5f, 0, 6.42f})), lit / 2);    // under the one in the room
    // Out from under the ceiling, the one upstairs casts too.
    Object& eye = find("Eye");
    eye.setPosition({0, 1.6, -8});
    find("Ceiling").setPosition({0, 3.05, 14});
    frame();
    EXPECT_LT(brightness(seen({-1.5f, 0, 6.7f})), lit / 2);
}

TEST_F(Shadows, ATeacherFigureCastsOneOnTheFloorBesideHer) {
    // The sun low in the west, its rays 50° down toward +x: her shadow runs 1.4 m from
    // her feet toward +x.
    load(R"({ "objects": [
      { "name": "Sun", "rotation": [50, 90, 0], "components": [
          { "type": "Light", "colour": [1, 1, 1], "ambient": [0.25, 0.25, 0.25] } ] },
      { "name": "Floor", "position": [0, -0.05, 10], "components": [ { "type": "Mesh", "size": [30, 0.1, 30] } ] },
      { "name": "Teacher", "position": [0, 0, 6], "components": [ { "type": "Figure" } ] } ] })");
    frame();
    const int shade = brightness(seen({0.8f, 0, 6})), lit = brightness(seen({-0.8f, 0, 6}));
    EXPECT_GT(lit, 500);
    EXPECT_LT(shade, lit / 2);
}

TEST_F(Shadows, TheMapIsDrawnAgainOnlyRoundACasterThatMoves) {
    load(floorWith(box()));
    frame();
    const int64_t first = renderer_->scene().shadowMapDraws();
    frame();
    frame();
    EXPECT_EQ(renderer_->scene().shadowMapDraws(), first);  // nothing moved
    Object& b = find("Box");
    b.setPosition(b.position() + Vec3{1, 0, 0});
    const int64_t texels = renderer_->scene().shadowTexelsDrawn();
    frame();
    EXPECT_EQ(renderer_->scene().shadowMapDraws(), first + 1);
    // Only round where it was and is: a sliver of the map's 2048 x 2048 texels.
    EXPECT_LT(renderer_->scene().shadowTexelsDrawn() - texels, 2048 * 2048 / 200);
    // The shadow moved with it: the floor under its old place is lit again.
    EXPECT_NEAR(brightness(seen(kUnderTheBox)), brightness(seen(kBesideIt)), 12);
    EXPECT_LT(brightness(seen(kUnderTheBox + Vec3{1, 0, 0})), brightness(seen(kBesideIt)) / 2);
}

namespace {

// Night: a sun with no strength, a dim ambient, the white floor; a lamp 1.5 m over
// (0, 0, 6) reaching 4 m; and `extra`.
std::string litByALamp(const std::string& extra) {
    return R"({ "objects": [
      { "name": "Sun", "rotation": [80, 0, 0], "components": [
          { "type": "Light", "intensity": 0, "ambient": [0.1, 0.1, 0.1] } ] },
      { "name": "Floor", "position": [0, -0.05, 10], "components": [ { "type": "Mesh", "size": [30, 0.1, 30] } ] },
      { "name": "Lamp", "position": [0, 1.5, 6], "components": [
          { "type": "Light", "kind": "Point", "colour": [1, 1, 1], "range": 4 } ] },
      )" + extra + "] }";
}

}  // namespace

TEST_F(Shadows, ALampLightsTheFloorRoundItFadingOutAndCastsNone) {
    // A small box hung under the lamp.
    load(litByALamp(R"({ "name": "Box", "position": [0, 0.8, 6], "components": [
          { "type": "Mesh", "size": [0.5, 0.1, 0.5] } ] })"));
    frame();
    const int under = brightness(seen({0, 0, 6})), aside = brightness(seen({1.5f, 0, 6})),
              beyond = brightness(seen({5, 0, 6}));
    EXPECT_GT(under, 300);          // (1 - 1.5/4)^2 of white, over the ambient
    EXPECT_GT(under, aside + 60);   // fading with the distance
    EXPECT_GT(aside, beyond + 30);
    EXPECT_LT(beyond, 90);          // past its range: the ambient alone
    find("Box").setActive(false);
    frame();
    EXPECT_NEAR(brightness(seen({0, 0, 6})), under, 12);  // the box shaded nothing
    find("Lamp").setActive(false);
    frame();
    EXPECT_NEAR(brightness(seen({0, 0, 6})), beyond, 12);
}

TEST_F(Shadows, ALampLightsItsOwnStoreyAlone) {
    // The lamp over a small floor of its own 0.5 m up (a storey's floor: it casts no
    // shadow): the ground beside that floor lies under the lamp's storey, and stays dark.
    load(litByALamp(R"({ "name": "UpperFloor", "position": [0, 0.5, 6.5], "components": [
          { "type": "Mesh", "size": [1, 0.1, 1], "castShadows": false } ] })"));
    frame();
    const int beside = brightness(seen({1.5f, 0, 6})), beyond = brightness(seen({5, 0, 6}));
    EXPECT_NEAR(beside, beyond, 12);
    find("UpperFloor").setActive(false);
    frame();
    EXPECT_GT(brightness(seen({1.5f, 0, 6})), beyond + 60);
}
