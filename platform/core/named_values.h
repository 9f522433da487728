#pragma once
// Named read-outs that platform services publish for scripts and tools, each under the
// service's own prefix: "physics.bodies", "audio.volume", "ads.showing". The
// service that owns a value publishes a getter for it when it is made, so a script
// checked before the run can name it; a name nothing publishes is an error there, and
// a value withdrawn later reads as none. The prefixes time, scene, engine and store
// are the engine's own (docs/scripting.md) and shadow anything published under them.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content/json.h"

namespace ph {

class NamedValues {
public:
    using Getter = std::function<JsonValue()>;

    // Replaces an earlier getter of the same name.
    void publish(std::string name, Getter getter) {
        for (auto& [n, g] : entries_)
            if (n == name) {
                g = std::move(getter);
                return;
            }
        entries_.emplace_back(std::move(name), std::move(getter));
    }
    void withdraw(std::string_view name) {
        std::erase_if(entries_, [&](const auto& e) { return e.first == name; });
    }
    bool has(std::string_view name) const {
        for (auto& e : entries_)
            if (e.first == name) return true;
        return false;
    }
    // Some name published is `prefix` + "." + more.
    bool hasPrefix(std::string_view prefix) const {
        for (auto& e : entries_)
            if (isUnder(e.first, prefix)) return true;
        return false;
    }
    // The published names, in publishing order; with a prefix, those under it.
    std::vector<std::string> names(std::string_view prefix = {}) const {
        std::vector<std::string> out;
        for (auto& e : entries_)
            if (prefix.empty() || isUnder(e.first, prefix)) out.push_back(e.first);
        return out;
    }
    // False, and `out` untouched, when nothing publishes `name`.
    bool read(std::string_view name, JsonValue& out) const {
        for (auto& [n, g] : entries_)
            if (n == name) {
                out = g();
                return true;
            }
        return false;
    }

private:
    static bool isUnder(std::string_view name, std::string_view prefix) {
        return name.size() > prefix.size() && name.starts_with(prefix) && name[prefix.size()] == '.';
    }
    std::vector<std::pair<std::string, Getter>> entries_;  // a handful; a scan is enough
};

}  // namespace ph
