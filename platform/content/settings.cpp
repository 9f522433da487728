/*
 * Keeps one process-wide registry of declared settings and, in each Settings object, a list of
 * values that override their defaults. Declarations enter through declareSetting; documents and
 * command-line lists are then tested against them by problemWith, so a key must be declared before
 * anything can set or read it. Both ways in work in two phases: the whole input is checked first,
 * and only an input without faults reaches keep(). Lookups scan the overrides and fall back to the
 * declared default.
 */
#include "platform/content/settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/content/scene_check.h"

namespace ph {

namespace {

// `owned` holds the declarations in the order made, `sorted` the same ones by key. Each is a
// separate heap object, so the pointers in `sorted` and in every Setting stay valid when the
// vectors grow.
struct DeclList {
    std::vector<std::unique_ptr<SettingDecl>> owned;
    std::vector<const SettingDecl*> sorted;
};

// The list is built on the first call, so a static Setting in any source file can declare itself
// whatever order static initialisation takes.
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
    // Reached only by a value outside the enumerators, which then fits nothing.
    return false;
}

std::string limit(double v) { return formatNumber(v, JsonValue::Precision::Double); }

// What is wrong with `v` as a value of `d`, as "takes ..., got ..."; empty when it fits.
std::string problemWith(const SettingDecl& d, const JsonValue& v, const std::string& written) {
    const bool number = d.type == SettingType::Int || d.type == SettingType::Float;
    const SettingRange& r = d.range;
    // An infinite limit means that side is open, so only finite limits are named in the message.
    const bool low = std::isfinite(r.min), high = std::isfinite(r.max);
    bool inRange = true;
    if (number && fits(d.type, v)) {
        double x = v.asNumber();
        // Both ends are accepted: with limits 0 to 1, 1 passes and 1.5 does not. The finite test
        // comes first because a NaN would slip through the two negated comparisons.
        inRange = std::isfinite(x) && !(x < r.min) && !(x > r.max);
        if (d.type == SettingType::Int) inRange = inRange && x >= INT32_MIN && x <= INT32_MAX;  // get<int> reads it
    }
    if (fits(d.type, v) && inRange) return {};
    std::string takes = settingTypeName(d.type);
    if (number && low && high) takes += " from " + limit(r.min) + " to " + limit(r.max);
    else if (number && low) takes += " >= " + limit(r.min);
    else if (number && high) takes += " <= " + limit(r.max);
    // An Int declared with a minimum of 0 and no maximum answers -3 with "takes a whole number >=
    // 0, got -3".
    return "takes " + takes + ", got " + written;
}

// A command-line value as the declared type reads it; null when it cannot be one.
JsonValue parseListValue(SettingType t, std::string_view text) {
    // Null doubles as the failure result: no setting type accepts it, so problemWith turns it into
    // a message that quotes the original text. Limits are left to problemWith as well.
    switch (t) {
        case SettingType::Bool:
            if (text == "true" || text == "1") return JsonValue::boolean(true);
            if (text == "false" || text == "0") return JsonValue::boolean(false);
            return JsonValue::null();
        case SettingType::Int: {
            int64_t i = 0;
            auto r = std::from_chars(text.data(), text.data() + text.size(), i);
            // The whole text must be consumed: "12x" stops at the x and "0.5" at the point, so
            // both give null. Parsing in 64 bits lets a value just beyond int be read and then
            // refused.
            if (r.ec != std::errc() || r.ptr != text.data() + text.size() || i < INT32_MIN || i > INT32_MAX)
                return JsonValue::null();
            return JsonValue::integer(i);
        }
        case SettingType::Float: {
            double x = 0;
            auto r = std::from_chars(text.data(), text.data() + text.size(), x);
            // from_chars also reads "inf" and "nan", hence the finite test.
            if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(x)) return JsonValue::null();
            return JsonValue::number(x);
        }
        case SettingType::String: return JsonValue::string(std::string(text));
    }
    return JsonValue::null();
}

// A line of 0 or less counts as unknown and is left out: "a.json:3: " with a line, "a.json: "
// without.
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

// Declaring a key again with the same type returns the first declaration; the later default,
// description and range are dropped. A different type aborts, since the readers of one key could
// not both be served.
const SettingDecl* detail::declareSetting(std::string key, SettingType type, JsonValue def, std::string about,
                                          SettingRange range) {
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
    d.owned.push_back(
        std::make_unique<SettingDecl>(SettingDecl{std::move(key), type, std::move(def), std::move(about), range}));
    const SettingDecl* added = d.owned.back().get();
    // Inserting at the lower bound keeps `sorted` ordered after every declaration, with no
    // separate sorting step to remember.
    auto pos = std::lower_bound(d.sorted.begin(), d.sorted.end(), added,
                                [](const SettingDecl* a, const SettingDecl* b) { return a->key < b->key; });
    d.sorted.insert(pos, added);
    return added;
}

