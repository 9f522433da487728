#pragma once
// What services add to the asset catalogue, each registered beside the code it serves:
//
//   // an asset made in code, listed as if it were a file: scenes name it "builtin/White"
//   PH_CODE_ASSET("builtin/White", AssetKind::Texture);
//   // a check of every file of a kind when content opens (decoding, references inside)
//   PH_ASSET_FILE_CHECK(AssetKind::Texture, checkTextureFile);
//   // a sub scripts read of an asset value: "RunTimeChanges.Grass.texture"
//   PH_ASSET_PROPERTY(AssetKind::Material, "texture", &materialTexture);
//
// A file check's errors are content errors: `prankhouse check` lists them and a run
// stops with exit status 4 before its first scene.
#include <filesystem>
#include <functional>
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

// Finds an asset of the content being checked by name and kind: null with `error`
// (which names the near misses) when there is none.
using AssetResolver = std::function<const Asset*(std::string_view name, AssetKind kind, std::string& error)>;

// Checks one file of its kind: `asset` as the catalogue lists it (its `file` is how
// messages name it), `disk` where it is. Each error is one line, "FILE[:LINE]: problem".
using AssetFileCheck = void (*)(const Asset& asset, const std::filesystem::path& disk, const AssetResolver& resolve,
                                std::vector<std::string>& errors);
struct AssetFileCheckEntry {
    AssetKind kind;
    AssetFileCheck check;
};
bool registerAssetFileCheck(AssetFileCheckEntry entry);
const std::vector<AssetFileCheckEntry>& assetFileChecks();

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
#define PH_ASSET_FILE_CHECK(KIND, FN) \
    static const bool PH_UNIQUE_NAME(ph_asset_check_) = ::ph::registerAssetFileCheck({KIND, FN})
#define PH_ASSET_PROPERTY(KIND, NAME, FN) \
    static const bool PH_UNIQUE_NAME(ph_asset_property_) = ::ph::registerAssetProperty({KIND, NAME, FN})
