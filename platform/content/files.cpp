/*
 * Reads a whole file through a string stream, in binary mode so that line endings arrive
 * unchanged.
 */
#include "platform/content/files.h"

#include <fstream>
#include <sstream>

namespace ph {

bool readFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
}

}  // namespace ph
