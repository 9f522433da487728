#include "platform/content/asset_check.h"

#include <map>
#include <string>

namespace ph {

namespace {
// The checks of one form, by kind name: kinds are open, so they compare only by name.
template <class Check>
std::map<std::string, Check, std::less<>>& checks() {
    static auto* m = new std::map<std::string, Check, std::less<>>();  // filled during static initialisation
    return *m;
}

template <class Check>
Check checkFor(AssetKind kind) {
    auto it = checks<Check>().find(assetKindName(kind));
    return it == checks<Check>().end() ? nullptr : it->second;
}
}  // namespace

AssetCheckRegistration registerAssetFileCheck(AssetKind kind, AssetFileCheck check) {
    checks<AssetFileCheck>()[assetKindName(kind)] = check;
    return {};
}

AssetFileCheck assetFileCheckFor(AssetKind kind) { return checkFor<AssetFileCheck>(kind); }

AssetCheckRegistration registerAssetKindCheck(AssetKind kind, AssetKindCheck check) {
    checks<AssetKindCheck>()[assetKindName(kind)] = check;
    return {};
}

AssetKindCheck assetKindCheckFor(AssetKind kind) { return checkFor<AssetKindCheck>(kind); }

}  // namespace ph
