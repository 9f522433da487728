/*
 * Defines the link settings, each with its key, its default address and a short description.
 */
#include "frontend/links.h"

namespace frontend {

// The game's own placeholder pages; a release build sets its real ones in content/settings.json.
const ph::Setting<std::string> privacyLink("links.privacy", "https://prankhouse.example/privacy",
                                           "the privacy-policy page");
// In the query, "+" stands for a space.
const ph::Setting<std::string> moreGamesLink("links.moreGames",
                                             "https://play.google.com/store/apps/developer?id=Prank+House",
                                             "the developer's store page");
// A complete address with its own id, so changing storeHost does not affect it.
const ph::Setting<std::string> rateUsLink("links.rateUs",
                                          "https://play.google.com/store/apps/details?id=com.prankhouse.game",
                                          "the store page where the game is rated");
// Keep it without a trailing slash: the path appended to it begins with one.
const ph::Setting<std::string> storeHost("links.storeHost", "https://play.google.com",
                                         "scheme and host of the store's details pages");

}  // namespace frontend
