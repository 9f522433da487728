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

// Whether World::openUrl may open `url`: scheme http: or https: (any case), then "//"
// and a host, and no control characters. Anything else (file:, javascript:, intent:,
// a bare path) is refused; `why` says why, for the log line.
bool isOpenableUrl(std::string_view url, std::string& why);

// Starts `program` with `url` as its one argument (argv[1]), without a shell, so
// nothing in the URL is ever read as a command; the program is looked up on PATH.
// Returns at once unless `waitForExit` (tests); false with `error` when the program
// cannot be started (or, when waited for, fails).
bool launchWithArgument(const std::string& program, std::string_view url, bool waitForExit, std::string& error);

// The window's opener: xdg-open with the URL as its one argument.
bool openInSystemBrowser(std::string_view url, std::string& error);

}  // namespace ph
