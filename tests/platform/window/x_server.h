#pragma once
// One Xvfb for the window tests of a process: started at first use on a free display
// (-displayfd), in software, 1280 × 720, stopped when the process ends. Where it cannot
// start, the tests that need it skip with a line that says why.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace ph::test {

class XServer {
public:
    static XServer& get() {
        static XServer server;
        return server;
    }
    bool ok() const { return !display_.empty(); }
    const std::string& display() const { return display_; }  // ":N"
    const std::string& why() const { return why_; }
    // The environment changes a child needs to draw on it: this display and no other.
    // Under the sanitizers the leak check stays off in a window child: the leak checker's
    // stop-the-world tracer crashes now and then at exit while the software GL driver's
    // worker threads wind down (signal 11 in the tracer, exit 134), failing a good run.
    // The same scenes and steps are leak-checked in the headless runs.
    std::vector<std::string> environment() const {
        // The audio driver stays last: tests name their own in its place.
        return {"DISPLAY=" + display_, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1", "SDL_AUDIODRIVER=dummy"};
    }

    ~XServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }

private:
    XServer() {
        int fds[2];
        if (::pipe(fds) != 0) {
            why_ = "no pipe for Xvfb's display number";
            return;
        }
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args{"Xvfb", "-displayfd", fd, "-screen", "0", "1280x720x24", "-nolisten", "tcp", "-noreset"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int started[2];  // the child writes errno here when Xvfb cannot be run
        if (::pipe2(started, O_CLOEXEC) != 0) {
            why_ = "no pipe to start Xvfb";
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            // The server goes with this process, even when a test crashes it.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::close(fds[0]);
            ::close(started[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execvp("Xvfb", argv.data());
            const int e = errno;
            (void)!::write(started[1], &e, sizeof e);
            ::_exit(127);
        }
        ::close(fds[1]);
        ::close(started[1]);
        int e = 0;
        const bool failed = pid_ < 0 || ::read(started[0], &e, sizeof e) == sizeof e;
        ::close(started[0]);
        if (failed) {
            if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
            pid_ = 0;
            ::close(fds[0]);
            why_ = "Xvfb cannot be started (" + std::string(std::strerror(e ? e : errno)) + "): apt install xvfb xauth";
            return;
        }
        // The server writes its display number once it takes connections.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (::poll(&p, 1, 15000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (number.empty()) {
            why_ = "Xvfb started but gave no display within 15 s";
            return;
        }
        display_ = ":" + number;
    }

    pid_t pid_ = 0;
    std::string display_, why_;
};

}  // namespace ph::test

#define PH_NEED_X_SERVER()                                                                    \
    do {                                                                                      \
        if (!::ph::test::XServer::get().ok())                                                 \
            GTEST_SKIP() << "no X server for the window tests: " << ::ph::test::XServer::get().why(); \
    } while (0)
