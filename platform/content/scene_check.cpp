#include "platform/content/scene_check.h"

#include "platform/content/echo.h"

#include <algorithm>

namespace ph {

namespace {

// ASCII only, as names are: no locale lookup in the distance's inner loop.
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Levenshtein distance, case-insensitive, when it is at most `k`; k + 1 otherwise.
// Only the band |i - j| <= k is filled, and the walk stops once a whole band row
// exceeds k: O(min(|a|, |b|) * k) time, O(max(|a|, |b|)) space. The band moves right
// a cell a row, so the cell past its right end, which the next row reads, was never
// written: it still holds k + 1.
size_t boundedDistance(std::string_view a, std::string_view b, size_t k) {
    if (a.size() > b.size()) std::swap(a, b);
    const size_t far = k + 1;
    if (b.size() - a.size() > k) return far;
    std::vector<size_t> prev(b.size() + 1, far), cur(b.size() + 1, far);
    for (size_t j = 0; j <= std::min(b.size(), k); ++j) prev[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t lo = i > k ? i - k : 1, hi = std::min(b.size(), i + k);
        cur[lo - 1] = lo == 1 && i <= k ? i : far;
        size_t rowMin = cur[lo - 1];
        for (size_t j = lo; j <= hi; ++j) {
            size_t subst = prev[j - 1] + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1);
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, subst, far});
            rowMin = std::min(rowMin, cur[j]);
        }
        if (rowMin >= far) return far;
        std::swap(prev, cur);
    }
    return prev[b.size()];
}

bool startsWithIgnoringCase(std::string_view s, std::string_view prefix) {
    if (prefix.size() > s.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (lower(s[i]) != lower(prefix[i])) return false;
    return true;
}

// Edits a suggestion may be away from the name written. Past a handful a name is no
// typo, and the bound keeps a suggestion linear in the names' length: two sibling
// names of 40,000 letters cost a few million steps, not billions.
constexpr size_t kMostEdits = 16;

}  // namespace

std::string closestName(std::string_view wanted, const std::vector<std::string>& candidates) {
    if (wanted.empty()) return {};
    size_t limit = std::clamp<size_t>(wanted.size() / 3, 1, kMostEdits);
    const std::string* best = nullptr;
    size_t bestDistance = limit + 1;
    for (auto& c : candidates) {
        if (bestDistance == 0) break;  // equal but for case: nothing is closer
        if (c == wanted) continue;
        size_t d = boundedDistance(wanted, c, bestDistance - 1);
        if (d < bestDistance) {
            bestDistance = d;
            best = &c;
        }
    }
    if (best) return *best;
    // A name cut short ("Front" for "FrontCam"): the shortest candidate it begins.
    for (auto& c : candidates)
        if (c.size() > wanted.size() && startsWithIgnoringCase(c, wanted) && (!best || c.size() < best->size()))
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
        out += shortened(names[i]);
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
