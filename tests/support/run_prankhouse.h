#pragma once
// The real `prankhouse` binary, run as a child process (no shell), its output captured.
// It never sees a display unless a test hands it one: a run meant for the window gets
// exit 5 rather than a window on the desktop of whoever runs the suite.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace ph::test {

// Runs the binary with `args`, its output captured in files of `dir`; `env` changes its
// environment (child_process.h), by default to no display at all.
inline Outcome runPrankhouse(std::vector<std::string> args, const std::filesystem::path& dir,
                             const std::vector<std::string>& env = kNoDisplay) {
    args.insert(args.begin(), PH_PRANKHOUSE);
    return runChild(args, dir, env);
}

}  // namespace ph::test
