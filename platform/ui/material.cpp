/*
 * Turns material files into starting values. The registered check reads and parses a material file
 * and, if that succeeds, stores the result by path in a table shared by the whole process;
 * materialDefaults() later looks values up there. A path with no entry yields a default
 * MaterialData, so the check has to run before the lookups.
 */
#include "platform/ui/material.h"

#include <filesystem>
#include <map>
#include <memory>

#include "platform/content/files.h"
#include "platform/content/json.h"
#include "platform/content/scene_check.h"
#include "platform/core/reflection.h"
#include "platform/core/value_io.h"
#include "platform/core/world.h"

namespace ph {

bool parseMaterial(std::string_view text, const std::string& file, const AssetResolver& resolve, MaterialData& out,
                   std::vector<std::string>& errors) {
    // The caller's list may already hold errors from other files, so success is judged by whether
    // it grew, not by whether it is empty.
    size_t before = errors.size();
    auto err = [&](int line, const std::string& problem) {
        errors.push_back(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + problem);
    };
    JsonValue doc;
    JsonError je;
    if (!parseJson(text, doc, je)) {
        err(je.line, je.message);
        return false;
    }
    if (!doc.isObject()) {
        err(doc.line, "a material is an object: { \"colour\": [1, 1, 1, 1], \"mainTexture\": \"textures/Name\" }");
        return false;
    }
    // Values gather in a local, so out stays untouched on failure. The loop goes on after a bad
    // key, so one pass reports the problems of all keys.
    MaterialData m;
    for (auto& [key, v] : doc.members()) {
        if (key == "colour") {
            ValueContext none;
            std::string error;
            if (!writeValue(*builtinType(Kind::Colour), &m.colour, v, none, error)) err(v.line, "colour: " + error);
        } else if (key == "mainTexture") {
            if (v.isNull()) continue;
            if (!v.isString()) {
                err(v.line, "mainTexture: a texture name, as \"textures/Grass\", or null; got " + v.dump());
                continue;
            }
            std::string error;
            // With an empty resolver, a named texture counts as not found.
            const Asset* t = resolve ? resolve(v.asString(), AssetKind::Texture, error) : nullptr;
            if (!t) err(v.line, "mainTexture: " + (error.empty() ? "no texture \"" + v.asString() + "\"" : error));
            else m.mainTexture = TextureRef(t);
        } else {
            err(v.line, "unknown key \"" + key + "\"" + didYouMean(key, {"colour", "mainTexture"}) +
                            " (a material has \"colour\" and \"mainTexture\")");
        }
    }
    if (errors.size() != before) return false;
    out = m;
    return true;
}

namespace {

// The files' values by path, for the whole run: checked and read when content opens.
std::map<std::string, MaterialData>& fileValues() {
    // Made on the first call, so its use does not depend on the order in which static objects are
    // initialised.
    static auto* values = new std::map<std::string, MaterialData>();  // never destroyed: assets outlive worlds
    return *values;
}

void checkMaterialFile(const Asset& asset, const AssetResolver& resolve, std::vector<std::string>& errors) {
    std::string text;
    if (!readFile(asset.path, text)) {
        errors.push_back(asset.file + ": the file cannot be read");
        return;
    }
    MaterialData m;
    if (parseMaterial(text, asset.file, resolve, m, errors)) fileValues()[asset.path] = m;
}
// The constant is there for its initialiser, which registers the check during static
// initialisation.
const AssetCheckRegistration kMaterialCheck = registerAssetFileCheck(AssetKind::Material, &checkMaterialFile);

}  // namespace

MaterialData materialDefaults(const Asset* material) {
    if (!material || material->path.empty()) return {};
    auto it = fileValues().find(material->path);
    return it == fileValues().end() ? MaterialData{} : it->second;
}

}  // namespace ph
