/*
 * Checks web links by hand-written parsing and opens the accepted ones by spawning a program
 * directly, with no shell in between. parseLink does the checking, and isOpenableUrl is the same
 * test with the parts thrown away. openInSystemBrowser hands a URL to launchWithArgument, which
 * starts xdg-open and leaves a detached thread to collect its exit. Neither opener checks the URL
 * itself, so a caller has to run the check first. Both functions are installed as the core's URL
 * hook during static initialisation.
 */
#include "platform/app/application.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/core/url_hook.h"
#include "platform/core/world.h"

extern char** environ;

namespace ph {

const Setting<std::string> applicationIdSetting("app.id", "com.prankhouse.game",
                                                "the application identifier the store knows the game by");

const std::string& applicationId(const World& world) { return applicationIdSetting.in(world); }

namespace {

bool isHostChar(char c) { return std::isalnum((unsigned char)c) || c == '.' || c == '-'; }

// A DNS name: labels of letters, digits and hyphens joined by dots, none empty and
// none starting or ending with a hyphen.
bool isHostName(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    size_t start = 0;
    // The bound is <= so that a trailing dot is caught. For "a." the dot at 1 moves start to 2,
    // which equals the size, and the empty label found there is refused.
    while (start <= host.size()) {
        size_t dot = host.find('.', start);
        std::string_view label = host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!isHostChar(c) || c == '.') return false;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return true;
}

// "[...]": an IPv6 literal, hex digits, ':' and '.' (for an embedded IPv4 tail).
bool isIpLiteral(std::string_view host) {
    // The shortest literal let through is "[::]", four characters.
    if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
    for (char c : host.substr(1, host.size() - 2))
        if (!std::isxdigit((unsigned char)c) && c != ':' && c != '.') return false;
    return host.find(':') != std::string_view::npos;
}

}  // namespace

bool parseLink(std::string_view url, ParsedLink& out, std::string& why) {
    // This scan comes first because the later messages quote pieces of the URL, which by then hold
    // printable ASCII only. The unsigned copy makes a byte such as 0xc3 print as 0xc3 and not as a
    // sign-extended value.
    for (size_t i = 0; i < url.size(); ++i) {
        const unsigned char c = (unsigned char)url[i];
        if (c < 0x20 || c >= 0x7f) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "a link is printable ASCII; byte %zu is 0x%02x", i, c);
            why = buf;
            return false;
        }
    }
    const size_t colon = url.find(':');
    // With no colon the scheme stays empty and the next test refuses it, so colon + 1 further down
    // is computed from a real position.
    std::string scheme(url.substr(0, colon == std::string_view::npos ? 0 : colon));
    for (char& c : scheme) c = char(std::tolower((unsigned char)c));
    if (scheme != "http" && scheme != "https") {
        why = "only http: and https: links are opened";
        return false;
    }
    std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//")) {
        why = "a link names its host: " + scheme + "://host/...";
        return false;
    }
    rest.remove_prefix(2);
    const size_t authorityEnd = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, authorityEnd);
    if (authority.find('@') != std::string_view::npos) {
        why = "a link carries no user name or password (\"user@\" before the host)";
        return false;
    }
    // The port follows the last ':' outside an IP literal's brackets.
    const size_t bracket = authority.rfind(']');
    // In "[::1]" the last ':' is at 2, before the bracket at 4, so there is no port. In "[::1]:80"
    // it is at 5, and the port is 80.
    size_t portColon = authority.rfind(':');
    if (portColon != std::string_view::npos && bracket != std::string_view::npos && portColon < bracket)
        portColon = std::string_view::npos;
    const std::string_view host = authority.substr(0, portColon);
    if (host.empty()) {
        why = "a link names its host: " + scheme + "://host/...";
        return false;
    }
    if (!isHostName(host) && !isIpLiteral(host)) {
        why = "the host \"" + std::string(host) +
              "\" is not a name of letters, digits, dots and hyphens, nor an IP literal in [ ]";
        return false;
    }
    int port = 0;
    if (portColon != std::string_view::npos) {
        const std::string_view digits = authority.substr(portColon + 1);
        // Five digits at most keep std::stoi within int, 99999 being the largest value it can
        // meet. A colon with nothing after it is refused, and so is port 0, which in ParsedLink
        // means that none was given.
        bool ok = !digits.empty() && digits.size() <= 5;
        for (char c : digits) ok = ok && std::isdigit((unsigned char)c);
        if (ok) port = std::stoi(std::string(digits));
        if (!ok || port < 1 || port > 65535) {
            why = "the port \"" + std::string(digits) + "\" is not a number from 1 to 65535";
            return false;
        }
    }
    // The result is written only once every check has passed, so a refused link leaves `out` as
    // the caller had it.
    out.scheme = scheme;
    out.host = std::string(host);
    out.port = port;
    out.rest = authorityEnd == std::string_view::npos ? std::string() : std::string(rest.substr(authorityEnd));
    return true;
}

bool isOpenableUrl(std::string_view url, std::string& why) {
    ParsedLink ignored;
    return parseLink(url, ignored, why);
}

bool launchWithArgument(const std::string& program, std::string_view url, bool waitForExit, std::string& error) {
    std::string arg(url);
    // The URL was copied into `arg` because a string_view need not end in a zero byte, which argv
    // entries must. The null pointer ends the list.
    char* argv[] = {const_cast<char*>(program.c_str()), arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp, not fork and exec: the audio thread may be running, and nothing
    // between a fork and an exec may take a lock it holds.
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself, so the message is made from rc and not from
    // errno.
    if (rc != 0) {
        error = "cannot start " + program + ": " + std::strerror(rc);
        return false;
    }
    if (!waitForExit) {
        // Reaped off the frame loop: a browser launcher may take its time to return.
        std::thread([pid] {
            int status = 0;
            // The child stays a zombie until it is waited for. A wait interrupted by a signal is
            // tried again.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
        // True here means only that the program started; its exit status is dropped by the thread.
        return true;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) {
            error = std::string("waiting for ") + program + ": " + std::strerror(errno);
            return false;
        }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // WEXITSTATUS has a meaning only after a normal exit, so a child ended by a signal is
        // reported as status -1.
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
