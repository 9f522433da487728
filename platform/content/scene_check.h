#pragma once
// Small pure helpers of the content checks: the likely intended name behind a typo,
// short lists of what is there, and layer names.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content/json.h"
#include "platform/core/layers.h"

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

// The layer a scene file names, as a number 0..31 or a name of `layers`; false with
// a message (a misspelt name gets a suggestion) otherwise.
bool layerOf(const LayerTable& layers, const JsonValue& v, int& out, std::string& error);

}  // namespace ph
