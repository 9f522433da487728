#pragma once
// One libFuzzer entry point a harness file defines. Built with -DPH_FUZZ=ON (clang,
// `make fuzz`) libFuzzer drives it; in every other build replay_main.cpp feeds it the
// corpus and the saved crash inputs, one file each, as a regression test.
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace ph::fuzz {
inline std::string_view text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }
}  // namespace ph::fuzz
