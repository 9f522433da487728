// What registration blocks and service registrations open up without a central list:
// a derived class that inherits its base's entries, an asset kind a service adds, and
// layer names with LayerMask fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/content/content.h"
#include "platform/content/scene_check.h"
#include "platform/core/collider.h"
#include "platform/core/value_io.h"
#include "platform/core/world.h"
#include "platform/script/expr.h"
#include "tests/support/expr_cases.h"
#include "tests/support/lines.h"
#include "tests/support/temp_dir.h"

using namespace ph;

namespace {

using test::joinedLines;

// --- a collider class derived from the engine's -----------------------------------------

std::vector<std::string> gCalls;

// Placed in scenes like the engine's own colliders, with only halfExtents written as a field of
// its own; isTrigger and center come from Collider.
class RgBoxCollider : public Collider {
public:
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // m
    void Shrink() { halfExtents = halfExtents * 0.5f; }
};
// PH_BASE is what links the entry to Collider's. The C++ base class alone gives the registry
// nothing to inherit fields from or to match base references with.
PH_COMPONENT(RgBoxCollider, PH_BASE(Collider), PH_FIELD(halfExtents), PH_OP(Shrink));

// A base that cannot be placed itself, with an operation and a property.
class RgShape : public Component {
public:
    float mass = 1;  // kg, > 0
    // Being pure virtual, it makes the class abstract, which the registry reports through
    // isAbstract and the content checker turns into an error when a scene places the class.
    virtual float volume() const = 0;
    // Records the mass with the call, so a test can tell that the operation ran on the right
    // object and saw its current value.
    void Drop() { gCalls.push_back("Drop " + std::to_string(int(mass))); }
    // Returns false for a name it does not know and leaves out untouched. The value comes from the
    // virtual volume(), so this one reader in the base answers for every derived shape.
    bool readProperty(std::string_view name, JsonValue& out) const override {
        if (name != "volume") return false;
        out = JsonValue::number(volume(), JsonValue::Precision::Float);
        return true;
    }
};
// PH_PROPERTY only declares the name, which answers() then reports; the value itself comes from
// readProperty. The two must agree on the spelling "volume".
PH_COMPONENT(RgShape, PH_FIELD(mass), PH_OP(Drop), PH_PROPERTY(volume));

class RgCube : public RgShape {
public:
    float edge = 1;  // m
    float volume() const override { return edge * edge * edge; }
};
// Names only its direct base and its own field. mass, Drop and volume arrive through RgShape's
// entry.
PH_COMPONENT(RgCube, PH_BASE(RgShape), PH_FIELD(edge));

// Two levels down: it inherits what RgCube inherited.
class RgDie : public RgCube {
public:
    int faces = 6;
};
// RgShape is not mentioned: its entries arrive by way of RgCube, which shows that inheriting works
// over more than one level.
PH_COMPONENT(RgDie, PH_BASE(RgCube), PH_FIELD(faces));

// Both references are typed to a base class, so a scene can fill them only if the lookup accepts
// components of derived classes.
class RgHolder : public Component {
public:
    Ref<Collider> collider;
    Ref<RgShape> shape;
};
PH_COMPONENT(RgHolder, PH_FIELD(collider), PH_FIELD(shape));

// Keeps the registered order, because the tests compare the order of the fields as well as their
// names.
std::vector<std::string> fieldNames(const ClassInfo& c) {
    std::vector<std::string> out;
    for (auto& f : c.fields) out.push_back(f.name);
    return out;
}

TEST(Registration, ADerivedClassInheritsItsBasesFieldsOperationsAndProperties) {
    const ClassInfo* collider = Registry::get().findClass("Collider");
    const ClassInfo* box = Registry::get().findClass("RgBoxCollider");
    ASSERT_TRUE(collider && box);
    // Compares addresses, not names: the base link must lead to the very entry that findClass
    // returns.
    EXPECT_EQ(box->base, collider);
    EXPECT_TRUE(box->derivesFrom(*collider));
    EXPECT_FALSE(collider->derivesFrom(*box));
    // The base's first, in its order, then the class's own.
    EXPECT_EQ(fieldNames(*box), (std::vector<std::string>{"isTrigger", "center", "halfExtents"}));
    // Registering a derived class must leave its base as it was, so halfExtents may not show up
    // here.
    EXPECT_EQ(fieldNames(*collider), (std::vector<std::string>{"isTrigger", "center"}));
    ASSERT_NE(box->op("Shrink"), nullptr);

    const ClassInfo* shape = Registry::get().findClass("RgShape");
    const ClassInfo* die = Registry::get().findClass("RgDie");
    ASSERT_TRUE(shape && die);
    EXPECT_TRUE(shape->isAbstract());
    EXPECT_FALSE(die->isAbstract());
    EXPECT_TRUE(die->derivesFrom(*shape));
    // One field from each level, the most basic class first: RgShape, RgCube, RgDie.
    EXPECT_EQ(fieldNames(*die), (std::vector<std::string>{"mass", "edge", "faces"}));
    EXPECT_NE(die->op("Drop"), nullptr);
    EXPECT_TRUE(die->answers("volume"));
    // A property belongs to the classes that declare or inherit it; Collider does neither.
    EXPECT_FALSE(collider->answers("volume"));
}

TEST(Registration, InheritedFieldsAndOperationsReachTheDerivedInstance) {
    const ClassInfo* die = Registry::get().findClass("RgDie");
    World world;
    Object* o = world.createObject("Die");
    // The component is created from its registry entry, so the result has to be cast down. The
    // cast holds because the entry is the one for RgDie.
    auto* d = static_cast<RgDie*>(o->addComponent(*die));
    // Written through the inherited entry: the base part of the derived object.
    float mass = 7;
    *static_cast<float*>(die->field("mass")->addr(static_cast<Component*>(d))) = mass;
    EXPECT_EQ(d->mass, 7.0f);
    // The list is shared by the whole file, so it is emptied before the call whose trace is
    // compared.
    gCalls.clear();
    die->op("Drop")->call(d, nullptr);
    // The 7 is the mass written through the field entry above, so the field and the operation
    // reached the same object.
    EXPECT_EQ(gCalls, std::vector<std::string>{"Drop 7"});
    JsonValue v;
    EXPECT_TRUE(d->readProperty("volume", v));
}

// Each test gets its own content and world. content is declared before world and so is destroyed
// after it, which matters because the world is handed a pointer to it.
class RegistrationScene : public ::testing::Test {
protected:
    void SetUp() override {
        world.setLogToStderr(false);
        world.setSceneSource(&content);
    }
    // Stores the text as scene "S" and loads it by name. A test may call it again with new text,
    // as the layer mask cases do; errors is cleared first so that each call is judged alone.
    bool load(const std::string& text) {
        content.addScene("S", text);
        errors.clear();
        return world.loadSceneNow(content.sceneIndex("S"), errors);
    }
    Content content;
    World world;
    std::vector<std::string> errors;
};

// "Crate" carries a box and a die, and the holder names just the object. Each reference must pick
// out the component that fits its base type.
TEST_F(RegistrationScene, ASceneSetsInheritedFieldsAndBaseReferencesTakeTheDerivedClass) {
    ASSERT_TRUE(load(R"({ "objects": [
        { "name": "Crate", "components": [
            { "type": "RgBoxCollider", "isTrigger": true, "center": [2, 1, 1], "halfExtents": [1, 0.5, 0.5] },
            { "type": "RgDie", "mass": 3, "edge": 2 } ] },
        { "name": "Holder", "components": [ { "type": "RgHolder", "collider": "Crate", "shape": "Crate" } ] } ] })"))
        << joinedLines(errors);
    Object* crate = world.find("Crate");
    auto* box = crate->getComponent<RgBoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->center, (Vec3{2, 1, 1}));
    EXPECT_EQ(box->halfExtents, (Vec3{1, 0.5f, 0.5f}));
    // Asking for the base class must give the derived component itself, the same pointer as box.
    EXPECT_EQ(crate->getComponent<Collider>(), box);
    auto* holder = world.find("Holder")->getComponent<RgHolder>();
    EXPECT_EQ(holder->collider.get(), box);
    // RgDie is two levels below RgShape, so the match has to follow the whole chain of bases.
    EXPECT_EQ(holder->shape.get(), crate->getComponent<RgDie>());
    EXPECT_EQ(crate->getComponent<RgDie>()->mass, 3.0f);

    // Scripts name inherited fields and the base's properties through the derived class,
    // and base-class expressions find the derived instance.
    test::expectReads(world, {
        {"RgBoxCollider.isTrigger", "true"},
        {"Collider.center", "[2, 1, 1]"},
        {"RgDie.mass", "3"},
        {"RgDie.volume", "8"},
        {"RgHolder.shape.volume", "8"},  // a property only the derived classes answer, through a base reference
    });
    // A field of the derived class is not known through a base reference.
    test::expectParseFaults({{"RgHolder.collider.halfExtents", "Collider has no field \"halfExtents\""}});
}

