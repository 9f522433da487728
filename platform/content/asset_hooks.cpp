#include "platform/content/asset_hooks.h"

namespace ph {

namespace {
// Filled from static initialisers, in any order.
std::vector<CodeAsset>& codeList() {
    static std::vector<CodeAsset> list;
    return list;
}
std::vector<AssetFileCheckEntry>& checkList() {
    static std::vector<AssetFileCheckEntry> list;
    return list;
}
}  // namespace

bool registerCodeAsset(CodeAsset asset) {
    codeList().push_back(std::move(asset));
    return true;
}
const std::vector<CodeAsset>& codeAssets() { return codeList(); }

bool registerAssetFileCheck(AssetFileCheckEntry entry) {
    checkList().push_back(entry);
    return true;
}
const std::vector<AssetFileCheckEntry>& assetFileChecks() { return checkList(); }

}  // namespace ph
