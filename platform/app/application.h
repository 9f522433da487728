#pragma once
// The application's face to the system it runs on: the identifier it is known by in
// the store, and the links it opens in the system browser. Quitting is the world's
// (World::requestQuit); opening a link goes through World::openUrl, which checks it
// with the check installed here (core/url_hook.h) and hands it to the opener the
// window takes from that hook (openInSystemBrowser).
#include <string>
#include <string_view>

#include "platform/content/settings.h"

namespace ph {

class World;

// The setting "app.id": the store's name for this game, reverse-DNS style.
extern const Setting<std::string> applicationIdSetting;
const std::string& applicationId(const World& world);

// A link taken apart: "https://example.org:8080/a?b" is {"https", "example.org", 8080,
// "/a?b"}. The scheme is lower case; the port is 0 when the link names none.
struct ParsedLink {
    std::string scheme, host;
    int port = 0;
    std::string rest;  // the path, query and fragment, from the first '/', '?' or '#'
};

// Reads `url` as a link World::openUrl may open: printable ASCII throughout, the
// scheme http: or https: (any case), "//", no user-info, a host of letters, digits,
// dots and hyphens or an IP literal in brackets, and an optional port. Anything else
// (file:, javascript:, a bare path, "http://?x", "http://@/", "http://%00/") is refused,
// and `why` says why, for the log line.
bool parseLink(std::string_view url, ParsedLink& out, std::string& why);
// parseLink, for the yes or no.
bool isOpenableUrl(std::string_view url, std::string& why);

// Starts `program` with `url` as its one argument (argv[1]), without a shell, so
// nothing in the URL is ever read as a command; the program is looked up on PATH.
// Returns at once unless `waitForExit` (tests); false with `error` when the program
// cannot be started (or, when waited for, fails).
bool launchWithArgument(const std::string& program, std::string_view url, bool waitForExit, std::string& error);

// The window's opener: xdg-open with the URL as its one argument.
bool openInSystemBrowser(std::string_view url, std::string& error);

}  // namespace ph
