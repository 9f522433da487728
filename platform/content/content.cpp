/*
 * Turns a content folder, or text handed over in code, into tables of scenes, prefabs, assets,
 * layers and settings, and from these plans a scene by its index and builds it into a world.
 * Opening fills the tables once, while the text of scene and prefab files is read from disk again
 * for each build or check. Impl holds the tables and is also the SceneLibrary that planning and
 * building call back for prefabs, assets, layers and prototypes. Parsed prefabs are shared through
 * a cache that build(), check() and checkAll() empty before and after their work. Problems are
 * gathered as lines of text, and exceptions thrown during planning, building or asset checks
 * become such lines too.
 */
#include "platform/content/content.h"

#include "platform/content/asset_check.h"
#include "platform/content/asset_hooks.h"
#include "platform/content/echo.h"
#include "platform/content/files.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <tuple>
#include <unordered_set>

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/content/scene_check.h"
#include "platform/content/scene_file.h"

namespace ph {

namespace fs = std::filesystem;

namespace {

// Assets are never freed, so a reference to one stays good for the whole run whatever
// Content it came from. Interned, so opening content again does not grow the pool.
const Asset* internAsset(const std::string& name, AssetKind kind, const std::string& file, const std::string& path = {}) {
    using Key = std::tuple<std::string, std::string, std::string, std::string>;
    // One lock for the whole process, because the pool is shared by every Content, whichever
    // thread opens it.
    static std::mutex mutex;
    static auto* pool = new std::map<Key, std::unique_ptr<Asset>>();  // deliberately never destroyed
    std::lock_guard<std::mutex> lock(mutex);
    // All four parts make up the identity: the same name and kind with another file or path is a
    // separate Asset. A new key starts with a null slot, which the next line fills.
    auto& slot = (*pool)[Key{name, assetKindName(kind), file, path}];
    if (!slot) slot = std::make_unique<Asset>(Asset{name, kind, file, path});
    // The pointer stays good after the lock is released: the map owns each Asset through a
    // unique_ptr and no entry is erased or replaced.
    return slot.get();
}

// The kind a field of `wanted` takes in place of its own, or an empty kind.
AssetKind standIn(const AssetKind& wanted) {
    // A kind that is not registered has no info and gives the empty kind, which callers must test
    // for before they compare with it.
    const AssetKindInfo* info = findAssetKind(wanted);
    return info ? info->alsoTakes : AssetKind();
}

// Regular files under `dir`, as paths relative to it with '/' separators, sorted.
std::vector<std::string> filesUnder(const fs::path& dir) {
    std::vector<std::string> out;
    // The error_code overloads keep file system failures from throwing. A folder that is missing
    // gives an empty list, so a content folder without prefabs/ or assets/ is no error here.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    // Links are followed, files and folders alike, and each file is named by where it
    // sits under `dir`, not by its link's target: a reference names it as the tree shows
    // it. A folder already walked (a link to a parent, two links to one folder) is not
    // walked again, so a loop ends.
    const auto options = fs::directory_options::follow_directory_symlink | fs::directory_options::skip_permission_denied;
    // Starts with `dir` itself, so a link inside it that points back to it is not entered.
    std::set<fs::path> walked{fs::canonical(dir, ec)};
    for (auto it = fs::recursive_directory_iterator(dir, options, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_directory(ec)) {
            // Canonical paths resolve links, so two routes to one folder compare equal. The second
            // route is still visited as an entry, but the walk does not go down into it.
            if (!walked.insert(fs::canonical(it->path(), ec)).second) it.disable_recursion_pending();
        } else if (it->is_regular_file(ec)) {
            // Works on the text of the paths alone, which keeps a link's own name: under
            // content/assets, the file content/assets/sounds/Click.wav becomes "sounds/Click.wav".
            out.push_back(it->path().lexically_relative(dir).generic_string());
        }
    }
    // Directory order is unspecified. Sorting makes the order of messages, and which of two
    // clashing assets keeps its name, the same on every machine.
    std::sort(out.begin(), out.end());
    return out;
}

// Joins the parts of a message: "content/build.json", 3 and "bad" give "content/build.json:3:
// bad". A line of 0 or less means no line is known, and the number is left out.
std::string withLine(const std::string& file, int line, const std::string& problem) {
    return printableLine(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + problem);
}

// Game code runs during a build (component constructors): whatever it throws becomes
// an error line, so a load fails instead of unwinding through the frame loop.
template <class F>
bool guarded(std::vector<std::string>& errors, const std::string& what, F&& f) {
    // The result of `f` passes through unchanged; only a throw ends at the false below. Errors
    // that `f` pushed before it threw stay in the list, ahead of the line added here.
    try {
        return f();
    } catch (const std::exception& e) {
        errors.push_back(what + ": stopped by an exception: " + e.what());
    } catch (...) {
        errors.push_back(what + ": stopped by an unknown exception");
    }
    return false;
}

}  // namespace

// Passed as *this to planScene(), planPrefab() and buildPlan(), so the overrides below are how
// those reach the tables. It must outlive each such call.
struct Content::Impl : SceneLibrary {
    // A scene or prefab file: on disk, or text given by a test.
    struct Source {
        std::string name;
        std::string file;  // as messages name it
        std::string text;
        bool inMemory = false;
        bool missing = false;  // listed in the build list without a file
        fs::path disk;
    };

