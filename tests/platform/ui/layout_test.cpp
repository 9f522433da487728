// Layout: rectangles from anchors, pivot, size and offset; the canvas scale; and that
// the layout is kept until something it depends on changes.
#include <gtest/gtest.h>

#include "platform/script/expr.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui_rect.h"
#include "tests/platform/ui/ui_world.h"

namespace ph {
// Checks UI layout in three layers: the arithmetic for one rectangle, called directly without a
// world; the scale a canvas takes from the screen; and whole scenes, where Ui keeps rectangles and
// lists what to draw. The scene tests build a UiWorld from JSON, change it through setters,
// scripts or the hierarchy, and ask Ui again, so a stale answer shows as a wrong rectangle, list
// or layout count. Rectangles are in px with y growing upwards. The printer stands in ph because
// GoogleTest finds it by argument-dependent lookup, and it makes failed comparisons readable.
static void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "}";
}
}  // namespace ph

using namespace ph;
using ph::test::UiWorld;

namespace {

// The expected values follow one rule for each axis: the length is the parent's times (anchorMax -
// anchorMin) plus size, and the start is the anchorMin point plus offset minus pivot times size.
// For the inset row, x = 100 + 0.5 * 20 = 110 and the width is 400 - 20 = 380.
TEST(UiLayout, RectFromAnchorsPivotSizeAndOffset) {
    const Rect parent{100, 50, 400, 200};
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, size, offset;
        // Multiplies size and offset only, as the parent is already in px. At scale 2 the box is
        // 200 wide and starts at 300 + 10 * 2 - 200 / 2 = 220.
        float scale;
        // In the last row the start uses the size before it is clamped: 300 + 0.5 * 10 = 305, with
        // a width of 0. Clamping first would give 300.
        Rect expect;
    } cases[] = {
        {"centred box", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 40}, {0, 0}, 1, {250, 130, 100, 40}},
        {"moved by the offset", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 40}, {10, -20}, 1, {260, 110, 100, 40}},
        {"bottom-left corner, pivot there", {0, 0}, {0, 0}, {0, 0}, {30, 30}, {5, 5}, 1, {105, 55, 30, 30}},
        {"top-right corner, pivot there", {1, 1}, {1, 1}, {1, 1}, {30, 30}, {0, 0}, 1, {470, 220, 30, 30}},
        {"stretched over the parent", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, 1, {100, 50, 400, 200}},
        {"stretched, inset by a negative size", {0, 0}, {1, 1}, {.5f, .5f}, {-20, -10}, {0, 0}, 1, {110, 55, 380, 190}},
        {"a bar along the bottom", {0, 0}, {1, 0}, {.5f, 0}, {0, 20}, {0, 0}, 1, {100, 50, 400, 20}},
        {"canvas units scaled to px", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 40}, {10, 0}, 2, {220, 110, 200, 80}},
        {"a negative size stops at nothing", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {-10, 5}, {0, 0}, 1, {305, 147.5f, 0, 5}},
    };
    for (const Case& c : cases) {
        UIRect r;
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        r.size = c.size;
        r.offset = c.offset;
        EXPECT_EQ(layOutRect(r, parent, c.scale), c.expect) << c.what;
    }
}

// The scene sets no reference, so the expected scales rest on Canvas defaulting to 1920 x 1080. At
// 2400 x 1080 the width ratio is 1.25 and the height ratio 1; a match of 0.5 takes their geometric
// mean, about 1.118, where a plain average would give 1.125.
TEST(UiLayout, CanvasScalesItsReferenceToTheScreen) {
    struct Case {
        Screen screen;
        float match;
        float scale;
    } cases[] = {
        {{1920, 1080}, 0.5f, 1},
        {{1280, 720}, 0.0f, 2.0f / 3},
        {{1280, 720}, 1.0f, 2.0f / 3},
        {{2400, 1080}, 0.0f, 1.25f},           // a wide phone, by its width
        {{2400, 1080}, 1.0f, 1.0f},            // by its height
        {{2400, 1080}, 0.5f, std::sqrt(1.25f)},  // halfway, in log space
        {{1080, 1920}, 0.5f, std::sqrt((1080.0f / 1920) * (1920.0f / 1080))},  // portrait: 1
    };
    for (const Case& c : cases) {
        UiWorld w(R"({ "objects": [ { "name": "C", "components": [ { "type": "Canvas" } ] } ] })", c.screen);
        Canvas& canvas = w.get<Canvas>("C");
        canvas.setMatch(c.match);
        EXPECT_NEAR(w.ui->scaleOf(canvas), c.scale, 1e-5f) << c.screen.width << "x" << c.screen.height << " match " << c.match;
    }
}