// The message offers classes at any depth below the abstract one: RgCube directly, and RgDie
// through it.
TEST_F(RegistrationScene, AnAbstractClassCannotBePlacedAndTheErrorNamesItsKinds) {
    EXPECT_FALSE(load(R"({ "objects": [ { "name": "A", "components": [
        { "type": "RgShape" } ] } ] })"));
    ASSERT_EQ(errors.size(), 1u) << joinedLines(errors);
    EXPECT_EQ(errors[0], "scenes/S.json:2: A: RgShape is abstract and cannot be placed; place one of its kinds: RgCube, RgDie");
}

// --- an asset kind a service adds -------------------------------------------------------

inline constexpr AssetKind kRgClip{"test clip"};
// One kind with two endings, the second starting with the first, so that matching has to prefer
// the longer one.
PH_ASSET_KIND(kRgClip, ".rgclip", ".rgclip.json");

// The kind is part of the field's type, so a clip field and a sound field can each refuse the
// other's assets.
class RgClipPlayer : public Component {
public:
    AssetRef<kRgClip> clip;
    AudioClipRef sound;
};
PH_COMPONENT(RgClipPlayer, PH_FIELD(clip), PH_FIELD(sound));

// First tests how file names map to kinds, then uses real files to show that a field rejects an
// asset of another kind and accepts its own.
TEST(AssetKinds, AServiceKindNamesItsFilesAndFieldsTakeOnlyIt) {
    AssetKind kind;
    // Receives the length of the ending that matched: "Walk.rgclip" gives 7, and
    // "Walk.RGCLIP.json" gives 12 rather than the 5 of ".json".
    size_t ext = 0;
    struct Case {
        const char* file;
        bool asset;
        const char* kind;
        size_t ext;
    } cases[] = {
        {"anims/Walk.rgclip", true, "test clip", 7},
        {"anims/Walk.RGCLIP.json", true, "test clip", 12},  // the longest ending, any case
        {"sounds/Click.wav", true, "audio clip", 4},
        {"materials/Wood.material.json", true, "material", 14},
        {"notes.json", false, "", 0},
        {".rgclip", false, "", 0},  // an ending alone names nothing
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(assetKindOfFile(c.file, kind, ext), c.asset);
        // For a file that is no asset, kind and ext carry no result worth comparing.
        if (!c.asset) continue;
        EXPECT_EQ(assetKindName(kind), c.kind);
        EXPECT_EQ(ext, c.ext);
    }
    ASSERT_NE(findAssetKind(kRgClip), nullptr);
    EXPECT_EQ(findAssetKind(AssetKind::Sprite)->alsoTakes, AssetKind::Texture);

    test::TempDir dir;
    // Creates missing folders first, since an ofstream does not. The stream is a temporary, so the
    // file is closed by the end of the statement and can be read right after.
    auto write = [&](const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((dir.path() / rel).parent_path());
        std::ofstream(dir.path() / rel) << text;
    };
    write("build.json", R"({ "scenes": ["Stage"] })");
    // An empty file will do: the catalogue takes the kind from the file name, and this test never
    // reads the clip's contents.
    write("assets/anims/Walk.rgclip", "");
    write("assets/sounds/Walk.wav", "");
    // "clip" is right and "sound" names the clip on purpose, so the check must give exactly one
    // error, and for the second field.
    write("scenes/Stage.json", R"({ "objects": [ { "name": "P", "components": [
        { "type": "RgClipPlayer", "clip": "anims/Walk", "sound": "anims/Walk" } ] } ] })");
    std::vector<std::string> errors;
    auto content = Content::open(dir.path(), errors);
    ASSERT_TRUE(errors.empty()) << joinedLines(errors);
    auto all = content->checkAll();
    ASSERT_EQ(all.size(), 1u) << joinedLines(all);
    EXPECT_NE(all[0].find(":2: P: RgClipPlayer.sound: asset \"anims/Walk\" is a test clip, the field wants an audio clip"),
              std::string::npos)
        << all[0];

    // Replaces the scene after the content was opened and checked. The load below succeeds without
    // opening it again, so it must read the scene's current text.
    write("scenes/Stage.json", R"({ "objects": [ { "name": "P", "components": [
        { "type": "RgClipPlayer", "clip": "anims/Walk", "sound": "sounds/Walk" } ] } ] })");
    World world;
    world.setLogToStderr(false);
    world.setSceneSource(content.get());
    ASSERT_TRUE(world.loadSceneNow(0, errors)) << joinedLines(errors);
    auto* p = world.find("P")->getComponent<RgClipPlayer>();
    // An ASSERT, because the next lines go through the reference.
    ASSERT_TRUE(p->clip);
    EXPECT_EQ(p->clip->kind, kRgClip);
    EXPECT_NE(p->clip->file.find("assets/anims/Walk.rgclip"), std::string::npos) << p->clip->file;
}

