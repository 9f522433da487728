/*
 * Keeps two lists, of assets made in code and of asset properties that scripts can read, which
 * registrations append to and lookups scan in order.
 */
#include "platform/content/asset_hooks.h"

namespace ph {

namespace {
// Filled from static initialisers, in any order.
std::vector<CodeAsset>& codeList() {
    // Built on first use, so a registration from another source file cannot come before it.
    static std::vector<CodeAsset> list;
    return list;
}
std::vector<AssetProperty>& propertyList() {
    static std::vector<AssetProperty> list;
    return list;
}
}  // namespace

bool registerAssetProperty(AssetProperty p) {
    propertyList().push_back(std::move(p));
    return true;
}

const AssetProperty* findAssetProperty(const AssetKind& kind, std::string_view name) {
    // The first match wins if a kind and name are registered twice. The pointer holds only until
    // another registration grows the list.
    for (const AssetProperty& p : propertyList())
        if (p.kind == kind && p.name == name) return &p;
    return nullptr;
}

std::vector<std::string> assetPropertyNames(const AssetKind& kind) {
    std::vector<std::string> out;
    for (const AssetProperty& p : propertyList())
        if (p.kind == kind) out.push_back(p.name);
    return out;
}

bool registerCodeAsset(CodeAsset asset) {
    codeList().push_back(std::move(asset));
    return true;
}
const std::vector<CodeAsset>& codeAssets() { return codeList(); }

}  // namespace ph
