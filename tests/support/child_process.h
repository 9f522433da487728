#pragma once
// A program run as a child process (no shell), its output captured in files of a
// folder, with changes to its environment: "NAME=VALUE" sets, a bare "NAME" removes.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

extern char** environ;

namespace ph::test {

struct Outcome {
    int code = -1;  // the exit status; 128 + the signal that ended it
    std::string out, err;
};

inline std::vector<std::string> changedEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> env;
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = false;
        for (const std::string& c : changes) replaced = replaced || nameOf(c) == nameOf(entry);
        if (!replaced) env.push_back(entry);
    }
    for (const std::string& c : changes)
        if (c.find('=') != std::string::npos) env.push_back(c);
    return env;
}

// A child started and not yet waited for: its output goes to the files of its folder.
struct Child {
    pid_t pid = 0;       // 0: it did not start (`error` says why)
    std::filesystem::path dir;
    std::string error;
};

inline Child startChild(const std::vector<std::string>& args, const std::filesystem::path& dir,
                        const std::vector<std::string>& envChanges = {}) {
    std::vector<std::string> all = args;
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = changedEnvironment(envChanges);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::string outFile = (dir / "stdout.txt").string(), errFile = (dir / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Child c;
    c.dir = dir;
    const int rc = posix_spawnp(&c.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        c.pid = 0;
        c.error = "cannot start " + all[0] + ": " + std::strerror(rc);
    }
    return c;
}

// Waits for the child to end and reads what it wrote.
inline Outcome finishChild(const Child& c) {
    Outcome o;
    if (c.pid <= 0) {
        o.err = c.error;
        return o;
    }
    int status = 0;
    waitpid(c.pid, &status, 0);
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    o.out = readBytes(c.dir / "stdout.txt");
    o.err = readBytes(c.dir / "stderr.txt");
    return o;
}

inline Outcome runChild(const std::vector<std::string>& args, const std::filesystem::path& dir,
                        const std::vector<std::string>& envChanges = {}) {
    return finishChild(startChild(args, dir, envChanges));
}

// No display of any kind: what a test gives `prankhouse` so it never opens a window on
// the desktop of whoever runs the suite.
inline const std::vector<std::string> kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};

}  // namespace ph::test
