// What the window draws of the effects, read back from Xvfb: a figure's parts where its
// pose puts them, from the frame the pose is named; particles while an effect plays and
// until the last has run out; the highlight outline only while it is enabled, and only
// round its object. Skips where no X server can start.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/figure.h"
#include "platform/core/highlight_effect.h"
#include "platform/core/particles.h"
#include "platform/core/pose_source.h"
#include "tests/platform/window/render_fixture.h"

using namespace ph;
using test::Rgb;

namespace {

// Names the pose its scene sets, as a clip player would.
class ErPoser : public Component, public PoseSource {
public:
    std::string clip;
    const std::string& poseName() const override { return clip; }
};
PH_COMPONENT(ErPoser, PH_FIELD(clip));

class EffectsRender : public test::RenderFixture {
protected:
    // How many pixels in the picture pass `test`, and the highest row (from the bottom) of them.
    template <class F>
    std::pair<int, int> countAndTop(F&& test) const {
        int n = 0, top = -1;
        for (int y = 0; y < pixels_.height; ++y)
            for (int x = 0; x < pixels_.width; ++x)
                if (test(at(x, y))) ++n, top = std::max(top, y);
        return {n, top};
    }
};

bool reddish(Rgb p) { return p.r > 120 && p.g < 60 && p.b < 60; }
bool greenish(Rgb p) { return p.g > 120 && p.r < 60 && p.b < 60; }

// The eye at (0, 1.6, 0) looks along +z; the teacher 3 m ahead faces it, her forearms
// red and her torso green.
const char* kTeacher = R"({ "objects": [
  { "name": "Teacher", "position": [0, 0, 3], "rotation": [0, 180, 0], "components": [
      { "type": "ErPoser" },
      { "type": "Figure", "parts": [ { "part": "LeftForearm", "colour": [1, 0, 0] }, { "part": "RightForearm", "colour": [1, 0, 0] },
                                     { "part": "Torso", "colour": [0, 1, 0] } ] } ] } ] })";

TEST_F(EffectsRender, AFigureIsDrawnInItsPoseFromTheFrameThePoseIsNamed) {
    load(kTeacher);
    frame();
    const auto [torso, torsoTop] = countAndTop(greenish);
    const auto [hands, handsTop] = countAndTop(reddish);
    ASSERT_GT(torso, 2000) << "the torso, at the picture's centre";
    ASSERT_GT(hands, 200);
    EXPECT_LT(handsTop, torsoTop) << "standing: the forearms hang below the shoulders";

    find("Teacher").getComponent<ErPoser>()->clip = "Attack";
    frame();  // named before the frame: drawn in it
    const auto [raised, raisedTop] = countAndTop(reddish);
    EXPECT_GT(raised, 200);
    EXPECT_GT(raisedTop, torsoTop + 40) << "attacking: the forearms over the head";

    find("Teacher").getComponent<Figure>()->setEnabled(false);
    frame();
    EXPECT_EQ(countAndTop(greenish).first, 0) << "a disabled figure is not drawn";
    EXPECT_EQ(countAndTop(reddish).first, 0);
}

TEST_F(EffectsRender, ParticlesAreDrawnWhilePlayingAndUntilTheLastHasRunOut) {
    // Green smoke 4 m ahead, rising from below the eye into the middle of the picture.
    load(R"({ "objects": [ { "name": "Gas", "position": [0, 0.6, 4], "components": [ { "type": "Particles", "preset": "GreenSmoke" } ] } ] })");
    auto green = [](Rgb p) { return p.g > p.r + 40 && p.g > p.b + 40; };
    for (int i = 0; i < 60; ++i) frame();
    const int playing = countAndTop(green).first;
    EXPECT_GT(playing, 3000) << "a second of smoke";

    Particles* gas = find("Gas").getComponent<Particles>();
    gas->object().setActive(false);
    frame();
    EXPECT_GT(countAndTop(green).first, playing / 2) << "switched off, what is alive is still drawn";
    while (gas->live() > 0) frame();
    frame();
    EXPECT_EQ(countAndTop(green).first, 0) << "and nothing once it has run out";
}

TEST_F(EffectsRender, TheOutlineIsDrawnOnlyWhileEnabledAndOnlyRoundItsObject) {
    // A grey box 5 m ahead, a child of the highlighted object; a magenta outline 4 px wide.
    load(R"({ "objects": [
      { "name": "Item", "position": [0, 1.6, 5], "rotation": [0, 30, 0],
        "components": [ { "type": "HighlightEffect", "colour": [1, 0, 1, 1], "width": 4 } ],
        "children": [ { "name": "Box", "components": [ { "type": "Mesh", "colour": [0.5, 0.5, 0.5], "unlit": true } ] } ] },
      { "name": "Other", "position": [2.5, 1.6, 5], "components": [ { "type": "Mesh", "colour": [0, 0, 1], "unlit": true } ] } ] })");
    frame();
    const TextureData on = pixels_;
    auto magenta = [](Rgb p) { return p.r > 200 && p.g < 60 && p.b > 200; };
    EXPECT_GT(countAndTop(magenta).first, 300) << "a ring round the box";

    find("Item").getComponent<HighlightEffect>()->setEnabled(false);
    frame();  // switched off before the frame: gone in it
    EXPECT_EQ(countAndTop(magenta).first, 0);

    // The box on screen, without the outline.
    int left = pixels_.width, right = -1, bottom = pixels_.height, top = -1;
    for (int y = 0; y < pixels_.height; ++y)
        for (int x = 0; x < pixels_.width; ++x) {
            const Rgb p = at(x, y);
            if (std::abs(p.r - 128) < 6 && std::abs(p.g - 128) < 6 && std::abs(p.b - 128) < 6) {
                left = std::min(left, x), right = std::max(right, x);
                bottom = std::min(bottom, y), top = std::max(top, y);
            }
        }
    ASSERT_GT(right - left, 50);
    // The pair differs only outside the box and within the outline's width of it.
    const int reach = 4 + 2;
    int differing = 0, astray = 0, inside = 0;
    for (int y = 0; y < pixels_.height; ++y)
        for (int x = 0; x < pixels_.width; ++x) {
            const size_t i = (size_t(pixels_.height - 1 - y) * size_t(pixels_.width) + size_t(x)) * 4;
            if (std::equal(&on.rgba[i], &on.rgba[i + 3], &pixels_.rgba[i])) continue;
            ++differing;
            if (x < left - reach || x > right + reach || y < bottom - reach || y > top + reach) ++astray;
            const Rgb p = at(x, y);
            if (std::abs(p.r - 128) < 6 && std::abs(p.g - 128) < 6 && std::abs(p.b - 128) < 6) ++inside;
        }
    EXPECT_GT(differing, 300);
    EXPECT_EQ(astray, 0) << "nothing changes away from the object";
    EXPECT_EQ(inside, 0) << "the box itself is drawn as it was";

    find("Item").getComponent<HighlightEffect>()->setEnabled(true);
    frame();
    EXPECT_TRUE(std::equal(on.rgba.begin(), on.rgba.end(), pixels_.rgba.begin())) << "back on: the same picture";
}

}  // namespace
