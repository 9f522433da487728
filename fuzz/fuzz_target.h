#pragma once
// One libFuzzer entry point a harness file defines. Built with -DPH_FUZZ=ON (clang,
// `make fuzz`) libFuzzer drives it; in every other build replay_main.cpp feeds it the
// corpus and the saved crash inputs, one file each, as a regression test.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/content/asset_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace ph::fuzz {
inline std::string_view text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// A lookup that knows one asset, `only`, and names nothing else.
inline AssetResolver resolverOf(const Asset& only) {
    return [&only](std::string_view name, AssetKind, std::string& error) -> const Asset* {
        if (name == only.name) return &only;
        error = "no asset \"" + std::string(name) + "\"";
        return nullptr;
    };
}
}  // namespace ph::fuzz
