#pragma once
// Whole-file reads for content, scripts and tools.
#include <filesystem>
#include <string>

namespace ph {

// Reads the file's bytes into `out`; false when it cannot be opened or read.
bool readFile(const std::filesystem::path& path, std::string& out);

}  // namespace ph