    // Absolute and normalized when set by open(); empty for a Content filled from code, whose
    // sources carry their own text.
    fs::path root;
    std::string rootName = "content";  // how messages name the root folder
    // The position in this vector is the build index that callers pass in, so removing or
    // reordering entries would renumber scenes.
    std::vector<Source> scenes;         // build-list order
    std::map<std::string, Source, std::less<>> prefabs;
    // One name may hold several assets, but at most one of each kind. A list is never left empty:
    // whoever creates one puts an asset in it.
    std::map<std::string, std::vector<const Asset*>, std::less<>> assets;
    LayerTable layerTable;
    Settings settings;
    // One instance per class, made on first request and kept as long as this Content, unlike the
    // prefab cache.
    std::map<const ClassInfo*, std::unique_ptr<Component>> prototypes;
    // Prefabs read during one check or build; dropped after it, so edited files count.
    std::map<std::string, std::unique_ptr<PrefabDoc>, std::less<>> prefabCache;

    std::string displayName(const std::string& relative) const { return rootName + "/" + relative; }

    // --- SceneLibrary ------------------------------------------------------------

    const PrefabDoc* prefab(std::string_view name) override {
        // A prefab that failed to read or parse is cached as well, with its error set, so it is
        // read once and each user sees the same error. Null means only that no prefab has this
        // name. The pointer is good until the cache is cleared or addPrefab() replaces that name.
        if (auto it = prefabCache.find(name); it != prefabCache.end()) return it->second.get();
        auto src = prefabs.find(name);
        if (src == prefabs.end()) return nullptr;
        auto doc = std::make_unique<PrefabDoc>();
        doc->file = src->second.file;
        std::string text;
        if (std::string why; !readSource(src->second, text, why)) {
            doc->error = "the file " + why;
        } else {
            JsonError je;
            if (!parseJson(text, doc->root, je)) {
                doc->error = je.message;
                doc->errorLine = je.line;
            } else if (!doc->root.isObject()) {
                // Cut to 40 characters so that a large array in the wrong place does not fill the
                // report.
                doc->error = "a prefab file holds one object { \"name\": ... }, got " + doc->root.dump().substr(0, 40);
                doc->errorLine = doc->root.line;
            }
        }
        return prefabCache.emplace(std::string(name), std::move(doc)).first->second.get();
    }

    std::vector<std::string> prefabNames() const override {
        std::vector<std::string> out;
        for (auto& [name, src] : prefabs) out.push_back(name);
        return out;
    }

