// The meshes and lights the window draws exist headless: a scene with them loads and
// checks as with a window, and the list follows activation and destruction.
#include <gtest/gtest.h>

#include "platform/content/content.h"
#include "platform/ui/light.h"
#include "platform/ui/mesh.h"
#include "platform/ui/render_list.h"
#include "tests/platform/ui/ui_world.h"

using namespace ph;
using ph::test::UiWorld;

namespace {

// Checks what a renderer would be given, without opening a window. Meshes and lights enter the
// world's RenderList when enabled on active objects and leave it when switched off or destroyed;
// lighting() then condenses the listed lights into a fixed-size Lighting value with ambient and
// defaults worked out. Tests change the scene and ask again, since an earlier Lighting is a copy
// that does not follow. The last two tests need no world: one checks scene text for bad mesh and
// light values, the other a mesh's extent.
const char* kRoom = R"({ "objects": [
  { "name": "Sun", "rotation": [90, 0, 0], "components": [
      { "type": "Light", "colour": [1, 0.5, 0.25], "intensity": 2, "ambient": [0.1, 0.5, 0.2] } ] },
  { "name": "Lamp", "active": false, "components": [ { "type": "Light", "ambient": [0.3, 0.3, 0.3] } ] },
  { "name": "Floor", "components": [ { "type": "Mesh", "shape": "Plane", "size": [10, 0, 10], "tiling": [5, 5] } ] },
  { "name": "Table", "children": [
      { "name": "Top", "components": [ { "type": "Mesh", "size": [1.2, 0.05, 0.8] } ] },
      { "name": "Leg", "components": [ { "type": "Mesh", "shape": "Cylinder", "radius": 0.03, "height": 0.7 } ] },
      { "name": "Hidden", "components": [ { "type": "Mesh", "enabled": false } ] } ] } ] })";

// The counts trace the scene: Floor, Top and Leg make 3, hiding Table leaves Floor, and showing it
// again with Hidden enabled makes 4. Switching off a parent must therefore take its children's
// meshes out, though their own flags do not change.
TEST(RenderList, FollowsWhatIsEnabledOnActiveObjects) {
    UiWorld w(kRoom);
    RenderList* list = w.world.service<RenderList>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->meshes().size(), 3u);  // not the disabled one
    EXPECT_EQ(list->lights().size(), 1u);

    w.at("Table").setActive(false);
    EXPECT_EQ(list->meshes().size(), 1u);
    EXPECT_EQ(list->meshes()[0], &w.get<Mesh>("Floor"));
    w.at("Table").setActive(true);
    w.get<Mesh>("Table/Hidden").setEnabled(true);
    EXPECT_EQ(list->meshes().size(), 4u);

    w.world.destroy(&w.at("Table/Top"));
    // The frame gives destroy() its chance to take effect before the list is read; destroyNow() is
    // the immediate form.
    w.frames(1);
    EXPECT_EQ(list->meshes().size(), 3u);
    // The list holds plain pointers, so an entry left behind for a destroyed mesh would dangle
    // here.
    for (Mesh* m : list->meshes()) EXPECT_NE(m->object().name(), "Top");

    // Scripts read the counts.
    JsonValue v;
    ASSERT_TRUE(w.world.namedValues().read("render.meshes", v));
    EXPECT_EQ(v.asNumber(), 3);
}

// Colour is multiplied by intensity: [1, 0.5, 0.25] at 2 gives 2, 1 and 0.5. Ambient is the
// largest value for each channel, not the sum and not one light's whole colour: (0.1, 0.5, 0.2)
// with (0.3, 0.3, 0.3) gives (0.3, 0.5, 0.3).
TEST(RenderList, LightingTakesTheLightsInOrderAndTheBrightestAmbient) {
    UiWorld w(kRoom);
    RenderList& list = *w.world.service<RenderList>();
    Lighting l = list.lighting();
    ASSERT_EQ(l.count, 1);
    // Rotated 90° about x: forward (+z) turns to -y, straight down.
    EXPECT_NEAR(l.lights[0].direction.y, -1, 1e-5);
    EXPECT_FLOAT_EQ(l.lights[0].colour.x, 2);
    EXPECT_FLOAT_EQ(l.lights[0].colour.y, 1);
    EXPECT_FLOAT_EQ(l.lights[0].colour.z, 0.5f);
    EXPECT_EQ(l.ambient, (Vec3{0.1f, 0.5f, 0.2f}));

    w.at("Lamp").setActive(true);
    // Asked for again because the first result is a snapshot from before the lamp was switched on.
    l = list.lighting();
    ASSERT_EQ(l.count, 2);
    EXPECT_EQ(l.ambient, (Vec3{0.3f, 0.5f, 0.3f}));

    // No light at all: the soft default, never black.
    w.at("Sun").setActive(false);
    w.at("Lamp").setActive(false);
    l = list.lighting();
    EXPECT_EQ(l.count, defaultLighting().count);
    EXPECT_GT(l.ambient.x, 0.2f);
}

