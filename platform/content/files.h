#pragma once
// Whole-file reads for content, scripts and tools.
#include <cstddef>
#include <filesystem>
#include <string>

namespace ph {

// The most a file of each kind may hold: a larger one (or /dev/zero) is refused before
// it is read, so a wrong path never grows to gigabytes in memory.
constexpr size_t kMaxScriptBytes = size_t(16) << 20;    // a --script file
constexpr size_t kMaxSettingsBytes = size_t(16) << 20;  // settings.json, --settings, build.json
constexpr size_t kMaxSceneBytes = size_t(64) << 20;     // a scene or prefab file

// Reads the file's bytes into `out`; false when it cannot be opened or read.
bool readFile(const std::filesystem::path& path, std::string& out);

// Reads a regular file (or a link to one) of at most `limit` bytes into `out`. False
// with `why` set otherwise: "does not exist", "is a folder, not a file", "is not a
// regular file", "is larger than 16 MiB, the most a script may hold" (`what` names
// the kind: "a script"), or the system's reason it cannot be read.
bool readFileWithin(const std::filesystem::path& path, size_t limit, const char* what, std::string& out,
                    std::string& why);

}  // namespace ph
