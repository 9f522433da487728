/*
 * Keeps parsed clips and controllers in one program-wide store and hands out shared pointers to
 * them. The file checks registered here fill the maps keyed by path when content is checked, and
 * the provide functions fill the maps keyed by asset. A lookup asks the in-code map first, so data
 * given in code wins over the file's. One mutex guards all four maps; entries are replaced whole
 * and not edited, so whoever holds a pointer keeps the old data until asking again.
 */
#include "platform/anim/anim_assets.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/content/asset_check.h"
#include "platform/content/files.h"
#include "platform/core/assert.h"

namespace ph {

PH_ASSET_KIND(kAnimationClip, ".clip.json");
PH_ASSET_KIND(kAnimationController, ".controller.json");

namespace {

// For the whole program: assets outlive worlds. Files by their path on disk (read when
// the content opens, so an edited file counts at the next open); data given in code
// by its asset.
struct Store {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const ClipData>> clipFiles;
    std::map<std::string, std::shared_ptr<const ControllerData>> controllerFiles;
    std::map<const Asset*, std::shared_ptr<const ClipData>> clipsInCode;
    std::map<const Asset*, std::shared_ptr<const ControllerData>> controllersInCode;
};

// Made at the first call, so code that runs during static initialisation can use it too.
Store& store() {
    static auto* s = new Store();  // never destroyed: components may read it while the program ends
    return *s;
}

template <class T>
std::shared_ptr<const T> lookup(const Asset* a, std::map<const Asset*, std::shared_ptr<const T>>& inCode,
                                std::map<std::string, std::shared_ptr<const T>>& files) {
    if (!a) return nullptr;
    // The maps come in as references taken before the lock; their contents are read under it, and
    // the pointer is copied out before it is released.
    std::lock_guard<std::mutex> lock(store().mutex);
    if (auto it = inCode.find(a); it != inCode.end()) return it->second;
    if (a->path.empty()) return nullptr;
    auto it = files.find(a->path);
    return it == files.end() ? nullptr : it->second;
}

bool readText(const Asset& asset, std::string& text, std::vector<std::string>& errors) {
    if (readFile(asset.path, text)) return true;
    errors.push_back(asset.file + ": the file cannot be read");
    return false;
}

void checkClipFile(const Asset& asset, const AssetResolver&, std::vector<std::string>& errors) {
    std::string text;
    auto data = std::make_shared<ClipData>();
    // Parses into a fresh object before the lock is taken, so other readers do not wait for the
    // disk. An unreadable file is not parsed and gives just the one error.
    bool good = readText(asset, text, errors) && parseClip(text, asset.file, *data, errors);
    std::lock_guard<std::mutex> lock(store().mutex);
    if (good) store().clipFiles[asset.path] = std::move(data);
    else store().clipFiles.erase(asset.path);  // not the file's last good text
}

void checkControllerFile(const Asset& asset, const AssetResolver& resolve, std::vector<std::string>& errors) {
    std::string text;
    auto data = std::make_shared<ControllerData>();
    bool good = readText(asset, text, errors) && parseController(text, asset.file, resolve, *data, errors);
    std::lock_guard<std::mutex> lock(store().mutex);
    // With its entry gone, controllerData() gives null for this file, unless data was given in
    // code.
    if (good) store().controllerFiles[asset.path] = std::move(data);
    else store().controllerFiles.erase(asset.path);
}

// These constants exist for their initialisers, which register the checks before the program opens
// any content.
const AssetCheckRegistration kClipCheck = registerAssetFileCheck(kAnimationClip, &checkClipFile);
const AssetCheckRegistration kControllerCheck = registerAssetFileCheck(kAnimationController, &checkControllerFile);

}  // namespace

std::shared_ptr<const ClipData> clipData(const Asset* clip) {
    return lookup(clip, store().clipsInCode, store().clipFiles);
}

std::shared_ptr<const ControllerData> controllerData(const Asset* controller) {
    return lookup(controller, store().controllersInCode, store().controllerFiles);
}

void provideClip(const Asset* clip, ClipData data) {
    if (!clip) return;
    std::vector<std::string> faults;
    PH_ASSERT(validateClip(data, faults), "provideClip: the clip breaks a rule a clip file keeps (keys in time order, one "
                                          "value per key, finite values); validateClip says which");
    auto p = std::make_shared<const ClipData>(std::move(data));
    std::lock_guard<std::mutex> lock(store().mutex);
    store().clipsInCode[clip] = std::move(p);
}

// Runs no check of its own: the state and parameter indices in `data` must already be in range, as
// AnimationController indexes with them directly.
void provideController(const Asset* controller, ControllerData data) {
    if (!controller) return;
    auto p = std::make_shared<const ControllerData>(std::move(data));
    std::lock_guard<std::mutex> lock(store().mutex);
    store().controllersInCode[controller] = std::move(p);
}

}  // namespace ph
