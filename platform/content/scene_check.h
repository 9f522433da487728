#pragma once
// Small pure helpers of the content checks: the likely intended name behind a typo,
// short lists of what is there, and the table of layer names.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content/json.h"

namespace ph {

// The candidate closest to `wanted` by edit distance, ignoring case, or "" when none
// is close enough to be a plausible typo (at most a third of the letters wrong, and
// at most 16); failing that, the shortest candidate that `wanted` begins ("Front" for
// "FrontCam").
std::string closestName(std::string_view wanted, const std::vector<std::string>& candidates);

// " (did you mean \"X\"?)" for the closest candidate, or "" when there is none.
std::string didYouMean(std::string_view wanted, const std::vector<std::string>& candidates);

// "a texture", "an audio clip": the noun with its indefinite article.
std::string withArticle(std::string_view noun);

// "A, B, C": at most `max` names, then "and N more".
std::string nameList(const std::vector<std::string>& names, size_t max = 12);

// Layer names: the engine's fixed ones (0 "Default", 1 "TransparentFX", 2 "Ignore
// Raycast", 4 "Water", 5 "UI") and those a content/layers.json adds.
class LayerTable {
public:
    LayerTable();

    // Adds the names of a layers document, { "Teacher": 7, "Stone": 10 }. A name must be
    // new, its layer within 0..31 and not named yet. Errors are "FILE:LINE: problem".
    void addNames(const JsonValue& doc, const std::string& file, std::vector<std::string>& errors);

    int find(std::string_view name) const;  // -1 when unknown
    std::vector<std::string> names() const;

private:
    std::vector<std::pair<std::string, int>> names_;
};

}  // namespace ph
