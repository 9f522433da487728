#include "platform/content/settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/content/scene_check.h"

namespace ph {

namespace {

struct DeclList {
    std::vector<std::unique_ptr<SettingDecl>> owned;
    std::vector<const SettingDecl*> sorted;
};

DeclList& decls() {
    static auto* list = new DeclList();  // outlives every static Setting that points into it
    return *list;
}

bool fits(SettingType t, const JsonValue& v) {
    switch (t) {
        case SettingType::Bool: return v.isBool();
        case SettingType::Int: return v.isInt();
        case SettingType::Float: return v.isNumber();
        case SettingType::String: return v.isString();
    }
    return false;
}

std::string at(const std::string& file, int line) {
    return file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": ";
}

}  // namespace

const char* settingTypeName(SettingType t) {
    switch (t) {
        case SettingType::Bool: return "true or false";
        case SettingType::Int: return "a whole number";
        case SettingType::Float: return "a number";
        case SettingType::String: return "a string";
    }
    return "?";
}

const SettingDecl* detail::declareSetting(std::string key, SettingType type, JsonValue def, std::string about) {
    DeclList& d = decls();
    for (auto& old : d.owned)
        if (old->key == key) {
            if (old->type != type) {
                std::fprintf(stderr, "setting \"%s\" is declared twice with different types; give one of them another key\n",
                             key.c_str());
                std::abort();
            }
            return old.get();
        }
    d.owned.push_back(std::make_unique<SettingDecl>(SettingDecl{std::move(key), type, std::move(def), std::move(about)}));
    const SettingDecl* added = d.owned.back().get();
    auto pos = std::lower_bound(d.sorted.begin(), d.sorted.end(), added,
                                [](const SettingDecl* a, const SettingDecl* b) { return a->key < b->key; });
    d.sorted.insert(pos, added);
    return added;
}

const std::vector<const SettingDecl*>& declaredSettings() { return decls().sorted; }

const SettingDecl* findSetting(std::string_view key) {
    for (const SettingDecl* d : decls().sorted)
        if (d->key == key) return d;
    return nullptr;
}

bool Settings::apply(std::string_view text, const std::string& file, std::vector<std::string>& errors) {
    JsonValue doc;
    JsonError je;
    if (!parseJson(text, doc, je)) {
        errors.push_back(at(file, je.line) + je.message);
        return false;
    }
    return apply(doc, file, errors);
}

bool Settings::apply(const JsonValue& doc, const std::string& file, std::vector<std::string>& errors) {
    if (!doc.isObject()) {
        errors.push_back(at(file, doc.line) + "a settings file is one object: { \"app.id\": \"...\", ... }");
        return false;
    }
    size_t before = errors.size();
    std::vector<std::string> known;
    for (const SettingDecl* d : declaredSettings()) known.push_back(d->key);
    for (auto& [key, v] : doc.members()) {
        const SettingDecl* d = findSetting(key);
        if (!d) {
            errors.push_back(at(file, v.line) + "unknown setting \"" + key + "\"" + didYouMean(key, known) +
                             " (settings: " + nameList(known) + ")");
        } else if (!fits(d->type, v)) {
            errors.push_back(at(file, v.line) + "setting \"" + key + "\" takes " + settingTypeName(d->type) + ", got " +
                             v.dump());
        }
    }
    if (errors.size() > before) return false;
    for (auto& [key, v] : doc.members()) {
        auto it = std::find_if(overrides_.begin(), overrides_.end(), [&](auto& o) { return o.first == key; });
        if (it != overrides_.end()) it->second = v;
        else overrides_.emplace_back(key, v);
    }
    return true;
}

bool Settings::check(std::string_view text, const std::string& file, std::vector<std::string>& errors) {
    Settings scratch;
    return scratch.apply(text, file, errors);
}

JsonValue Settings::read(std::string_view key) const {
    const SettingDecl* d = findSetting(key);
    if (!d) return JsonValue::null();
    for (auto& [k, v] : overrides_)
        if (k == key) return v;
    return d->defaultValue;
}

const JsonValue& Settings::value(std::string_view key, SettingType type) const {
    const SettingDecl* d = findSetting(key);
    if (!d || d->type != type) {
        std::fprintf(stderr, "Settings::get(\"%.*s\"): %s\n", int(key.size()), key.data(),
                     d ? "asked for another type than the declaration's; use the declared one"
                       : "no such setting; declare it beside its reader with ph::Setting<T>");
        std::abort();
    }
    for (auto& [k, v] : overrides_)
        if (k == key) return v;
    return d->defaultValue;
}

}  // namespace ph
