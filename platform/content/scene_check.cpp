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

bool layerOf(const LayerTable& layers, const JsonValue& v, int& out, std::string& error) {
    if (v.isString()) {
        int layer = layers.find(v.asString());
        if (layer >= 0) {
            out = layer;
            return true;
        }
        auto names = layers.names();
        error = "unknown layer \"" + v.asString() + "\"" + didYouMean(v.asString(), names) +
                "; named layers: " + nameList(names, 40);
        return false;
    }
    if (!v.isInt()) {
        error = "a layer is a number 0..31 or a layer name, got " + v.dump();
        return false;
    }
    if (v.asNumber() < 0 || v.asNumber() > 31) {
        error = "layer " + v.dump() + " is outside 0..31";
        return false;
    }
    out = int(v.asNumber());
    return true;
}

}  // namespace ph
