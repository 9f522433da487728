#pragma once
// Rendering settings the game changes at run time: the sky box (a material) and the
// current colour and main texture of each shared material. The sky box belongs to the
// scene and a load resets it; a material's changes last. They exist headless; the
// window draws with them. Published for scripts: "render.skybox", the sky box
// material's asset name (none before one is set).
//
//   auto* rs = world().service<RenderSettings>();
//   rs->setSkybox(NightSkybox);
//   rs->setMainTexture(Grass, GrassNew);    // every object using Grass changes with it
#include <utility>
#include <vector>

#include "platform/content/asset.h"
#include "platform/core/service.h"
#include "platform/ui/material.h"

namespace ph {

class RenderSettings : public System {
public:
    explicit RenderSettings(World& world);
    ~RenderSettings() override;

    // The scene's sky box: none (a clear day) until code sets one, and none again when
    // another scene loads, so one level's night sky never reaches the next scene.
    MaterialRef skybox() const { return skybox_; }
    void setSkybox(MaterialRef m) { skybox_ = m; }
    void sceneUnloading(World&, Scene&) override { skybox_ = MaterialRef(); }

    // A material's values now: its file's until code sets them. Changes last for the
    // world's life, across scene loads, as changes to a shared material do.
    MaterialData material(const MaterialRef& m) const;
    TextureRef mainTexture(const MaterialRef& m) const { return material(m).mainTexture; }
    Colour colour(const MaterialRef& m) const { return material(m).colour; }
    void setMainTexture(const MaterialRef& m, TextureRef t);
    void setColour(const MaterialRef& m, Colour c);

private:
    MaterialData& changing(const MaterialRef& m);
    World& world_;
    MaterialRef skybox_;
    std::vector<std::pair<const Asset*, MaterialData>> changed_;  // the few materials code changed
};

}  // namespace ph
