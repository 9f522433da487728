/*
 * Tries the data folders in their listed order and returns the first regular file found.
 */
#include "platform/window/font_files.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace ph {

std::string findDefaultFont(std::vector<std::string>* looked) {
    const char* env = std::getenv("XDG_DATA_DIRS");
    std::string_view dirs = env && *env ? env : "/usr/local/share:/usr/share";
    while (!dirs.empty()) {
        const size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        // With no colon left the rest turns empty and ends the loop: "/a:/b" gives "/a", then
        // "/b".
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        if (dir.empty()) continue;
        const std::filesystem::path file = std::filesystem::path(dir) / "fonts/truetype/dejavu/DejaVuSans.ttf";
        if (looked) looked->push_back(file.string());
        // The error code keeps an unreadable folder from throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return file.string();
    }
    return {};
}

}  // namespace ph
