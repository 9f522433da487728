#pragma once
// Settings: values supplied with the build that the code reads but does not own (the
// links the menus open, the application identifier, ad unit ids). None is a secret.
// Each is declared in code, beside the code that reads it, with its default:
//
//   const ph::Setting<std::string> privacyLink("links.privacy", "https://...");
//   ...
//   world().openUrl(privacyLink.in(world()));     // or world().settings().get<std::string>("links.privacy")
//
// so a later part adds a key without editing this file. An optional
// content/settings.json, then `prankhouse --settings FILE`, override the defaults:
//
//   { "links.privacy": "https://example.org/privacy", "app.id": "org.example.game" }
//
// Keys are the declared names, letter for letter; each value has the declared type
// and, for a number declared with limits, lies within them. A file with an unknown key,
// a wrong type or a number out of its limits changes nothing and says so, one line per
// fault, "FILE:LINE: problem".
//
// A service may also take its settings on the command line as a list under its prefix,
// `--ads latency=0,sdk.fill=0.5` for the "ads." keys (Settings::applyList).
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/content/json.h"

namespace ph {

class World;

enum class SettingType { Bool, Int, Float, String };
const char* settingTypeName(SettingType t);  // "a string", "a whole number", ...

// The values a number setting accepts, both ends included.
struct SettingRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
};

struct SettingDecl {
    std::string key;
    SettingType type = SettingType::String;
    JsonValue defaultValue;
    std::string about;   // what it is, for `prankhouse --help` and docs
    SettingRange range;  // Int and Float: the accepted values (always finite)
};

// Every declared setting, sorted by key. Declared during static initialisation; two
// declarations of one key must agree on the type (else the program stops at start).
const std::vector<const SettingDecl*>& declaredSettings();
const SettingDecl* findSetting(std::string_view key);

namespace detail {
const SettingDecl* declareSetting(std::string key, SettingType type, JsonValue def, std::string about,
                                  SettingRange range = {});
template <class T>
constexpr SettingType settingTypeOf() {
    if constexpr (std::is_same_v<T, bool>) return SettingType::Bool;
    else if constexpr (std::is_same_v<T, int>) return SettingType::Int;
    else if constexpr (std::is_same_v<T, double>) return SettingType::Float;
    else {
        static_assert(std::is_same_v<T, std::string>, "a setting is a bool, an int, a double or a std::string");
        return SettingType::String;
    }
}
}  // namespace detail

// The values in force: the declared defaults, overridden by what files set.
class Settings {
public:
    // Reads a settings document over the values set so far. `file` is how messages
    // name it. On any fault nothing changes and `errors` gets one line per fault.
    bool apply(std::string_view text, const std::string& file, std::vector<std::string>& errors);
    bool apply(const JsonValue& doc, const std::string& file, std::vector<std::string>& errors);
    // Checks a document without keeping anything: what `prankhouse check` runs.
    static bool check(std::string_view text, const std::string& file, std::vector<std::string>& errors);
    // Reads "KEY=VALUE,KEY=VALUE" over the values set so far, each KEY naming the
    // setting `prefix` + "." + KEY and each VALUE written as on a command line (true,
    // 12, 0.5, text). `option` is how messages name the list ("--ads"); an unknown key
    // lists the keys under the prefix. On any fault nothing changes.
    bool applyList(std::string_view list, std::string_view prefix, const std::string& option,
                   std::vector<std::string>& errors);

    // Typed lookup of a declared key. Asking for an undeclared key or another type is
    // a programming mistake and stops the program with the fix.
    template <class T>
    std::conditional_t<std::is_same_v<T, std::string>, const std::string&, T> get(std::string_view key) const {
        const JsonValue& v = value(key, detail::settingTypeOf<T>());
        if constexpr (std::is_same_v<T, bool>) return v.asBool();
        else if constexpr (std::is_same_v<T, int>) return int(v.asNumber());
        else if constexpr (std::is_same_v<T, double>) return v.asNumber();
        else return v.asString();
    }
    // The value in force as JSON (for tools and scripts); null for an undeclared key.
    JsonValue read(std::string_view key) const;
    // Whether a file or a list has set `key` (rather than its default being in force).
    bool isSet(std::string_view key) const;
    // Keys a file has set, in the order first set.
    const std::vector<std::pair<std::string, JsonValue>>& overrides() const { return overrides_; }

private:
    const JsonValue& value(std::string_view key, SettingType type) const;
    void keep(const std::string& key, const JsonValue& v);
    std::vector<std::pair<std::string, JsonValue>> overrides_;  // a handful; a scan is enough
};

// A declared setting; lives at namespace scope beside its reader.
template <class T>
class Setting {
public:
    Setting(const char* key, T defaultValue, const char* about = "", SettingRange range = {})
        : decl_(detail::declareSetting(key, detail::settingTypeOf<T>(), toJson(std::move(defaultValue)), about,
                                       range)) {}

    const std::string& key() const { return decl_->key; }
    decltype(auto) get(const Settings& s) const { return s.template get<T>(decl_->key); }
    decltype(auto) in(const World& world) const;  // the world's settings; defined in world.h

private:
    static JsonValue toJson(T v) {
        if constexpr (std::is_same_v<T, bool>) return JsonValue::boolean(v);
        else if constexpr (std::is_same_v<T, int>) return JsonValue::integer(v);
        else if constexpr (std::is_same_v<T, double>) return JsonValue::number(v);
        else return JsonValue::string(std::move(v));
    }
    const SettingDecl* decl_;
};

}  // namespace ph
