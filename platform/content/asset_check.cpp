#include "platform/content/asset_check.h"

#include <map>
#include <string>

namespace ph {

namespace {
// By kind name: kinds are open, so they compare only by name.
std::map<std::string, AssetCheck, std::less<>>& checks() {
    static auto* m = new std::map<std::string, AssetCheck, std::less<>>();  // filled during static initialisation
    return *m;
}
}  // namespace

AssetCheckRegistration registerAssetCheck(AssetKind kind, AssetCheck check) {
    checks()[assetKindName(kind)] = check;
    return {};
}

AssetCheck assetCheckFor(AssetKind kind) {
    auto it = checks().find(assetKindName(kind));
    return it == checks().end() ? nullptr : it->second;
}

}  // namespace ph
