/*
 * Keeps a sparse list of overrides on top of the materials' file values. Reading a material looks
 * for its entry and falls back to the file; the first write makes an entry from a full copy of the
 * file's values, then changes one member. Scripts read the same merged values through the two
 * asset properties registered here, and the sky box through a callback that looks at the live
 * field.
 */
#include "platform/ui/render_settings.h"

#include "platform/content/asset_hooks.h"
#include "platform/core/reflection.h"
#include "platform/core/value_io.h"
#include "platform/core/world.h"

namespace ph {

PH_SERVICE(RenderSettings, Ui);

namespace {

// What scripts read of a material: "RunTimeChanges.Grass.texture", ".colour". A world
// without render settings reads the file's values.
MaterialData current(const World& world, const Asset& m) {
    const RenderSettings* rs = world.service<RenderSettings>();
    return rs ? rs->material(MaterialRef(&m)) : materialDefaults(&m);
}
JsonValue materialTexture(const World& world, const Asset& m) {
    TextureRef t = current(world, m).mainTexture;
    return t ? JsonValue::string(t.name()) : JsonValue::null();
}
JsonValue materialColour(const World& world, const Asset& m) {
    Colour c = current(world, m).colour;
    return readValue(*builtinType(Kind::Colour), &c);
}
PH_ASSET_PROPERTY(AssetKind::Material, "texture", &materialTexture);
PH_ASSET_PROPERTY(AssetKind::Material, "colour", &materialColour);

}  // namespace

RenderSettings::RenderSettings(World& world) : world_(world) {
    // Published now: scripts are checked against the world before the first scene loads.
    world_.namedValues().publish("render.skybox", [this] {
        return skybox_ ? JsonValue::string(skybox_.name()) : JsonValue::null();
    });
}

// The published callback captures this, so the name has to go before the object does.
RenderSettings::~RenderSettings() { world_.namedValues().withdraw("render.skybox"); }

MaterialData RenderSettings::material(const MaterialRef& m) const {
    for (auto& [asset, data] : changed_)
        if (asset == m.get()) return data;
    return materialDefaults(m.get());
}

// The reference points into a vector, so it lasts only until another material is added; the
// setters use it at once.
MaterialData& RenderSettings::changing(const MaterialRef& m) {
    for (auto& [asset, data] : changed_)
        if (asset == m.get()) return data;
    changed_.emplace_back(m.get(), materialDefaults(m.get()));
    return changed_.back().second;
}

void RenderSettings::setMainTexture(const MaterialRef& m, TextureRef t) {
    // A null material is ignored, so no entry is made under a null key.
    if (m) changing(m).mainTexture = t;
}

void RenderSettings::setColour(const MaterialRef& m, Colour c) {
    if (m) changing(m).colour = c;
}

}  // namespace ph