// Directional and point lights are counted apart. The lamp's ambient of 0.9 is far above the sun's
// 0.1, so it would win the maximum if point lights took part in it.
TEST(RenderList, APointLightIsALampWithItsPlaceAndRangeAndNoAmbient) {
    UiWorld w(R"({ "objects": [
      { "name": "Sun", "components": [ { "type": "Light", "ambient": [0.1, 0.1, 0.1] } ] },
      { "name": "Lamp", "position": [2, 2.2, 5], "components": [ { "type": "Light", "kind": "Point",
          "colour": [1, 0.5, 0.25], "intensity": 2, "range": 4, "ambient": [0.9, 0.9, 0.9] } ] } ] })");
    Lighting l = w.world.service<RenderList>()->lighting();
    ASSERT_EQ(l.count, 1);  // the sun alone among the rays
    ASSERT_EQ(l.pointCount, 1);
    EXPECT_EQ(l.points[0].position, (Vec3{2, 2.2f, 5}));
    EXPECT_EQ(l.points[0].colour, (Vec3{2, 1, 0.5f}));
    EXPECT_FLOAT_EQ(l.points[0].range, 4);
    EXPECT_EQ(l.ambient, (Vec3{0.1f, 0.1f, 0.1f}));  // not the lamp's
    // Lamps alone: the soft default still lights the scene, the lamp besides.
    w.at("Sun").setActive(false);
    l = w.world.service<RenderList>()->lighting();
    // The default depends on there being no directional light, not on there being no light at all;
    // a lit lamp does not suppress it.
    EXPECT_EQ(l.count, defaultLighting().count);
    EXPECT_EQ(l.pointCount, 1);
}

// Intensities rise with the index, so the two lights past the limit are the brightest. Expecting
// 1, 2, 3 and so on shows that scene order decides, not brightness.
TEST(RenderList, MoreLightsThanTheRendererTakesAreLeftOutInOrder) {
    std::string scene = R"({ "objects": [)";
    // The raw strings are cut in the middle of the name: the first piece ends after the letter L,
    // the index follows, and the next piece starts with the closing quote. The comma goes before
    // each object but the first, as JSON allows none at the end.
    for (int i = 0; i < Lighting::kMaxLights + 2; ++i)
        scene += std::string(i ? "," : "") + R"({ "name": "L)" + std::to_string(i) +
                 R"(", "components": [ { "type": "Light", "intensity": )" + std::to_string(i + 1) + " } ] }";
    scene += "] }";
    UiWorld w(scene);
    Lighting l = w.world.service<RenderList>()->lighting();
    ASSERT_EQ(l.count, Lighting::kMaxLights);
    for (int i = 0; i < l.count; ++i) EXPECT_FLOAT_EQ(l.lights[i].colour.x, float(i + 1)) << i;
}

// The check goes on past the first error and reports in scene order. Only values the shape uses
// are judged: Floor may have a height of 0 as a plane, and Ball's zero size goes unmentioned
// because a sphere goes by its radius.
TEST(MeshCheck, ShapesAndSizesAreContentErrorsWithFileLineAndObject) {
    Content content;
    content.addScene("Room", R"({ "objects": [
  { "name": "Crate", "components": [ { "type": "Mesh", "shape": "Cube" } ] },
  { "name": "Flat", "components": [ { "type": "Mesh", "size": [1, 0, 1] } ] },
  { "name": "Floor", "components": [ { "type": "Mesh", "shape": "Plane", "size": [4, 0, 4] } ] },
  { "name": "Ball", "components": [ { "type": "Mesh", "shape": "Sphere", "radius": 0, "size": [0, 0, 0] } ] },
  { "name": "Pill", "components": [ { "type": "Mesh", "shape": "Capsule", "radius": 0.5,
      "height": 0.6 } ] },
  { "name": "Pipe", "components": [ { "type": "Mesh", "shape": "Cylinder", "height": -1, "tiling": [0, 1] } ] },
  { "name": "Sun", "components": [ { "type": "Light", "intensity": -1 } ] },
  { "name": "Lamp", "components": [ { "type": "Light", "kind": "Point", "range": 0 } ] },
  { "name": "Moon", "components": [ { "type": "Light", "kind": "Moon" } ] } ] })", "Room.json");
    std::vector<std::string> errors;
    EXPECT_FALSE(content.check(0, errors));
    EXPECT_EQ(errors, (std::vector<std::string>{
        "Room.json:2: Crate: Mesh.shape: MeshShape has no value \"Cube\" (values: Box Plane Sphere Cylinder Capsule)",
        "Room.json:3: Flat: Mesh.size: a box's sides must all be above 0 m, got [1, 0, 1]",
        "Room.json:5: Ball: Mesh.radius: must be above 0 m, got 0",
        "Room.json:7: Pill: Mesh.height: a capsule is at least 2 x radius (1 m) from end to end, got 0.6",
        "Room.json:8: Pipe: Mesh.height: must be above 0 m, got -1",
        "Room.json:8: Pipe: Mesh.tiling: both must be above 0, got [0, 1]",
        "Room.json:9: Sun: Light.intensity: must be 0 or more, got -1",
        "Room.json:10: Lamp: Light.range: a point light's must be above 0 m, got 0",
        "Room.json:11: Moon: Light.kind: LightType has no value \"Moon\" (values: Directional Point)",
    })) << ::testing::PrintToString(errors);
}

// Each mesh gets all the measures, with size unlike radius and height, so a shape that reads the
// wrong field fails. A round shape is 2 * 0.5 = 1 across; a capsule's height of 4 already includes
// its caps, so it is not 5; a plane ignores size.y and has no thickness.
TEST(MeshExtent, IsTheShapesOwnSize) {
    struct Case {
        MeshShape shape;
        Vec3 extent;
    };
    for (Case c : {Case{MeshShape::Box, {1, 2, 3}}, Case{MeshShape::Plane, {1, 0, 3}}, Case{MeshShape::Sphere, {1, 1, 1}},
                   Case{MeshShape::Cylinder, {1, 4, 1}}, Case{MeshShape::Capsule, {1, 4, 1}}}) {
        Mesh m;
        m.shape = c.shape;
        m.size = {1, 2, 3};
        m.radius = 0.5f;
        m.height = 4;
        EXPECT_EQ(m.extent(), c.extent) << int(c.shape);
    }
}

}  // namespace
