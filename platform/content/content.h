#pragma once
// The game's content as data: the build list, scene files, prefabs and assets, read
// from a content folder (content/ in the source tree) or given as text in tests.
//
//   content/build.json      the build list: scene names in index order
//   content/scenes/NAME.json one file per scene
//   content/prefabs/NAME.json one object tree per file, instanced by scenes
//   content/assets/...      sounds, textures, sprites, materials, fonts
//   content/settings.json   optional: values for declared settings (settings.h)
//
// Scene files are checked completely before anything is built: a scene with any
// error builds nothing, and every error is reported, each as one line
// "FILE:LINE: OBJECT/PATH: problem".
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/asset.h"
#include "platform/content/settings.h"
#include "platform/core/world.h"

namespace ph {

class Content : public SceneSource {
public:
    // Reads the build list and the asset catalogue of `root`. Errors (no build list, a
    // malformed one, a listed scene without a file) go to `errors`; the Content is
    // still usable for what did read.
    static std::unique_ptr<Content> open(const std::filesystem::path& root, std::vector<std::string>& errors);
    // An empty content for tests: add scenes, prefabs and assets as text.
    Content();
    ~Content() override;

    // Adds (or replaces) a scene at the end of the build list; `fileName` is what
    // messages call it.
    void addScene(std::string name, std::string text, std::string fileName = {});
    void addPrefab(std::string name, std::string text, std::string fileName = {});
    // `diskPath`, when given, is the file the asset decodes from, as a shipped one does
    // (a test's own texture).
    void addAsset(std::string name, AssetKind kind, std::string diskPath = {});
    // Names layers as a layers.json does ({ "Teacher": 7 }); errors as open() reports them.
    void addLayers(std::string_view text, std::vector<std::string>& errors, std::string fileName = "layers.json");

    // --- SceneSource --------------------------------------------------------
    int sceneCount() const override;
    std::string sceneName(int index) const override;
    int sceneIndex(std::string_view name) const override;
    bool build(int index, World& world, Scene& scene, std::vector<std::string>& errors) override;
    // The fixed layer names and those of layers.json.
    const LayerTable* layers() const override;

    // Checks one scene without building it.
    bool check(int index, std::vector<std::string>& errors);
    // Checks every scene and prefab; what `prankhouse check` reports.
    std::vector<std::string> checkAll();

    const Asset* findAsset(std::string_view name) const;
    // The declared defaults with content/settings.json over them (its faults are among
    // open()'s errors, and then none of it applies).
    const Settings& settings() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ph