// On a 1920 x 1080 screen Panel spans x 760 to 1160 and y 440 to 640, so Corner, pinned by its
// top-right corner, starts at 1160 - 50 = 1110 and 640 - 50 = 590. Side is there to become
// Corner's parent later.
const char* kPanel = R"({ "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Panel", "components": [ { "type": "UIRect", "size": [400, 200] }, { "type": "Image" } ], "children": [
      { "name": "Corner", "components": [
        { "type": "UIRect", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "size": [50, 50] },
        { "type": "Image" } ] } ] },
    { "name": "Side", "components": [ { "type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0] } ] } ] } ] })";

TEST(UiLayout, KeptUntilSomethingItDependsOnChanges) {
    UiWorld w(kPanel);
    UIRect& corner = w.get<UIRect>("Canvas/Panel/Corner");
    EXPECT_EQ(w.ui->screenRect(corner), (Rect{1110, 590, 50, 50}));
    // Read after a first query, so the initial layout is already counted and later growth can only
    // come from the steps below.
    const uint64_t first = w.ui->layoutCount();

    // Frames, hit tests, showing and hiding, colours and fills: no layout.
    w.frames(3);
    w.ui->hitTest({1000, 600});
    w.at("Canvas/Panel").setActive(false);
    w.at("Canvas/Panel").setActive(true);
    w.get<Image>("Canvas/Panel").setFill(0.5f);
    w.get<Image>("Canvas/Panel").setColour({1, 0, 0, 1});
    w.ui->drawList();
    EXPECT_EQ(w.ui->layoutCount(), first);

    // The steps add up, so their order matters: the rows after the screen change expect scale 2,
    // and the last one also keeps the script's offset of -10. Side is then 200 px square, which
    // puts Corner at 200 - 100 - 20 = 80.
    struct Change {
        const char* what;
        std::function<void()> make;
        Rect corner;  // afterwards
    } changes[] = {
        {"a setter", [&] { w.get<UIRect>("Canvas/Panel").setSize({600, 200}); }, {1210, 590, 50, 50}},
        {"the screen size", [&] { w.world.setScreen({3840, 2160}); }, {2420, 1180, 100, 100}},
        {"a script's field write",
         [&] {
             Expr e;
             std::string error;
             // A failed ASSERT returns from this lambda only; the loop still goes on to compare
             // the rectangle.
             ASSERT_TRUE(Expr::parse("UIRect@Canvas/Panel/Corner.offset", e, error)) << error;
             ASSERT_TRUE(e.write(w.world, JsonValue::array({JsonValue::number(-10), JsonValue::number(0)}), {}, error)) << error;
         },
         {2400, 1180, 100, 100}},
        {"a new parent", [&] { w.at("Canvas/Panel/Corner").setParent(&w.at("Canvas/Side"), false); }, {80, 100, 100, 100}},
    };
    for (const Change& c : changes) {
        uint64_t before = w.ui->layoutCount();
        c.make();
        EXPECT_EQ(w.ui->screenRect(corner), c.corner) << c.what;
        // One more, counted over both the change and the query: zero would mean a stale layout,
        // two a repeated one.
        EXPECT_EQ(w.ui->layoutCount(), before + 1) << c.what;
    }
}

// Top comes first in the scene but has the higher sortOrder, so it is drawn last, over Main.
// Within a canvas a parent precedes its children, and an object's image precedes its label.
TEST(UiLayout, DrawOrderFollowsSortOrderThenTheHierarchy) {
    UiWorld w(R"({ "objects": [
      { "name": "Top", "components": [ { "type": "Canvas", "sortOrder": 2 } ], "children": [
        { "name": "T", "components": [ { "type": "UIRect" }, { "type": "Image" } ] } ] },
      { "name": "Main", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "A", "components": [ { "type": "UIRect" }, { "type": "Image" }, { "type": "Label" } ], "children": [
          { "name": "A1", "components": [ { "type": "UIRect" }, { "type": "Image" } ] } ] },
        { "name": "B", "active": false, "components": [ { "type": "UIRect" }, { "type": "Image" } ] } ] } ] })");
    std::vector<std::string> order;
    for (const Ui::DrawItem& item : w.ui->drawList()) {
        // Inactive elements stay in the list and are told apart by drawn(), so whoever walks the
        // list has to check it.
        order.push_back(item.graphic->object().path() + (item.isImage ? "#Image" : "#Label") + (item.drawn() ? "" : " (hidden)"));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Main/A#Image", "Main/A#Label", "Main/A/A1#Image", "Main/B#Image (hidden)",
                                                "Top/T#Image"}));
    // A new element appears in the list; a destroyed one leaves it.
    w.world.destroyNow(&w.at("Main/A/A1"));
    // Created after B, so it is expected behind B among Main's children and still ahead of the Top
    // canvas.
    Object* c = w.world.createObject("C", &w.at("Main"));
    c->addComponent<UIRect>();
    c->addComponent<Image>();
    order.clear();
    for (const Ui::DrawItem& item : w.ui->drawList())
        if (item.isImage) order.push_back(item.graphic->object().path());
    EXPECT_EQ(order, (std::vector<std::string>{"Main/A", "Main/B", "Main/C", "Top/T"}));
}

}  // namespace
