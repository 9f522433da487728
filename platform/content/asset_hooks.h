#pragma once
// What services add to the asset catalogue and to scripts, each registered beside the
// code it serves (checks of asset files are in asset_check.h):
//
//   // an asset made in code, listed as if it were a file: scenes name it "builtin/White"
//   PH_CODE_ASSET("builtin/White", AssetKind::Texture);
//   // a sub scripts read of an asset value: "RunTimeChanges.Grass.texture"
//   PH_ASSET_PROPERTY(AssetKind::Material, "texture", &materialTexture);
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/asset.h"
#include "platform/content/json.h"
#include "platform/core/unique_name.h"

namespace ph {

// The file an asset names itself by, for one made in code.
inline constexpr const char* kCodeAssetFile = "(made in code)";

struct CodeAsset {
    std::string name;  // as scenes write it
    AssetKind kind;
};
bool registerCodeAsset(CodeAsset asset);
const std::vector<CodeAsset>& codeAssets();

class World;

// A sub of an asset value in script expressions, read-only: what the asset is now in a
// world (a material's current main texture), as a script reads a value.
using AssetPropertyRead = JsonValue (*)(const World& world, const Asset& asset);
struct AssetProperty {
    AssetKind kind;
    std::string name;
    AssetPropertyRead read;
};
bool registerAssetProperty(AssetProperty p);
const AssetProperty* findAssetProperty(const AssetKind& kind, std::string_view name);
std::vector<std::string> assetPropertyNames(const AssetKind& kind);

}  // namespace ph

#define PH_CODE_ASSET(NAME, KIND) \
    static const bool PH_UNIQUE_NAME(ph_code_asset_) = ::ph::registerCodeAsset({NAME, KIND})
#define PH_ASSET_PROPERTY(KIND, NAME, FN) \
    static const bool PH_UNIQUE_NAME(ph_asset_property_) = ::ph::registerAssetProperty({KIND, NAME, FN})
