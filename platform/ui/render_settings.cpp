#include "platform/ui/render_settings.h"

#include "platform/core/world.h"

namespace ph {

PH_SERVICE(RenderSettings, Ui);

RenderSettings::RenderSettings(World& world) : world_(world) {
    // Published now: scripts are checked against the world before the first scene loads.
    world_.namedValues().publish("render.skybox", [this] {
        return skybox_ ? JsonValue::string(skybox_.name()) : JsonValue::null();
    });
}

RenderSettings::~RenderSettings() { world_.namedValues().withdraw("render.skybox"); }

MaterialData RenderSettings::material(const MaterialRef& m) const {
    for (auto& [asset, data] : changed_)
        if (asset == m.get()) return data;
    return materialDefaults(world_, m.get());
}

MaterialData& RenderSettings::changing(const MaterialRef& m) {
    for (auto& [asset, data] : changed_)
        if (asset == m.get()) return data;
    changed_.emplace_back(m.get(), materialDefaults(world_, m.get()));
    return changed_.back().second;
}

void RenderSettings::setMainTexture(const MaterialRef& m, TextureRef t) {
    if (m) changing(m).mainTexture = t;
}

void RenderSettings::setColour(const MaterialRef& m, Colour c) {
    if (m) changing(m).colour = c;
}

}  // namespace ph
