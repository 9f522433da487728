#include "platform/content/scene_check.h"

#include <algorithm>
#include <cctype>

namespace ph {

namespace {

char lower(char c) { return char(std::tolower((unsigned char)c)); }

// Levenshtein distance, case-insensitive; two rows, so O(|a|·|b|) time, O(|b|) space.
size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> prev(b.size() + 1), cur(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) prev[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        cur[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t subst = prev[j - 1] + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1);
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, subst});
        }
        std::swap(prev, cur);
    }
    return prev[b.size()];
}

}  // namespace

std::string closestName(std::string_view wanted, const std::vector<std::string>& candidates) {
    if (wanted.empty()) return {};
    size_t limit = std::max<size_t>(1, wanted.size() / 3);
    const std::string* best = nullptr;
    size_t bestDistance = limit + 1;
    for (auto& c : candidates) {
        if (c == wanted) continue;
        size_t d = editDistance(wanted, c);
        if (d < bestDistance) {
            bestDistance = d;
            best = &c;
        }
    }
    if (best) return *best;
    // A name cut short ("Front" for "FrontCam"): the shortest candidate it begins.
    for (auto& c : candidates)
        if (c.size() > wanted.size() && editDistance(wanted, std::string_view(c).substr(0, wanted.size())) == 0 &&
            (!best || c.size() < best->size()))
            best = &c;
    return best ? *best : std::string();
}

std::string didYouMean(std::string_view wanted, const std::vector<std::string>& candidates) {
    std::string best = closestName(wanted, candidates);
    return best.empty() ? std::string() : " (did you mean \"" + best + "\"?)";
}

std::string withArticle(std::string_view noun) {
    bool vowel = !noun.empty() && std::string_view("aeiouAEIOU").find(noun[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(noun);
}

std::string nameList(const std::vector<std::string>& names, size_t max) {
    std::string out;
    for (size_t i = 0; i < names.size() && i < max; ++i) {
        if (i) out += ", ";
        out += names[i];
    }
    if (names.size() > max) out += " and " + std::to_string(names.size() - max) + " more";
    return out;
}

LayerTable::LayerTable()
    : names_{{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}} {}

void LayerTable::addNames(const JsonValue& doc, const std::string& file, std::vector<std::string>& errors) {
    auto fail = [&](int line, const std::string& problem) {
        errors.push_back(file + ":" + std::to_string(line) + ": " + problem);
    };
    if (!doc.isObject()) {
        fail(doc.line, "expected an object of layer names, { \"Teacher\": 7 }");
        return;
    }
    for (auto& [name, v] : doc.members()) {
        if (name.empty()) {
            fail(v.line, "a layer name cannot be empty");
            continue;
        }
        if (!v.isInt() || v.asNumber() < 0 || v.asNumber() > 31) {
            fail(v.line, "layer \"" + name + "\": expected a layer number 0..31, got " + v.dump());
            continue;
        }
        int layer = int(v.asNumber());
        bool clash = false;
        for (auto& [n, l] : names_) {
            if (n == name) {
                fail(v.line, "layer name \"" + name + "\" is taken by layer " + std::to_string(l));
                clash = true;
            } else if (l == layer) {
                fail(v.line, "layer " + std::to_string(layer) + " is already named \"" + n + "\"");
                clash = true;
            }
            if (clash) break;
        }
        if (!clash) names_.emplace_back(name, layer);
    }
}

int LayerTable::find(std::string_view name) const {
    for (auto& [n, l] : names_)
        if (n == name) return l;
    return -1;
}

std::vector<std::string> LayerTable::names() const {
    std::vector<std::string> out;
    for (auto& [n, l] : names_) out.push_back(n);
    return out;
}

}  // namespace ph
