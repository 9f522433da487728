#include "platform/content/asset_check.h"

#include <map>
#include <string>

namespace ph {

namespace {
// By kind name: kinds are open, so they compare only by name.
std::map<std::string, AssetFileCheck, std::less<>>& fileChecks() {
    static auto* m = new std::map<std::string, AssetFileCheck, std::less<>>();  // filled during static initialisation
    return *m;
}
std::map<std::string, AssetKindCheck, std::less<>>& kindChecks() {
    static auto* m = new std::map<std::string, AssetKindCheck, std::less<>>();  // as fileChecks
    return *m;
}
}  // namespace

AssetCheckRegistration registerAssetFileCheck(AssetKind kind, AssetFileCheck check) {
    fileChecks()[assetKindName(kind)] = check;
    return {};
}

AssetFileCheck assetFileCheckFor(AssetKind kind) {
    auto it = fileChecks().find(assetKindName(kind));
    return it == fileChecks().end() ? nullptr : it->second;
}

AssetCheckRegistration registerAssetKindCheck(AssetKind kind, AssetKindCheck check) {
    kindChecks()[assetKindName(kind)] = check;
    return {};
}

AssetKindCheck assetKindCheckFor(AssetKind kind) {
    auto it = kindChecks().find(assetKindName(kind));
    return it == kindChecks().end() ? nullptr : it->second;
}

}  // namespace ph