// This is the live list, not a copy: a declaration made while someone iterates over it invalidates
// the iterators.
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
    // The caller may pass in a list that already holds messages, so success is judged by growth
    // and not by emptiness.
    size_t before = errors.size();
    std::vector<std::string> known;
    for (const SettingDecl* d : declaredSettings()) known.push_back(d->key);
    for (auto& [key, v] : doc.members()) {
        const SettingDecl* d = findSetting(key);
        if (!d) {
            errors.push_back(at(file, v.line) + "unknown setting \"" + key + "\"" + didYouMean(key, known) +
                             " (settings: " + nameList(known) + ")");
        } else if (std::string problem = problemWith(*d, v, v.dump()); !problem.empty()) {
            errors.push_back(at(file, v.line) + "setting \"" + key + "\" " + problem);
        }
    }
    if (errors.size() > before) return false;
    // Every member has passed by now, so storing cannot stop halfway and leave a partly applied
    // document.
    for (auto& [key, v] : doc.members()) keep(key, v);
    return true;
}

// Replaces the value in place when the key was set before, so the key keeps its first position and
// appears once. It checks nothing: callers must have validated key and value.
void Settings::keep(const std::string& key, const JsonValue& v) {
    auto it = std::find_if(overrides_.begin(), overrides_.end(), [&](auto& o) { return o.first == key; });
    if (it != overrides_.end()) it->second = v;
    else overrides_.emplace_back(key, v);
}

bool Settings::applyList(std::string_view list, std::string_view prefix, const std::string& option,
                         std::vector<std::string>& errors) {
    // The dot is part of the match, so the prefix "ads" takes "ads.latency" but not "adsense.id".
    const std::string under = std::string(prefix) + ".";
    std::vector<std::string> keys;  // the list's names: the keys without the prefix
    for (const SettingDecl* d : declaredSettings())
        if (d->key.starts_with(under)) keys.push_back(d->key.substr(under.size()));
    const std::string accepted = keys.empty() ? std::string(" (none are declared)") : " (keys: " + nameList(keys, 32) + ")";

    size_t before = errors.size();
    // Accepted items wait here until the whole list has been read, because a later item may still
    // fail.
    std::vector<std::pair<std::string, JsonValue>> set;
    size_t from = 0;
    // For "a=1,b=2" (size 7) the first comma is at 3, so `from` becomes 4; the next search finds
    // none, the item ends at 7, and `from` becomes 8, which ends the loop. An empty list yields
    // one empty item, is skipped and succeeds.
    while (from <= list.size()) {
        size_t comma = std::min(list.find(',', from), list.size());
        std::string_view item = list.substr(from, comma - from);
        from = comma + 1;
        if (item.empty()) continue;  // "a=1,,b=2", a trailing comma
        // Only the first '=' splits, so "link=a=b" gives the name "link" and the text "a=b". A
        // comma always ends the item; there is no way to quote one inside a value.
        size_t eq = item.find('=');
        if (eq == std::string_view::npos || eq == 0) {
            errors.push_back(option + ": \"" + std::string(item) + "\" is not KEY=VALUE" + accepted);
            continue;
        }
        const std::string name(item.substr(0, eq));
        const std::string_view text = item.substr(eq + 1);
        const SettingDecl* d = findSetting(under + name);
        if (!d) {
            errors.push_back(option + ": unknown key \"" + name + "\"" + didYouMean(name, keys) + accepted);
            continue;
        }
        JsonValue v = parseListValue(d->type, text);
        if (std::string problem = problemWith(*d, v, "\"" + std::string(text) + "\""); !problem.empty()) {
            errors.push_back(option + ": " + name + " " + problem);
            continue;
        }
        set.emplace_back(d->key, std::move(v));
    }
    if (errors.size() > before) return false;
    // A key named twice is stored twice in order, so the last value wins.
    for (auto& [key, v] : set) keep(key, v);
    return true;
}

// Tells whether an override exists, not whether it differs: a key set to its own default counts as
// set.
bool Settings::isSet(std::string_view key) const {
    return std::any_of(overrides_.begin(), overrides_.end(), [&](auto& o) { return o.first == key; });
}

// The scratch object takes the values and is then discarded, so checking follows exactly the same
// rules as applying.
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

// Returns a reference into overrides_ or the declaration. A later apply or applyList may overwrite
// the value or move the vector, so do not hold the reference across one.
const JsonValue& Settings::value(std::string_view key, SettingType type) const {
    const SettingDecl* d = findSetting(key);
    if (!d || d->type != type) {
        // A string_view need not end in a null character, so the length is passed with the
        // pointer.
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
