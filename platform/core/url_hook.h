#pragma once
// The core's hook for opening links (World::openUrl). The core decides neither which
// links may open nor how: the application (platform/app) installs both when the
// program starts, and a world opens a link only once its host gave it an opener (the
// window does; headless, nothing opens).
#include <string>
#include <string_view>

namespace ph {

// Whether `url` may be opened at all; `why` says why not, for the log line.
using UrlCheck = bool (*)(std::string_view url, std::string& why);
// Opens an accepted link; false with `error` when it could not be started.
using UrlOpen = bool (*)(std::string_view url, std::string& error);

struct UrlHook {
    UrlCheck check = nullptr;  // none installed: every link is refused
    UrlOpen open = nullptr;    // the system's opener, for a host that opens links
};

// Called once from a static initialiser; returns true so it can initialise a constant.
bool installUrlHook(UrlHook hook);
const UrlHook& urlHook();

}  // namespace ph
