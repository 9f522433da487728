#include "platform/app/application.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/core/url_hook.h"
#include "platform/core/world.h"

extern char** environ;

namespace ph {

const Setting<std::string> applicationIdSetting("app.id", "com.prankhouse.game",
                                                "the application identifier the store knows the game by");

const std::string& applicationId(const World& world) { return applicationIdSetting.in(world); }

bool isOpenableUrl(std::string_view url, std::string& why) {
    for (char c : url)
        if ((unsigned char)c < 0x20 || c == 0x7f) {
            why = "a link holds no control characters";
            return false;
        }
    size_t colon = url.find(':');
    std::string scheme(url.substr(0, colon == std::string_view::npos ? 0 : colon));
    for (char& c : scheme) c = char(std::tolower((unsigned char)c));
    if (scheme != "http" && scheme != "https") {
        why = "only http: and https: links are opened";
        return false;
    }
    std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//") || rest.size() == 2 || rest[2] == '/') {
        why = "a link names its host: " + scheme + "://host/...";
        return false;
    }
    return true;
}

bool launchWithArgument(const std::string& program, std::string_view url, bool waitForExit, std::string& error) {
    std::string arg(url);
    char* argv[] = {const_cast<char*>(program.c_str()), arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp, not fork and exec: the audio thread may be running, and nothing
    // between a fork and an exec may take a lock it holds.
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        error = "cannot start " + program + ": " + std::strerror(rc);
        return false;
    }
    if (!waitForExit) {
        // Reaped off the frame loop: a browser launcher may take its time to return.
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
        return true;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) {
            error = std::string("waiting for ") + program + ": " + std::strerror(errno);
            return false;
        }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = program + " failed (status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
        return false;
    }
    return true;
}

bool openInSystemBrowser(std::string_view url, std::string& error) {
    return launchWithArgument("xdg-open", url, false, error);
}

// The core opens links through this hook; the check holds in every world, the opener
// only where a host hands it on (the window).
static const bool kUrlHook = installUrlHook({&isOpenableUrl, &openInSystemBrowser});

}  // namespace ph
