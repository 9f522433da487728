// The picture, drawn in this process into a window on Xvfb and read back: meshes where
// they stand (x to the right), lit from the light's side, materials changed at run time,
// the sky's day and night, and the UI over it all in its order, y up. Skips where no X
// server can start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/content/content.h"
#include "platform/core/camera.h"
#include "platform/core/world.h"
#include "platform/ui/gui.h"
#include "platform/ui/image.h"
#include "platform/ui/render_settings.h"
#include "platform/ui/texture.h"
#include "platform/ui/ui.h"
#include "platform/window/font_files.h"
#include "platform/window/screenshot.h"
#include "platform/window/window.h"
#include "platform/window/window_renderer.h"
#include "tests/platform/window/render_fixture.h"

using namespace ph;

namespace {

// Draws two white squares in the GUI pass, 40 × 40 px: 10 px from the top left, and
// under the bottom-right canvas image.
class GuiSquare : public Component {
public:
    void onGui() override {
        Gui& gui = world().service<Ui>()->gui();
        gui.drawTexture({10, 10, 40, 40}, TextureRef(white_));
        gui.drawTexture({1280 - 50, 720 - 50, 40, 40}, TextureRef(white_));
    }
    const Asset* white_ = nullptr;
};

using test::Rgb;

class Render : public test::RenderFixture {};

// The eye stands at (0, 1.6, 0) looking along +z.
const char* kBoxes = R"({ "objects": [
  { "name": "Red", "position": [-1.2, 1.6, 5], "components": [
      { "type": "Mesh", "colour": [1, 0, 0], "unlit": true } ] },
  { "name": "Blue", "position": [1.2, 1.6, 5], "components": [
      { "type": "Mesh", "shape": "Sphere", "colour": [0, 0, 1], "unlit": true } ] },
  { "name": "Hidden", "position": [0, 1.6, 5], "active": false, "components": [
      { "type": "Mesh", "colour": [0, 1, 0], "unlit": true } ] } ] })";

TEST_F(Render, MeshesStandWhereTheyAreWithXToTheRight) {
    load(kBoxes);
    frame();
    const int y = pixels_.height / 2;
    const int red = centreOf({255, 0, 0}, y), blue = centreOf({0, 0, 255}, y);
    ASSERT_GE(red, 0);
    ASSERT_GE(blue, 0);
    EXPECT_LT(red, pixels_.width / 2);
    EXPECT_GT(blue, pixels_.width / 2);
    EXPECT_NEAR(red + blue, pixels_.width, 8);  // mirror images about the centre
    EXPECT_EQ(centreOf({0, 255, 0}, y), -1);    // an inactive object is not drawn
    find("Red").setActive(false);
    find("Hidden").setActive(true);
    frame();
    EXPECT_EQ(centreOf({255, 0, 0}, y), -1);
    EXPECT_NEAR(centreOf({0, 255, 0}, y), pixels_.width / 2, 4);
}

TEST_F(Render, TheLightsSideIsBrighterAndASharedMaterialChangesEverywhere) {
    // Two white boxes turned 45°, so the eye sees a face toward +x and one toward -x;
    // the sun shines toward -x, lighting the +x faces. B casts no shadow onto A.
    load(R"({ "objects": [
      { "name": "Sun", "rotation": [0, -90, 0], "components": [ { "type": "Light", "colour": [1, 1, 1], "ambient": [0.2, 0.2, 0.2] } ] },
      { "name": "A", "position": [-1, 1.6, 5], "rotation": [0, 45, 0], "components": [
          { "type": "Mesh", "material": "materials/Paint" } ] },
      { "name": "B", "position": [1, 1.6, 5], "rotation": [0, 45, 0], "components": [
          { "type": "Mesh", "material": "materials/Paint", "castShadows": false } ] } ] })");
    frame();
    // A's centre column: its left half is the -x face, its right half the +x face.
    const int y = pixels_.height / 2;
    int leftmost = -1, rightmost = -1;
    auto grey = [](Rgb p) { return p.r > 20 && std::abs(p.r - p.b) < 10 && std::abs(p.r - p.g) < 10; };  // not the sky
    for (int x = 0; x < pixels_.width / 2; ++x)
        if (grey(at(x, y))) {
            if (leftmost < 0) leftmost = x;
            rightmost = x;
        }
    ASSERT_GT(rightmost - leftmost, 20);
    const Rgb shade = at(leftmost + 4, y), lit = at(rightmost - 4, y);
    EXPECT_GT(lit.r, shade.r + 60);
    EXPECT_NEAR(shade.r, 0.2 * 0.85 * 255, 12);  // the ambient alone

    RenderSettings* rs = world_->service<RenderSettings>();
    const Asset* paint = content_->findAsset("materials/Paint");
    ASSERT_TRUE(paint);
    rs->setColour(MaterialRef(paint), {0, 1, 0, 1});
    frame();
    EXPECT_EQ(at(rightmost - 4, y).r, 0);
    EXPECT_GT(at(rightmost - 4, y).g, 150);
    EXPECT_GT(at(pixels_.width - 1 - leftmost - 4, y).g, 150);  // B too
    // A main texture set on the shared material: the checker's grout crosses the face.
    rs->setMainTexture(MaterialRef(paint), TextureRef(content_->findAsset("builtin/Checker")));
    frame();
    int darkest = 255, brightest = 0;
    for (int x = (leftmost + rightmost) / 2; x < rightmost - 2; ++x) {  // above the face's middle grout line
        darkest = std::min(darkest, at(x, y + 30).g);
        brightest = std::max(brightest, at(x, y + 30).g);
    }
    EXPECT_GT(brightest - darkest, 30);
}