    const Asset* asset(std::string_view name, AssetKind kind, std::string& error) override {
        // An asset of the exact kind wins. Failing that, one of the kind accepted in its place is
        // interned again under the wanted kind, with the same name, file and path, so the caller
        // gets an Asset whose kind is the one it asked for.
        auto it = assets.find(name);
        if (it != assets.end()) {
            for (const Asset* a : it->second)
                if (a->kind == kind) return a;
            // A kind may stand in for another: a texture serves where a sprite is wanted.
            if (AssetKind other = standIn(kind); !other.empty())
                for (const Asset* a : it->second)
                    if (a->kind == other) return internAsset(a->name, kind, a->file, a->path);
            // The name exists, but under no usable kind. Reading front() relies on the lists never
            // being empty.
            error = "asset \"" + std::string(name) + "\" is " + withArticle(assetKindName(it->second.front()->kind)) +
                    ", the field wants " + withArticle(assetKindName(kind));
            return nullptr;
        }
        // Suggests only names that would have been accepted here, those of the accepted other kind
        // included. The break lists a name once even when it holds both kinds.
        std::vector<std::string> candidates;
        AssetKind other = standIn(kind);
        for (auto& [n, list] : assets)
            for (const Asset* a : list)
                if (a->kind == kind || (!other.empty() && a->kind == other)) {
                    candidates.push_back(n);
                    break;
                }
        error = std::string("no ") + assetKindName(kind) + " \"" + std::string(name) + "\"";
        std::string hint = didYouMean(name, candidates);
        error += hint.empty() ? " in " + rootName + "/assets/ (names are paths without the extension: \"sounds/Click\")"
                              : hint;
        return nullptr;
    }

    const LayerTable& layers() const override { return layerTable; }

    Component* prototype(const ClassInfo& cls) override {
        // The map owns the instance and callers only borrow it. If create() throws, the slot stays
        // null and the next request tries again.
        auto& slot = prototypes[&cls];
        if (!slot) slot.reset(cls.create());
        return slot.get();
    }

    // --- files -------------------------------------------------------------------------

    bool readSource(const Source& s, std::string& text, std::string& why) const {
        if (s.inMemory) {
            text = s.text;
            return true;
        }
        return readFileWithin(s.disk, kMaxSceneBytes, "a scene or prefab", text, why);
    }

    bool plan(int index, ScenePlan& out, ErrorList& errors) {
        // Must come before the indexing below, since callers pass indices through unchecked: with
        // 3 scenes, 0 to 2 pass, while -1 and 3 are reported against the build list.
        if (index < 0 || index >= int(scenes.size())) {
            errors.add("build list", 0, {}, "no scene with build index " + std::to_string(index));
            return false;
        }
        const Source& s = scenes[size_t(index)];
        std::string text;
        // This wording stands for a scene marked missing, because the || then skips readSource(),
        // which would otherwise be given the string for its own reason.
        std::string why = "cannot be read";
        if (s.missing || !readSource(s, text, why)) {
            errors.add(s.file, 0, {}, "the scene file " + why);
            return false;
        }
        return planScene(s.file, text, *this, out, errors);
    }

    void readBuildList(std::vector<std::string>& errors) {
        std::string file = displayName("build.json");
        std::string text;
        std::error_code ec;
        if (!fs::exists(root / "build.json", ec)) {
            errors.push_back(file + ": no build list; write { \"scenes\": [\"First\", ...] }");
            return;
        }
        if (std::string why; !readFileWithin(root / "build.json", kMaxSettingsBytes, "a build list", text, why)) {
            errors.push_back(file + ": the build list " + why);
            return;
        }
        JsonValue doc;
        JsonError je;
        if (!parseJson(text, doc, je)) {
            errors.push_back(withLine(file, je.line, je.message));
            return;
        }
        if (!doc.isObject()) {
            errors.push_back(withLine(file, doc.line, "the build list is an object: { \"scenes\": [ ... ] }"));
            return;
        }
        const JsonValue* list = nullptr;
        // An unknown key is reported but does not stop the reading, so one run can show this fault
        // together with faults in the scene list.
        for (auto& [key, v] : doc.members()) {
            if (key == "scenes") list = &v;
            else errors.push_back(withLine(file, v.line, "unknown key \"" + key + "\"" + didYouMean(key, {"scenes"})));
        }
        if (!list || !list->isArray()) {
            errors.push_back(withLine(file, list ? list->line : doc.line, "\"scenes\" takes an array of scene names"));
            return;
        }
        // A run opens the first scene listed: with none, every run would fail.
        if (list->items().empty())
            errors.push_back(withLine(file, list->line, "the build list names no scene; a run starts with the first"));
        // An entry that is not a usable name, or repeats one, is reported and takes no index: in
        // ["A", "", "B"], B gets index 1.
        for (auto& v : list->items()) {
            if (!v.isString() || v.asString().empty()) {
                errors.push_back(withLine(file, v.line, "a scene name is a non-empty string, got " + v.dump()));
                continue;
            }
            const std::string& name = v.asString();
            if (std::any_of(scenes.begin(), scenes.end(), [&](auto& s) { return s.name == name; })) {
                errors.push_back(withLine(file, v.line, "scene \"" + name + "\" is listed twice"));
                continue;
            }
            Source s;
            s.name = name;
            s.file = displayName("scenes/" + name + ".json");
            s.disk = root / "scenes" / (name + ".json");
            std::error_code ec;
            if (!fs::is_regular_file(s.disk, ec)) {
                // A scene without a file is still added below, so the scenes after it keep their
                // indices: with B missing from ["A", "B", "C"], C stays at 2. plan() turns the
                // mark into an error.
                s.missing = true;
                std::vector<std::string> present;
                // Scene names may contain folders, as the walk covers subfolders:
                // "house/Hall.json" is offered as "house/Hall". The size test leaves out a file
                // called just ".json".
                for (auto& f : filesUnder(root / "scenes"))
                    if (f.size() > 5 && f.ends_with(".json")) present.push_back(f.substr(0, f.size() - 5));
                errors.push_back(withLine(file, v.line,
                                          "scene \"" + name + "\" has no file " + s.file + didYouMean(name, present)));
            }
            scenes.push_back(std::move(s));
        }
    }

