// Textures from files, materials and the sky box, with small content folders.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/content/content.h"
#include "platform/core/world.h"
#include "platform/ui/render_settings.h"
#include "platform/ui/texture.h"
#include "tests/platform/ui/ui_world.h"
#include "tests/support/expr_cases.h"

using namespace ph;

namespace {

// Loads small content folders from disk and follows textures and materials from file to script.
// Content reads the files and collects errors; RenderSettings then holds what changes at run time,
// such as a material's swapped texture or the sky box, and script expressions and named values
// read that state back. Most tests go through ContentWorld, which ties a Content to a World with
// its services, and they check the collected errors themselves because one folder is broken on
// purpose. Material parsing is also tested alone, on text with a stub resolver.
const std::string kFixtures = std::string(PH_TEST_DIR) + "/platform/ui/fixtures/";

// Member order matters twice. Content::open fills errors while content is being initialised, so
// errors must be constructed before it. The world holds a plain pointer to the content as its
// scene source, so it is declared last and destroyed first.
struct ContentWorld {
    std::vector<std::string> errors;
    std::unique_ptr<Content> content;
    World world;
    explicit ContentWorld(const std::string& folder) : content(Content::open(kFixtures + folder, errors)) {
        world.setLogToStderr(false);
        world.setSceneSource(content.get());
        installServices(world);
    }
    const Asset* asset(const char* name, AssetKind kind) {
        std::string error;
        const Asset* a = content->findAsset(name);
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value. A missing asset is therefore reported here and still returned as null.
        EXPECT_TRUE(a && a->kind == kind) << name;
        return a;
    }
};

TEST(UiTextures, FilesDecodeWhenFirstNeeded) {
    ContentWorld w("good");
    // Stops here if the folder did not open cleanly, as later failures would only repeat that
    // cause.
    ASSERT_EQ(w.errors, std::vector<std::string>{});
    const TextureData* grass = texturePixels(w.asset("textures/Grass", AssetKind::Texture));
    ASSERT_NE(grass, nullptr);
    EXPECT_EQ(grass->width, 2);
    EXPECT_EQ(grass->height, 3);
    // Rows from the top: the top-left pixel is yellow, the bottom-right black.
    EXPECT_EQ(std::vector<uint8_t>(grass->rgba.begin(), grass->rgba.begin() + 4), (std::vector<uint8_t>{255, 255, 0, 255}));
    // Four bytes a pixel and rows from the top, so the 2 x 3 image takes 24 bytes and its last
    // four are the bottom-right pixel.
    EXPECT_EQ(std::vector<uint8_t>(grass->rgba.end() - 4, grass->rgba.end()), (std::vector<uint8_t>{0, 0, 0, 255}));
    EXPECT_EQ(w.world.service<Ui>()->gui().textureSize(TextureRef(w.asset("textures/Sky", AssetKind::Texture))),
              (TextureSize{4, 2}));
}

// Material messages are compared whole, with line number and suggestion. Odd gives two errors for
// one line, which shows that an unknown key does not end the check of the other keys.
TEST(UiTextures, FilesThatDoNotDecodeAndBadMaterialsAreContentErrorsNamingTheFile) {
    ContentWorld w("broken");
    std::vector<std::string> expected{
        "broken/assets/materials/Lawn.material.json:3: mainTexture: no texture \"textures/Gras\" (did you mean \"textures/Grass\"?)",
        "broken/assets/materials/Odd.material.json:1: unknown key \"color\" (did you mean \"colour\"?) (a material has \"colour\" and \"mainTexture\")",
        "broken/assets/materials/Odd.material.json:1: mainTexture: a texture name, as \"textures/Grass\", or null; got 3",
    };
    std::vector<std::string> materials, textures;
    // Split by file name so that each kind can be compared without depending on how the two are
    // interleaved.
    for (auto& e : w.errors) (e.find(".material.json") != std::string::npos ? materials : textures).push_back(e);
    EXPECT_EQ(materials, expected);
    ASSERT_EQ(textures.size(), 2u) << ::testing::PrintToString(w.errors);
    // Only the start is compared, which leaves the decoder's own reason free to differ.
    EXPECT_TRUE(textures[0].starts_with("broken/assets/textures/Cut.png: does not decode as a texture: ")) << textures[0];
    EXPECT_TRUE(textures[1].starts_with("broken/assets/textures/Notes.png: does not decode as a texture: not a PNG or JPEG image"))
        << textures[1];
}

// A swap is stored in RenderSettings under the material, not in the scene, so it must outlive a
// scene load. It replaces the texture alone and leaves the colour from the file.
TEST(UiMaterials, TheFileGivesTheStartAndASwappedTextureReadsBack) {
    ContentWorld w("good");
    ASSERT_EQ(w.errors, std::vector<std::string>{});
    auto* rs = w.world.service<RenderSettings>();
    ASSERT_NE(rs, nullptr);
    MaterialRef grass(w.asset("materials/Grass", AssetKind::Material));
    TextureRef day(w.asset("textures/Grass", AssetKind::Texture)), night(w.asset("textures/GrassNight", AssetKind::Texture));
    EXPECT_EQ(rs->mainTexture(grass), day);
    EXPECT_EQ(rs->colour(grass), (Colour{0.9f, 1, 0.9f, 1}));
    EXPECT_EQ(rs->mainTexture(MaterialRef(w.asset("materials/Plain", AssetKind::Material))), TextureRef());

    rs->setMainTexture(grass, night);
    EXPECT_EQ(rs->mainTexture(grass), night);
    EXPECT_EQ(rs->colour(grass), (Colour{0.9f, 1, 0.9f, 1})) << "the colour stays";
    std::vector<std::string> errors;
    ASSERT_TRUE(w.world.loadSceneNow(0, errors));
    EXPECT_EQ(rs->mainTexture(grass), night) << "a shared material keeps its change across loads";
}

TEST(UiMaterials, TheSkyBoxIsPublishedByItsAssetName) {
    ContentWorld w("good");
    JsonValue v;
    // Reading succeeds with a null value while no sky box is set, so a script can tell "none" from
    // a name that does not exist.
    ASSERT_TRUE(w.world.namedValues().read("render.skybox", v)) << "published before any scene loads";
    EXPECT_TRUE(v.isNull());
    w.world.service<RenderSettings>()->setSkybox(MaterialRef(w.asset("materials/DaySky", AssetKind::Material)));
    ASSERT_TRUE(w.world.namedValues().read("render.skybox", v));
    EXPECT_EQ(v, JsonValue::string("materials/DaySky"));
}

// Swaps the ground to night, as the level's environment switch does.
class GroundSwitch : public Component {
public:
    MaterialRef Grass;
    TextureRef GrassNew;
    // Changes the shared material's entry in RenderSettings. The Grass field keeps referring to
    // the same material, so everything else that uses that material sees the new texture too.
    void Night() { world().service<RenderSettings>()->setMainTexture(Grass, GrassNew); }
};
// Registration lets the scene text below name the type and its fields, and lets expressions read
// them.
PH_COMPONENT(GroundSwitch, PH_FIELD(Grass), PH_FIELD(GrassNew), PH_OP(Night));

TEST(UiMaterials, AScriptReadsASwappedTextureThroughTheMaterialField) {
    ContentWorld w("good");
    // The folder already has scene 0, so the added one is loaded as index 1.
    w.content->addScene("Night", R"({ "objects": [ { "name": "Env", "components": [
        { "type": "GroundSwitch", "Grass": "materials/Grass", "GrassNew": "textures/GrassNight" } ] } ] })");
    std::vector<std::string> errors;
    ASSERT_TRUE(w.world.loadSceneNow(1, errors)) << (errors.empty() ? "" : errors[0]);
    ph::test::expectReads(w.world, {{"GroundSwitch.Grass", "\"materials/Grass\""},
                                    {"GroundSwitch.Grass.texture", "\"textures/Grass\""},
                                    {"GroundSwitch.Grass.colour", "[0.9, 1, 0.9, 1]"}});
    w.world.findComponent<GroundSwitch>()->Night();
    ph::test::expectReads(w.world, {{"GroundSwitch.Grass.texture", "\"textures/GrassNight\""}});
    // These faults are found by parsing alone, with no world passed in: a material field has subs,
    // a texture field has none.
    ph::test::expectParseFaults({{"GroundSwitch.Grass.shine", "has no sub \"shine\" (subs: texture, colour)"},
                                 {"GroundSwitch.GrassNew.texture", "has no sub \"texture\" (an asset reads as its name)"}});
}

