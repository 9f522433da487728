#pragma once
// Materials: a colour and a main texture, read from a `.material.json` file
//
//   { "colour": [1, 1, 1, 1], "mainTexture": "textures/Grass" }
//
// (both optional: white, no texture). The file gives a material's starting values; at
// run time RenderSettings keeps the shared material's current ones, so a texture set
// on it shows on every object that uses it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/asset.h"
#include "platform/content/asset_check.h"
#include "platform/core/math.h"

namespace ph {

class World;

struct MaterialData {
    Colour colour;
    TextureRef mainTexture;  // none: the colour alone
};

// Parses a material file's text. `file` names it in messages; `resolve` finds the
// textures it names. Fills `errors` ("FILE:LINE: problem") and returns false on any.
bool parseMaterial(std::string_view text, const std::string& file, const AssetResolver& resolve, MaterialData& out,
                   std::vector<std::string>& errors);

// The values a material's file gives (white and no texture for one without a file).
MaterialData materialDefaults(const Asset* material);

}  // namespace ph