    void readPrefabs() {
        for (auto& f : filesUnder(root / "prefabs")) {
            if (!f.ends_with(".json")) continue;
            Source s;
            // Drops the 5 characters of ".json", so "rooms/Door.json" is the prefab "rooms/Door".
            s.name = f.substr(0, f.size() - 5);
            s.file = displayName("prefabs/" + f);
            s.disk = root / "prefabs" / f;
            prefabs[s.name] = std::move(s);
        }
    }

    void readAssets(std::vector<std::string>& errors) {
        for (auto& f : filesUnder(root / "assets")) {
            AssetKind kind;
            size_t ext = 0;
            // Files of no known kind are passed over without a message. For the others `ext` is
            // the length to cut off: with 4, "sounds/Click.wav" is named "sounds/Click".
            if (!assetKindOfFile(f, kind, ext)) continue;
            std::string name = f.substr(0, f.size() - ext);
            std::string file = displayName("assets/" + f);
            auto& list = assets[name];
            // Assets declared in code are already in the table, so a file that clashes with one is
            // reported too. Whichever came first keeps the name, and the later file is not added.
            auto same = std::find_if(list.begin(), list.end(), [&](const Asset* a) { return a->kind == kind; });
            if (same != list.end()) {
                errors.push_back(file + ": " + assetKindName(kind) + " \"" + name + "\" is also " + (*same)->file +
                                 "; rename one");
                continue;
            }
            // The full disk path is what marks an asset as backed by a file; checkAssetFiles()
            // skips those whose path is empty.
            const Asset* a = internAsset(name, kind, file, (root / "assets" / f).string());
            list.push_back(a);
        }
    }

    void addCodeAssets() {
        for (const CodeAsset& c : codeAssets()) {
            auto& list = assets[c.name];
            // Interned without a path, so these count as having no file. A second declaration with
            // the same name and kind is ignored.
            if (std::none_of(list.begin(), list.end(), [&](const Asset* a) { return a->kind == c.kind; }))
                list.push_back(internAsset(c.name, c.kind, kCodeAssetFile));
        }
    }

    // The checks that need the whole catalogue (a material's texture), once every file is
    // listed: each file of a kind that has one, in name order.
    void checkAssetFiles(std::vector<std::string>& errors) {
        // Lets a check look up other assets by the same rules as scene fields, including the kind
        // taken in place of another. It captures this, so it is only good while this Impl lives.
        AssetResolver resolve = [this](std::string_view name, AssetKind kind, std::string& error) {
            return asset(name, kind, error);
        };
        std::map<std::string, std::vector<const Asset*>> byKind;  // files only, by kind name
        for (auto& [name, list] : assets)
            for (const Asset* a : list) {
                if (a->path.empty()) continue;
                byKind[assetKindName(a->kind)].push_back(a);
                // Each check is guarded on its own, so one that throws costs one error line and
                // the remaining files are still checked. The returned true only satisfies
                // guarded(); nobody reads it.
                if (AssetFileCheck check = assetFileCheckFor(a->kind))
                    guarded(errors, a->file, [&] {
                        check(*a, resolve, errors);
                        return true;
                    });
            }
        // Checks over a whole kind run after all the checks of single files. Each list has at
        // least one asset, as an entry is created only when one is pushed, so front() is valid.
        for (auto& entry : byKind) {
            const std::vector<const Asset*>& list = entry.second;
            if (AssetKindCheck check = assetKindCheckFor(list.front()->kind))
                guarded(errors, "assets (" + entry.first + ")", [&] {
                    check(list, errors);
                    return true;
                });
        }
    }