TEST_F(Render, TheSkyHasADayAndANightLook) {
    load(R"({ "objects": [ { "name": "Nothing" } ] })");
    frame();
    const Rgb day = at(640, 700);
    EXPECT_GT(day.b, 180);
    EXPECT_GT(day.b, day.r);
    RenderSettings* rs = world_->service<RenderSettings>();
    rs->setSkybox(MaterialRef(content_->findAsset("materials/NightSky")));
    frame();
    const Rgb night = at(640, 700);
    EXPECT_LT(night.r + night.g + night.b, 120);
}

TEST_F(Render, TheUiDrawsOverTheSceneInItsOrderWithYUp) {
    load(R"({ "objects": [
      { "name": "Red", "position": [0, 1.6, 3], "components": [ { "type": "Mesh", "colour": [1, 0, 0], "unlit": true } ] },
      { "name": "Gui", "components": [ { "type": "GuiSquare" } ] },
      { "name": "Top", "components": [ { "type": "Canvas", "sortOrder": 1, "referenceResolution": [1280, 720] } ],
        "children": [
          { "name": "Corner", "components": [
              { "type": "UIRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "size": [100, 100] },
              { "type": "Image", "colour": [0, 1, 0, 1] } ] } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas", "referenceResolution": [1280, 720] } ], "children": [
          { "name": "Bar", "components": [
              { "type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [200, 100] },
              { "type": "Image", "colour": [0, 0, 1, 1], "fillAmount": 0.5 } ] },
          { "name": "Under", "components": [
              { "type": "UIRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "size": [300, 300] },
              { "type": "Image", "colour": [1, 1, 0, 1] } ] },
          { "name": "Caption", "components": [
              { "type": "UIRect", "size": [600, 120] }, { "type": "Image", "colour": [0, 0, 0, 1] } ],
            "children": [ { "name": "Text", "components": [
              { "type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
              { "type": "Label", "text": "Hello there", "fontSize": 64, "colour": [1, 1, 1, 1] } ] } ] } ] } ] })");
    world_->find("Gui")->getComponent<GuiSquare>()->white_ = content_->findAsset("builtin/White");
    frame();
    // The bar is at the bottom left (y up), cut at half its width by its fill.
    EXPECT_RGB(at(50, 50), 0, 0, 255);
    EXPECT_RGB(at(150, 50), at(250, 50).r, at(250, 50).g, at(250, 50).b);  // past the fill: what is behind
    // The higher canvas draws over the lower one, and every canvas over the GUI pass.
    EXPECT_RGB(at(1280 - 80, 50), 0, 255, 0);
    EXPECT_RGB(at(1280 - 150, 150), 255, 255, 0);
    EXPECT_RGB(at(1280 - 30, 30), 0, 255, 0);
    // The GUI pass measures from the top left, and draws over the scene.
    EXPECT_RGB(at(30, 720 - 30), 255, 255, 255);
    // The label writes white on the black caption over the red box.
    int white = 0, black = 0;
    for (int x = 640 - 300; x < 640 + 300; ++x) {
        const Rgb p = at(x, 360);
        white += p.r > 200 && p.g > 200 && p.b > 200;
        black += p.r < 30 && p.g < 30 && p.b < 30;
    }
    EXPECT_GT(white, 20);
    EXPECT_GT(black, 200);
    // A disabled image is not drawn.
    find("Canvas/Caption").getComponent<Image>()->setEnabled(false);
    frame();
    EXPECT_RGB(at(530, 305), 255, 0, 0);
}

TEST_F(Render, CamerasDrawInDepthOrderIntoTheirViewportsAndASwitchCutsTheView) {
    // The eye (depth 0) sees the red box ahead; the back camera, turned round, sees the
    // blue one behind: first as an inset in the top right corner, drawn after the eye's
    // view for its higher depth, then, the eye switched off, alone.
    load(R"({ "objects": [
      { "name": "Red", "position": [0, 1.6, 4], "components": [ { "type": "Mesh", "colour": [1, 0, 0], "unlit": true } ] },
      { "name": "Blue", "position": [0, 1.6, -4], "components": [ { "type": "Mesh", "colour": [0, 0, 1], "unlit": true } ] },
      { "name": "Back", "position": [0, 1.6, 0], "rotation": [0, 180, 0], "components": [
          { "type": "Camera", "depth": 1, "near": 0.1, "viewport": { "x": 0.75, "y": 0.75, "width": 0.25, "height": 0.25 } } ] } ] })");
    frame();
    EXPECT_RGB(at(640, 360), 255, 0, 0);
    EXPECT_RGB(at(1280 - 160, 720 - 90), 0, 0, 255);   // the inset's centre
    EXPECT_NE(at(1280 - 330, 720 - 90).b, 255);        // left of the inset: the eye's sky
    // Depth decides, not the file: with the inset lower, the full view covers it.
    find("Back").getComponent<Camera>()->depth = -1;
    frame();
    EXPECT_NE(at(1280 - 160, 720 - 90).b, 255);
    // Switching the eye off cuts to the back camera; what it does not cover is black.
    find("Back").getComponent<Camera>()->depth = 1;
    find("Eye").getComponent<Camera>()->setEnabled(false);
    frame();
    EXPECT_RGB(at(640, 360), 0, 0, 0);
    EXPECT_RGB(at(1280 - 160, 720 - 90), 0, 0, 255);
    find("Back").getComponent<Camera>()->viewport = {};
    frame();
    EXPECT_RGB(at(640, 360), 0, 0, 255);
}

