#pragma once
// Day or night for the level saved under "Level", set once at the scene's first frame:
// levels below 10 (negative ones too) are day, 10 and above night with hail. It sets
// the sky box and the main textures of the shared ground materials, so every object
// using one of them changes with it.
#include "platform/content/asset.h"
#include "platform/core/component.h"

class RunTimeChanges : public ph::Component {
public:
    // --- scene-set ---------------------------------------------------------
    ph::ObjectRef Hail;            // the hail effect: active only at night
    ph::MaterialRef NightSkybox;   // levels 10 and above
    ph::MaterialRef DaySkybox;     // levels below 10
    ph::MaterialRef Grass;
    ph::MaterialRef Border;
    ph::MaterialRef Track1;
    ph::MaterialRef Track2;
    ph::MaterialRef Track3;
    ph::TextureRef GrassNew;       // night
    ph::TextureRef BorderNew;
    ph::TextureRef TrackNew;       // on all three track materials
    ph::TextureRef GrassOld;       // day
    ph::TextureRef BorderOld;
    ph::TextureRef TrackOld;

    static constexpr int kFirstNightLevel = 10;

    void start() override;
    void checkContent(ph::ClassCheck& check) const;
};