    void readSettings(std::vector<std::string>& errors) {
        std::error_code ec;
        if (!fs::exists(root / "settings.json", ec)) return;  // optional: the defaults hold
        std::string text, file = displayName("settings.json");
        if (std::string why; !readFileWithin(root / "settings.json", kMaxSettingsBytes, "a settings file", text, why))
            errors.push_back(file + ": the file " + why);
        else settings.apply(text, file, errors);
    }

    void readLayers(std::vector<std::string>& errors) {
        std::string text, why;
        std::error_code ec;
        if (!fs::exists(root / "layers.json", ec)) return;  // optional
        if (!readFileWithin(root / "layers.json", kMaxSettingsBytes, "a layer list", text, why)) {
            errors.push_back(displayName("layers.json") + ": the file " + why);
            return;
        }
        addLayers(text, displayName("layers.json"), errors);
    }

    void addLayers(std::string_view text, const std::string& file, std::vector<std::string>& errors) {
        JsonValue doc;
        JsonError je;
        if (!parseJson(text, doc, je)) {
            errors.push_back(withLine(file, je.line, je.message));
            return;
        }
        // Adds to the table already there, so names from layers.json and from later addLayers()
        // calls end up in one LayerTable.
        layerTable.addNames(doc, file, errors);
    }
};

// Assets declared in code go in first, before open() reads any file, so they are present in a
// Content made for tests as well.
Content::Content() : impl_(std::make_unique<Impl>()) { impl_->addCodeAssets(); }
Content::~Content() = default;

std::unique_ptr<Content> Content::open(const fs::path& root, std::vector<std::string>& errors) {
    auto content = std::make_unique<Content>();
    Impl& m = *content->impl_;
    std::error_code ec;
    fs::path absolute = fs::absolute(root, ec).lexically_normal();
    // A trailing slash or a "." leaves an empty last part after normalizing: "/game/content/" has
    // no filename. Its parent path is "/game/content", which gives messages the root name
    // "content".
    if (absolute.filename().empty()) absolute = absolute.parent_path();
    m.root = absolute;
    m.rootName = absolute.filename().string();
    // Named as given: the path the user wrote is the one to correct.
    if (!fs::is_directory(absolute, ec)) {
        errors.push_back(root.string() + ": " +
                         (fs::exists(absolute, ec) ? "the content folder is not a folder" : "the content folder does not exist"));
        // The result is never null, even on failure. This one holds no scenes, only the assets
        // declared in code.
        return content;
    }

    std::vector<std::string> found;
    m.readLayers(found);
    m.readSettings(found);
    m.readBuildList(found);
    m.readPrefabs();
    m.readAssets(found);
    // Must follow readAssets(): a material may name a texture that sorts after it, so the
    // catalogue has to be complete before references are looked up.
    m.checkAssetFiles(found);
    errors.insert(errors.end(), found.begin(), found.end());
    return content;
}

void Content::addScene(std::string name, std::string text, std::string fileName) {
    Impl::Source s;
    // Uses `name` before the next line moves it away; swapping the two would build the file name
    // from a moved-from string.
    s.file = fileName.empty() ? "scenes/" + name + ".json" : std::move(fileName);
    s.name = std::move(name);
    s.text = std::move(text);
    s.inMemory = true;
    // Replacing keeps the old position, and so the build index. It also clears the missing mark,
    // as the new Source has its text in memory.
    for (auto& old : impl_->scenes)
        if (old.name == s.name) {
            old = std::move(s);
            return;
        }
    impl_->scenes.push_back(std::move(s));
}

void Content::addPrefab(std::string name, std::string text, std::string fileName) {
    Impl::Source s;
    s.file = fileName.empty() ? "prefabs/" + name + ".json" : std::move(fileName);
    s.name = name;
    s.text = std::move(text);
    s.inMemory = true;
    // Without this, a document already parsed from the old text would still be returned for this
    // name. It also ends the life of any pointer prefab() gave out for it.
    impl_->prefabCache.erase(name);
    impl_->prefabs[std::move(name)] = std::move(s);
}

void Content::addAsset(std::string name, AssetKind kind, std::string diskPath) {
    auto& list = impl_->assets[name];
    const Asset* a = diskPath.empty() ? internAsset(name, kind, "(added in code)") : internAsset(name, kind, diskPath, diskPath);
    // Replaces only the asset of the same kind and leaves others of that name alone. The old Asset
    // stays in the pool, so references to it remain good.
    for (auto& old : list)
        if (old->kind == kind) {
            old = a;
            return;
        }
    list.push_back(a);
}

void Content::addLayers(std::string_view text, std::vector<std::string>& errors, std::string fileName) {
    impl_->addLayers(text, fileName, errors);
}

int Content::sceneCount() const { return int(impl_->scenes.size()); }

const LayerTable* Content::layers() const { return &impl_->layerTable; }

std::string Content::sceneName(int index) const {
    if (index < 0 || index >= sceneCount()) return {};
    return impl_->scenes[size_t(index)].name;
}

// Names are unique in the list, since both ways of adding a scene look for an equal name first. An
// unknown name gives -1, which build() and check() report as an error.
int Content::sceneIndex(std::string_view name) const {
    for (size_t i = 0; i < impl_->scenes.size(); ++i)
        if (impl_->scenes[i].name == name) return int(i);
    return -1;
}

bool Content::build(int index, World& world, Scene& scene, std::vector<std::string>& errors) {
    impl_->prefabCache.clear();
    bool ok = guarded(errors, "scene \"" + sceneName(index) + "\"", [&] {
        ErrorList list;
        ScenePlan plan;
        // The && keeps the world untouched unless the plan succeeded. The outcome is stored first,
        // so that the gathered errors reach the caller whether it succeeded or not.
        bool built = impl_->plan(index, plan, list) && buildPlan(plan, world, scene, *impl_, list);
        list.appendTo(errors);
        return built;
    });
    // Also reached after an exception, because guarded() has caught it. The plan is gone by now,
    // so nothing in it can be left pointing at a cleared document.
    impl_->prefabCache.clear();
    return ok;
}

bool Content::check(int index, std::vector<std::string>& errors) {
    impl_->prefabCache.clear();
    bool ok = guarded(errors, "scene \"" + sceneName(index) + "\"", [&] {
        ErrorList list;
        ScenePlan plan;
        // Stops after planning, which is why no World or Scene is needed and buildPlan() is not
        // called.
        bool clean = impl_->plan(index, plan, list);
        list.appendTo(errors);
        return clean;
    });
    impl_->prefabCache.clear();
    return ok;
}

std::vector<std::string> Content::checkAll() {
    Impl& m = *impl_;
    m.prefabCache.clear();
    // open() has reported its own errors, a listed scene without a file among them.
    std::vector<std::string> out;
    std::unordered_set<std::string> seen;  // a prefab's own fault, once across the report
    for (size_t i = 0; i < m.scenes.size(); ++i) {
        if (m.scenes[i].missing) continue;
        // The result is ignored: a scene that fails or throws adds its lines and the loop goes on
        // to the next.
        guarded(out, m.scenes[i].file, [&] {
            ErrorList list(&seen);
            ScenePlan plan;
            m.plan(int(i), plan, list);
            list.appendTo(out);
            return true;
        });
    }
    // Checks prefabs on their own, so one that no scene uses is covered as well. The cache is kept
    // from the scene loop, so each prefab file is read at most once for the whole report.
    for (auto& name : m.prefabNames()) {
        guarded(out, m.prefabs.at(name).file, [&] {
            ErrorList list(&seen);
            ScenePlan plan;
            planPrefab(name, m, plan, list);
            list.appendTo(out);
            return true;
        });
    }
    m.prefabCache.clear();
    return out;
}

const Settings& Content::settings() const { return impl_->settings; }

// Ignores the kind: when a name holds several, the first one added is returned, and assets
// declared in code were added before files.
const Asset* Content::findAsset(std::string_view name) const {
    auto it = impl_->assets.find(name);
    return it == impl_->assets.end() || it->second.empty() ? nullptr : it->second.front();
}

}  // namespace ph
