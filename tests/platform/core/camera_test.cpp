// Cameras: defaults, which one is the main camera, the render order, and the rays and
// points through a viewport, headless as in the window.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/content/content.h"
#include "platform/core/camera.h"
#include "tests/platform/core/code_scenes.h"

using namespace ph;
using ph::test::CaseWorld;

namespace {

constexpr float kTan30 = 0.57735027f;

// The order of these calls is the creation order of the cameras, which settles both the choice of
// main camera and ties in depth.
Camera* addCamera(World& w, Scene& s, const char* name, const char* tag, float depth = 0) {
    Object* o = w.createObject(name, nullptr, &s);
    o->setTag(tag);
    Camera* c = o->addComponent<Camera>();
    c->depth = depth;
    return c;
}

TEST(Camera, Defaults) {
    Camera c;
    EXPECT_EQ(c.fieldOfView, 60);
    EXPECT_FLOAT_EQ(c.near, 0.3f);
    EXPECT_EQ(c.far, 1000);
    EXPECT_EQ(c.depth, 0);
    EXPECT_EQ(c.viewport, (ViewportRect{0, 0, 1, 1}));
}

TEST(Camera, MainIsTheFirstEnabledOnAnActiveObjectTaggedMainCamera) {
    struct Case {
        const char* what;
        // Runs after the scene has loaded, so the rows show that main goes by the tags, enabled
        // flags and active state at the time of the call, not by a choice made at load.
        std::function<void(Camera& a, Camera& b, Camera& c)> change;  // a untagged, b and c tagged
        const char* main;  // the main camera's object, or "" for none
    } cases[] = {
        {"creation order decides", [](Camera&, Camera&, Camera&) {}, "B"},
        {"a disabled camera is skipped", [](Camera&, Camera& b, Camera&) { b.setEnabled(false); }, "C"},
        {"so is one on an inactive object", [](Camera&, Camera& b, Camera&) { b.object().setActive(false); }, "C"},
        {"the tag is read when asked", [](Camera& a, Camera&, Camera&) { a.object().setTag("MainCamera"); }, "A"},
        {"retagged away", [](Camera&, Camera& b, Camera&) { b.object().setTag("Untagged"); }, "C"},
        {"none left", [](Camera&, Camera& b, Camera& c) { b.setEnabled(false); c.object().setActive(false); }, ""},
        {"depth does not matter", [](Camera&, Camera& b, Camera&) { b.depth = 5; }, "B"},
    };
    for (const Case& c : cases) {
        CaseWorld w;
        Camera *a = nullptr, *b = nullptr, *cc = nullptr;
        // Adding a scene only stores the builder; load runs it, so the three pointers stay null
        // until then.
        w.scenes.add("S", [&](World& world, Scene& s) {
            a = addCamera(world, s, "A", "Untagged");
            b = addCamera(world, s, "B", "MainCamera");
            cc = addCamera(world, s, "C", "MainCamera");
        });
        ASSERT_TRUE(w.load());
        c.change(*a, *b, *cc);
        Camera* m = Camera::main(w.world);
        EXPECT_EQ(m ? m->object().name() : "", c.main) << c.what;
    }
}

TEST(Camera, EveryEnabledCameraRendersInAscendingDepth) {
    CaseWorld w;
    w.scenes.add("S", [&](World& world, Scene& s) {
        // Front and Tie share depth 0 and keep their creation order. Off, at depth 1, would come
        // between Tie and Inset if it were enabled.
        addCamera(world, s, "Front", "MainCamera", 0);
        addCamera(world, s, "Inset", "Untagged", 2);
        addCamera(world, s, "Sky", "Untagged", -1);
        addCamera(world, s, "Tie", "Untagged", 0);
        addCamera(world, s, "Off", "Untagged", 1)->setEnabled(false);
    });
    ASSERT_TRUE(w.load());
    std::vector<Camera*> order;
    Camera::rendering(w.world, order);
    std::vector<std::string> names;
    for (Camera* c : order) names.push_back(c->object().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Sky", "Front", "Tie", "Inset"}));
}

// What shows is what is not drawn over: a camera whose rectangle a later one covers
// whole (in pixels) is left out, however many cameras lie between.
TEST(Camera, ShownLeavesOutWhatALaterViewCoversWhole) {
    struct Case {
        const char* what;
        // An empty {} is the whole screen. On the 1280 by 720 screen set below, a height of 0.999
        // is 719.28 pixels, which leaves one row uncovered; a width of 0.0001 is 0.128 of a pixel,
        // which comes to none, so that camera is dropped though it is on top.
        ViewportRect under, over;  // depths 0 and 1
        std::vector<std::string> shown;
    } cases[] = {
        {"two full screens: the top one", {}, {}, {"Over"}},
        {"an inset over a full screen: both", {}, {0.75f, 0.75f, 0.25f, 0.25f}, {"Under", "Over"}},
        {"an inset under a full screen: the full one", {0.75f, 0.75f, 0.25f, 0.25f}, {}, {"Over"}},
        {"halves side by side: both", {0, 0, 0.5f, 1}, {0.5f, 0, 0.5f, 1}, {"Under", "Over"}},
        {"a pixel left uncovered keeps it", {}, {0, 0, 1, 0.999f}, {"Under", "Over"}},
        {"under a rounding of the same pixels: gone", {0, 0, 1, 0.9999f}, {}, {"Over"}},
        {"no pixel at all: gone", {}, {0.5f, 0.5f, 0.0001f, 0.0001f}, {"Under"}},
    };
    for (const Case& c : cases) {
        CaseWorld w;
        w.scenes.add("S", [&](World& world, Scene& s) {
            // Over is created before Under, against the depth order, so a result of Under, Over
            // has to come from depth.
            addCamera(world, s, "Over", "Untagged", 1)->viewport = c.over;
            addCamera(world, s, "Under", "MainCamera", 0)->viewport = c.under;
        });
        ASSERT_TRUE(w.load());
        w.world.setScreen({1280, 720});
        std::vector<Camera*> shown;
        Camera::shown(w.world, w.world.screen(), shown);
        std::vector<std::string> names;
        for (Camera* cam : shown) names.push_back(cam->object().name());
        EXPECT_EQ(names, c.shown) << c.what;
    }
    // Covered by the last of three, through an inset between: only the last draws.
    CaseWorld w;
    w.scenes.add("S", [&](World& world, Scene& s) {
        addCamera(world, s, "Fallback", "Untagged", 0);
        // Half the width by half the height covers only a quarter of the screen. Comparing
        // Fallback with just its next neighbour in depth would keep it; it has to be tested
        // against Player too.
        addCamera(world, s, "Inset", "Untagged", 5)->viewport = {0, 0, 0.5f, 0.5f};
        addCamera(world, s, "Player", "MainCamera", 10);
    });
    ASSERT_TRUE(w.load());
    std::vector<Camera*> shown;
    Camera::shown(w.world, w.world.screen(), shown);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->object().name(), "Player");
}

TEST(Camera, ViewportRaysStartOnTheNearPlane) {
    CaseWorld w;
    Camera* cam = nullptr;
    w.scenes.add("S", [&](World& world, Scene& s) {
        cam = addCamera(world, s, "Eye", "MainCamera");
        cam->object().setPosition({1, 2, 3});
        cam->object().setEulerAngles({0, 90, 0});  // looking along +x
    });
    ASSERT_TRUE(w.load());
    w.world.setScreen({1000, 500});
    const float aspect = 2;
    struct Case {
        Vec2 point;
        // Viewport points run from (0, 0) at the bottom left to (1, 1) at the top right. For (1,
        // 1) the sideways and upward parts are 1.155 and 0.577, the half width and half height of
        // the view one unit ahead.
        Vec3 localDir;  // in the camera's axes before normalising: x right, y up, z forward
    } cases[] = {
        {{0.5f, 0.5f}, {0, 0, 1}},
        {{1, 1}, {kTan30 * aspect, kTan30, 1}},
        {{0, 0.5f}, {-kTan30 * aspect, 0, 1}},
        {{0.5f, 0}, {0, -kTan30, 1}},
    };
    for (const Case& c : cases) {
        // The near distance is measured along the forward axis, not along the ray: for (1, 1) the
        // unnormalised direction is 1.633 long, so the ray starts about 0.49 from the eye, not
        // 0.3.
        const Ray r = cam->viewportPointToRay(c.point);
        const Vec3 want = normalized(cam->object().rotation() * c.localDir);
        EXPECT_NEAR(r.direction.x, want.x, 1e-5f);
        EXPECT_NEAR(r.direction.y, want.y, 1e-5f);
        EXPECT_NEAR(r.direction.z, want.z, 1e-5f);
        // On the near plane: 0.3 m in front along the forward axis.
        EXPECT_NEAR(dot(r.origin - Vec3{1, 2, 3}, cam->object().forward()), 0.3f, 1e-5f);
        // And back: the ray's points land on the same viewport point.
        const Vec3 v = cam->worldToViewportPoint(r.at(7));
        EXPECT_NEAR(v.x, c.point.x, 1e-4f);
        EXPECT_NEAR(v.y, c.point.y, 1e-4f);
    }
    const Ray centre = cam->viewportPointToRay({0.5f, 0.5f});
    // The eye is at x = 1 and looks along +x, so the near plane adds 0.3 to that.
    EXPECT_NEAR(centre.origin.x, 1.3f, 1e-5f);
    // A half-width inset sees the screen's aspect halved.
    cam->viewport = {0.5f, 0, 0.5f, 1};
    // Half of 1000 is 500 pixels, against a height of 500. The viewport changes only here, after
    // the cases, which count on the full screen's aspect of 2.
    EXPECT_FLOAT_EQ(cam->aspect(), 1);
}

TEST(Camera, ViewportIsSetInSceneFilesAsARecord) {
    // The world is given a pointer to the content, so the content is declared first and outlives
    // it.
    Content content;
    content.addScene("S", R"({ "objects": [ { "name": "Eye", "tag": "MainCamera", "components": [
        { "type": "Camera", "fieldOfView": 40, "depth": 3, "viewport": { "x": 0.75, "width": 0.25, "height": 0.25 } } ] } ] })");
    World world;
    world.setLogToStderr(false);
    world.setSceneSource(&content);
    std::vector<std::string> errors;
    ASSERT_TRUE(world.loadSceneNow(0, errors)) << (errors.empty() ? "" : errors[0]);
    Camera* c = Camera::main(world);
    ASSERT_TRUE(c);
    // The record leaves out y, which stays 0. The other numbers are exact in binary, so plain
    // equality holds.
    EXPECT_EQ(c->viewport, (ViewportRect{0.75f, 0, 0.25f, 0.25f}));
    EXPECT_EQ(c->fieldOfView, 40);
    EXPECT_EQ(c->depth, 3);
}

}  // namespace