// Files and folders reached through links are named where the content tree shows them,
// not by their targets; a link back up the tree does not loop.
TEST(AssetKinds, LinkedFilesAndFoldersAreCataloguedUnderTheirPlaceInTheContent) {
    test::TempDir dir;
    namespace fs = std::filesystem;
    // Only "content" is opened. "elsewhere" lies beside it, so its files can be found through the
    // links alone.
    const fs::path content = dir.path() / "content", elsewhere = dir.path() / "elsewhere";
    auto write = [&](const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    };
    write(content / "build.json", R"({ "scenes": ["Stage"] })");
    write(elsewhere / "Run.rgclip", "");
    write(elsewhere / "shared" / "Jump.rgclip", "");
    write(elsewhere / "Door.json", R"({ "name": "Door" })");
    fs::create_directories(content / "assets" / "anims");
    fs::create_directories(content / "prefabs");
    fs::create_symlink(elsewhere / "Run.rgclip", content / "assets" / "anims" / "Run.rgclip");
    fs::create_directory_symlink(elsewhere / "shared", content / "assets" / "shared");
    // Points back to a folder above itself. Following it without remembering the folders visited
    // would go on as anims/again/anims/again and so on.
    fs::create_directory_symlink(content / "assets", content / "assets" / "anims" / "again");  // a loop
    fs::create_symlink(elsewhere / "Door.json", content / "prefabs" / "Door.json");
    write(content / "scenes" / "Stage.json", R"({ "objects": [
        { "name": "A", "components": [ { "type": "RgClipPlayer", "clip": "anims/Run" } ] },
        { "name": "B", "components": [ { "type": "RgClipPlayer", "clip": "shared/Jump" } ] },
        { "prefab": "Door" } ] })");
    std::vector<std::string> errors;
    auto opened = Content::open(content, errors);
    ASSERT_TRUE(errors.empty()) << joinedLines(errors);
    // An empty list means that both clips and the prefab "Door" were resolved through their links.
    EXPECT_EQ(opened->checkAll(), std::vector<std::string>{});
    const Asset* run = opened->findAsset("anims/Run");
    ASSERT_NE(run, nullptr);
    // The path runs through the link's place under "content", though the file itself lies in
    // "elsewhere".
    EXPECT_EQ(run->file, "content/assets/anims/Run.rgclip");
    EXPECT_NE(opened->findAsset("shared/Jump"), nullptr);
    EXPECT_EQ(opened->findAsset("anims/again/anims/Run"), nullptr) << "a folder already walked is not walked again";
}