TEST_F(Render, AFullScreenCameraOverAnotherCostsOneView) {
    // The eye (depth 0) looks at red, a full-screen camera above it (depth 1), turned
    // round, at blue: the picture is the top one's, and its draw calls are those of the
    // top camera alone, as if the eye were off.
    load(R"({ "objects": [
      { "name": "Red", "position": [0, 1.6, 4], "components": [ { "type": "Mesh", "colour": [1, 0, 0], "unlit": true } ] },
      { "name": "Blue", "position": [0, 1.6, -4], "components": [ { "type": "Mesh", "colour": [0, 0, 1], "unlit": true } ] },
      { "name": "Ball", "position": [0.5, 1.6, -4], "components": [ { "type": "Mesh", "shape": "Sphere", "colour": [0, 1, 0] } ] },
      { "name": "Back", "position": [0, 1.6, 0], "rotation": [0, 180, 0], "components": [
          { "type": "Camera", "depth": 1, "near": 0.1 } ] } ] })");
    frame();
    EXPECT_RGB(at(640, 360), 0, 0, 255);
    EXPECT_EQ(renderer_->lastViews(), 1);
    const int both = renderer_->lastDrawCalls();
    find("Eye").getComponent<Camera>()->setEnabled(false);
    frame();
    EXPECT_RGB(at(640, 360), 0, 0, 255);
    EXPECT_EQ(renderer_->lastDrawCalls(), both);
    // An inset for the top camera leaves the eye's view to draw round it: two views.
    find("Eye").getComponent<Camera>()->setEnabled(true);
    find("Back").getComponent<Camera>()->viewport = {0.75f, 0.75f, 0.25f, 0.25f};
    frame();
    EXPECT_RGB(at(640, 360), 255, 0, 0);
    EXPECT_EQ(renderer_->lastViews(), 2);
    EXPECT_GT(renderer_->lastDrawCalls(), both);
}

TEST_F(Render, ASliderShowsItsValueByItsFillAndItsKnob) {
    // 400 × 20 px at the screen's centre, from 440 to 840; a value of 0.75 of 0..1.
    load(R"({ "objects": [
      { "name": "Canvas", "components": [ { "type": "Canvas", "referenceResolution": [1280, 720] } ], "children": [
        { "name": "Volume", "components": [
            { "type": "UIRect", "size": [400, 20] }, { "type": "Image", "colour": [0.2, 0.2, 0.2, 1] },
            { "type": "Slider", "value": 0.75, "fillImage": "Canvas/Volume/Fill" } ],
          "children": [ { "name": "Fill", "components": [
            { "type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
            { "type": "Image", "colour": [1, 0.5, 0, 1] } ] } ] } ] } ] })");
    frame();
    EXPECT_RGB(at(450, 360), 255, 128, 0);  // filled
    EXPECT_RGB(at(830, 360), 51, 51, 51);   // the track past the value
    EXPECT_RGB(at(740, 360), 250, 250, 250);  // the knob at 440 + 0.75 × 400
}

}  // namespace

PH_COMPONENT(GuiSquare);
