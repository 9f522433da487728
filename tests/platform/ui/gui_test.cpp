// The immediate GUI pass: texture draws collected per frame for the renderer, and the
// screen and texture size queries the reticle is placed with.
#include <gtest/gtest.h>

#include "platform/ui/gui.h"
#include "platform/ui/texture.h"
#include "tests/platform/ui/ui_world.h"

using namespace ph;
using ph::test::UiWorld;

namespace {

// Draws its texture at a rectangle in the GUI pass, as the reticle does; `every`
// frames only, to show a frame without draws.
class GuiDrawer : public Component {
public:
    TextureRef texture;
    Vec2 at, size{10, 10};
    int every = 1;
    void onGui() override {
        if (time().frame % uint64_t(every) == 0)
            world().service<Ui>()->gui().drawTexture({at.x, at.y, size.x, size.y}, texture);
    }
};
PH_COMPONENT(GuiDrawer, PH_FIELD(texture), PH_FIELD(at), PH_FIELD(size), PH_FIELD(every));

// Keeps where it draws as a rectangle field, as the reticle does.
class GuiRectDrawer : public Component {
public:
    TextureRef texture;
    Rect where;
    void onGui() override { world().service<Ui>()->gui().drawTexture(where, texture); }
};
PH_COMPONENT(GuiRectDrawer, PH_FIELD(texture), PH_FIELD(where));

TEST(UiGui, DrawsOfAFrameAreCollectedInCallOrderAndDroppedNextFrame) {
    UiWorld w(R"({ "objects": [
      { "name": "Reticle", "components": [ { "type": "GuiDrawer", "texture": "builtin/Reticle", "at": [944, 524],
                                             "size": [32, 32] } ] },
      { "name": "Use", "components": [ { "type": "GuiDrawer", "texture": "builtin/UseReticle", "every": 2 } ] },
      { "name": "Empty", "components": [ { "type": "GuiDrawer", "texture": "builtin/White", "size": [0, 10] } ] } ] })");
    Gui& gui = w.ui->gui();
    auto names = [&] {
        std::vector<std::string> out;
        for (const GuiDraw& d : gui.draws()) out.push_back(d.texture.name());
        return out;
    };
    w.frames(1);  // frame 1: the use reticle skips odd frames; a rectangle of no area draws nothing
    EXPECT_EQ(names(), std::vector<std::string>{"builtin/Reticle"});
    EXPECT_EQ(gui.draws()[0].rect, (Rect{944, 524, 32, 32}));
    w.frames(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"builtin/Reticle", "builtin/UseReticle"}));
    w.at("Reticle").setActive(false);
    w.frames(1);
    EXPECT_EQ(names(), std::vector<std::string>{});
}

// A rectangle is a record: scene files write it, scripts read and write its parts.
TEST(UiGui, ARectangleFieldIsWrittenByTheSceneAndReadByScripts) {
    UiWorld w(R"({ "objects": [ { "name": "Reticle", "components": [ { "type": "GuiRectDrawer",
        "texture": "builtin/Reticle", "where": { "x": 944, "y": 524, "width": 32, "height": 32 } } ] } ] })");
    w.frames(1);
    ASSERT_EQ(w.ui->gui().draws().size(), 1u);
    EXPECT_EQ(w.ui->gui().draws()[0].rect, (Rect{944, 524, 32, 32}));
    Expr e;
    std::string error;
    ASSERT_TRUE(Expr::parse("GuiRectDrawer.where.width", e, error)) << error;
    JsonValue v;
    ASSERT_TRUE(e.read(w.world, v, error)) << error;
    EXPECT_EQ(v.asNumber(), 32);
    ASSERT_TRUE(Expr::parse("GuiRectDrawer.where.x", e, error)) << error;
    ASSERT_TRUE(e.write(w.world, JsonValue::number(10), {}, error)) << error;
    w.frames(1);
    EXPECT_EQ(w.ui->gui().draws()[0].rect, (Rect{10, 524, 32, 32}));
}

TEST(UiGui, ScreenAndTextureSizesPlaceTheReticle) {
    UiWorld w(R"({ "objects": [] })", {1080, 1920});
    Gui& gui = w.ui->gui();
    EXPECT_EQ(gui.screenWidth(), 1080);
    EXPECT_EQ(gui.screenHeight(), 1920);
    const Asset* reticle = w.content.findAsset("builtin/Reticle");
    ASSERT_NE(reticle, nullptr);
    EXPECT_EQ(gui.textureSize(TextureRef(reticle)), (TextureSize{32, 32}));
    EXPECT_EQ(gui.textureSize(TextureRef()), (TextureSize{0, 0}));
    // Every texture made in code exists, with pixels of the size it says.
    for (const BuiltinTexture& b : builtinTextures()) {
        const TextureData* t = texturePixels(w.content.findAsset(b.name));
        ASSERT_NE(t, nullptr) << b.name;
        EXPECT_EQ(t->rgba.size(), size_t(t->width) * size_t(t->height) * 4) << b.name;
    }
}

}  // namespace