// --- layers ------------------------------------------------------------------------------

class RgRay : public Component {
public:
    LayerMask hits = LayerMask::allBut({2});  // every layer but "Ignore Raycast"
    // A list of masks, each of them a list in the file: [ [], ["UI"] ] is an empty mask followed
    // by one with layer 5.
    std::vector<LayerMask> extra;
};
PH_COMPONENT(RgRay, PH_FIELD(hits), PH_FIELD(extra));

// A world without a scene source still answers with the fixed names; once it has a source, that
// content's own names are added to them.
TEST(Layers, TheWorldReachesItsContentsLayerTableByNameAndNumber) {
    World bare;
    EXPECT_EQ(bare.layers().find("Ignore Raycast"), 2);
    // An unknown name gives -1, since 0 is a real layer number. A number without a name gives an
    // empty string.
    EXPECT_EQ(bare.layers().find("Teacher"), -1);
    EXPECT_EQ(bare.layers().name(4), "Water");
    EXPECT_EQ(bare.layers().name(9), "");

    Content content;
    std::vector<std::string> errors;
    content.addLayers(R"({ "Teacher": 7, "Stone": 10 })", errors);
    ASSERT_TRUE(errors.empty()) << joinedLines(errors);
    World world;
    world.setSceneSource(&content);
    EXPECT_EQ(world.layers().find("Teacher"), 7);
    EXPECT_EQ(world.layers().name(10), "Stone");
    EXPECT_EQ(world.layers().find("UI"), 5) << "the fixed names stay";

    // Three faults of different kinds: a number in use, a name in use, and a number past 31. Each
    // is reported with the line of its entry, and reading goes on after the first.
    content.addLayers("{ \"Again\": 7,\n \"Teacher\": 3, \"Wall\": 32 }", errors, "content/layers.json");
    EXPECT_EQ(errors, (std::vector<std::string>{"content/layers.json:1: layer 7 is already named \"Teacher\"",
                                                "content/layers.json:2: layer name \"Teacher\" is taken by layer 7",
                                                "content/layers.json:2: layer \"Wall\": expected a layer number 0..31, got 32"}));
}

