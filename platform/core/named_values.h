#pragma once
// Named read-outs that platform services publish for scripts and tools:
// "audio.volume", "audio.paused", "render.skybox". The service that owns a value
// publishes a getter for it; a name nothing publishes reads as none.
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
    std::vector<std::pair<std::string, Getter>> entries_;  // a handful; a scan is enough
};

}  // namespace ph
