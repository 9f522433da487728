#pragma once
// The UI's default font: DejaVu Sans from Debian's fonts-dejavu-core, looked for when the
// window opens under each data folder of $XDG_DATA_DIRS (default /usr/local/share and
// /usr/share), in fonts/truetype/dejavu/.
#include <string>
#include <vector>

namespace ph {

inline constexpr const char* kDefaultFontPackage = "fonts-dejavu-core";

// The file, or empty when there is none; `looked` (may be null) gets every path tried.
std::string findDefaultFont(std::vector<std::string>* looked = nullptr);

}  // namespace ph