// Follows one mask through the file, a script read and a script write. Names are accepted going
// in, but numbers always come out.
TEST_F(RegistrationScene, ALayerMaskTakesNamesOrNumbersInAFileAndReadsAsNumbers) {
    // Kept apart from the fixture's errors, which load clears. The layers are added before the
    // load because the scene's names are resolved against them.
    std::vector<std::string> layerErrors;
    content.addLayers(R"({ "Teacher": 7 })", layerErrors);
    ASSERT_TRUE(load(R"({ "objects": [
        { "name": "Default" , "components": [ { "type": "RgRay" } ] },
        { "name": "Set", "components": [ { "type": "RgRay", "hits": ["Teacher", 0, "Water", 31],
                                           "extra": [ [], ["UI"] ] } ] } ] })"))
        << joinedLines(errors);
    auto* def = world.find("Default")->getComponent<RgRay>();
    auto* set = world.find("Set")->getComponent<RgRay>();
    EXPECT_EQ(def->hits, LayerMask::allBut({2}));
    // The file lists them as 7, 0, 4, 31. A mask is a set, so the order does not matter, and
    // reading it back gives the numbers in rising order.
    EXPECT_EQ(set->hits, LayerMask::of({0, 4, 7, 31}));
    ASSERT_EQ(set->extra.size(), 2u);
    EXPECT_EQ(set->extra[1], LayerMask::of({5}));

    Expr e;
    std::string error;
    ASSERT_TRUE(Expr::parse("RgRay@Set.hits", e, error)) << error;
    JsonValue v;
    ASSERT_TRUE(e.read(world, v, error)) << error;
    EXPECT_EQ(v.dump(), "[0,4,7,31]");
    ValueContext ctx;
    // Writing needs this to turn a name into a number. It looks the layer up in the world's table,
    // so "Teacher" becomes 7 just as it does in a scene file.
    ctx.layer = [&](const JsonValue& l, int& out, std::string& err) { return layerOf(world.layers(), l, out, err); };
    ASSERT_TRUE(e.write(world, JsonValue::array({JsonValue::string("Teacher"), JsonValue::integer(1)}), ctx, error)) << error;
    // A write replaces the mask instead of adding to it: 0, 4 and 31 are gone.
    EXPECT_EQ(set->hits, LayerMask::of({1, 7}));
    EXPECT_FALSE(e.write(world, JsonValue::array({JsonValue::string("Teachr")}), ctx, error));
    EXPECT_NE(error.find("unknown layer \"Teachr\" (did you mean \"Teacher\"?)"), std::string::npos) << error;
    EXPECT_EQ(set->hits, LayerMask::of({1, 7})) << "a rejected value changes nothing";
}

TEST_F(RegistrationScene, ABadLayerMaskNamesTheLineAndSuggestsTheName) {
    std::vector<std::string> layerErrors;
    content.addLayers(R"({ "Teacher": 7 })", layerErrors);
    struct Case {
        const char* value;
        // The index inside the problem is the position in the list, so [0, 32] is faulted at [1].
        // The last case is not a list at all and so has no index.
        const char* problem;
    } cases[] = {
        {R"(["Teachr"])", "RgRay.hits: [0]: unknown layer \"Teachr\" (did you mean \"Teacher\"?); named layers: Default,"},
        {R"([0, 32])", "RgRay.hits: [1]: expected a layer name or number 0..31, got 32"},
        {R"([1.5])", "RgRay.hits: [0]: expected a layer name or number 0..31, got 1.5"},
        {R"("Teacher")", "RgRay.hits: expected a layer mask, a list of layer names or numbers 0..31, got \"Teacher\""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_FALSE(load(std::string(R"({ "objects": [ { "name": "A", "components": [ { "type": "RgRay",
            "hits": )") + c.value + " } ] } ] }"));
        ASSERT_EQ(errors.size(), 1u) << joinedLines(errors);
        // rfind with position 0 matches only at the start, so this compares a prefix. The first
        // case needs that, because its message goes on with the rest of the layer names.
        EXPECT_EQ(errors[0].rfind(std::string("scenes/S.json:2: A: ") + c.problem, 0), 0u) << errors[0];
    }
}

}  // namespace
