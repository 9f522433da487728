#include "platform/content/asset_check.h"

#include <map>

namespace ph {

namespace {
std::map<AssetKind, AssetCheck>& checks() {
    static auto* m = new std::map<AssetKind, AssetCheck>();  // filled during static initialisation
    return *m;
}
}  // namespace

AssetCheckRegistration registerAssetCheck(AssetKind kind, AssetCheck check) {
    checks()[kind] = check;
    return {};
}

AssetCheck assetCheckFor(AssetKind kind) {
    auto it = checks().find(kind);
    return it == checks().end() ? nullptr : it->second;
}

}  // namespace ph
