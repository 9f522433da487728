#pragma once
// The links the menus open, supplied with the build as settings (content/settings.json
// can change them). The main menu opens the first three; the escape menu opens the
// developer's page and builds its rating link from the store host and the
// application identifier: storeHost + "/store/apps/details?id=" + app.id.
#include <string>

#include "platform/content/settings.h"

namespace frontend {

extern const ph::Setting<std::string> privacyLink;    // "links.privacy"
extern const ph::Setting<std::string> moreGamesLink;  // "links.moreGames"
extern const ph::Setting<std::string> rateUsLink;     // "links.rateUs"
extern const ph::Setting<std::string> storeHost;      // "links.storeHost": scheme and host, no path

}  // namespace frontend
