#pragma once
// What both ad stand-ins share: the two sources, the two kinds of ad, how an ad on
// the screen ends, and the names the trace and scripts use for them.
#include <cstdint>
#include <string_view>

namespace ph {

enum class AdSource : uint8_t { Sdk, Service };     // "sdk": the advertising SDK; "service": the second ads service
enum class AdKind : uint8_t { Interstitial, Rewarded };

// How an ad on the screen ends.
enum class AdEnd : uint8_t {
    Completed,  // watched to its end: an interstitial closed, a rewarded ad's countdown run out
    Skipped,    // closed by the viewer before its end
    Failed,     // it stopped playing (the viewer's "fail")
    Unknown,    // taken off the screen by something else (its overlay destroyed)
};

// What the viewer does with the ad on the screen (the "ad" script step).
enum class AdViewerChoice : uint8_t {
    Earn,   // watches a rewarded ad to its end
    Skip,   // closes it before its end
    Close,  // the close button: an interstitial ends completed, a rewarded ad before its end is skipped
    Fail,   // it fails while on the screen
};

const char* adSourceName(AdSource s);  // "sdk", "service"
const char* adKindName(AdKind k);      // "interstitial", "rewarded"
// "sdk.interstitial", ...: the values of "ads.showing" besides "none".
const char* adShowingName(AdSource s, AdKind k);
// "earn", "skip", "close", "fail"; false for any other word.
bool parseAdViewerChoice(std::string_view word, AdViewerChoice& out);

}  // namespace ph