// This resolver refuses every name, so the rows that pass cannot depend on finding an asset; a
// null mainTexture is accepted without one. In the last row the resolver's own message must come
// through behind the file, line and key.
TEST(UiMaterials, ParsedFromText) {
    AssetResolver none = [&](std::string_view name, AssetKind, std::string& error) -> const Asset* {
        error = "no texture \"" + std::string(name) + "\"";
        return nullptr;
    };
    struct Case {
        const char* text;
        bool ok;
        const char* error;
    } cases[] = {
        {"{}", true, ""},
        {R"({ "colour": [0, 0.5, 1, 0.25] })", true, ""},
        {R"({ "mainTexture": null })", true, ""},
        {R"({ "colour": [2] })", false, "m.material.json:1: colour: "},
        {"[1]", false, "m.material.json:1: a material is an object"},
        {"{", false, "m.material.json:1: "},
        {R"({ "mainTexture": "t/X" })", false, "m.material.json:1: mainTexture: no texture \"t/X\""},
    };
    for (const Case& c : cases) {
        MaterialData m;
        std::vector<std::string> errors;
        EXPECT_EQ(parseMaterial(c.text, "m.material.json", none, m, errors), c.ok) << c.text;
        if (!c.ok) {
            ASSERT_FALSE(errors.empty()) << c.text;
            // A prefix is enough: the wording after it, for a malformed colour or broken JSON, is
            // left open.
            EXPECT_TRUE(errors[0].starts_with(c.error)) << errors[0];
        }
    }
}

}  // namespace
