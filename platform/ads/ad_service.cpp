/*
 * Keeps a record of each placement the game has loaded and answers initialise, load and show
 * requests through the listener passed with each one. Answers are queued with Ads::post, so a
 * listener is not called inside the request itself. The needed order is initialise, wait for its
 * answer, load, wait for that answer, show; a step taken too early gets an error answer instead. A
 * successful show hands Ads a ServiceShownAd, which turns the start, taps and end of the ad into
 * calls on the show listener.
 */
#include "platform/ads/ad_service.h"

#include <algorithm>
#include <cctype>

#include "platform/ads/ads.h"
#include "platform/core/world.h"

namespace ph {

// The switches have no default, so a compiler can warn when an enumerator is added without a name;
// "?" is left for values outside the enum.
const char* adErrorName(AdInitError e) {
    switch (e) {
        case AdInitError::Internal: return "INTERNAL_ERROR";
        case AdInitError::InvalidArgument: return "INVALID_ARGUMENT";
    }
    return "?";
}

const char* adErrorName(AdLoadError e) {
    switch (e) {
        case AdLoadError::NotInitialized: return "NOT_INITIALIZED";
        case AdLoadError::NoFill: return "NO_FILL";
        case AdLoadError::InvalidArgument: return "INVALID_ARGUMENT";
    }
    return "?";
}

const char* adErrorName(AdShowError e) {
    switch (e) {
        case AdShowError::NotInitialized: return "NOT_INITIALIZED";
        case AdShowError::NotReady: return "NOT_READY";
        case AdShowError::AlreadyShowing: return "ALREADY_SHOWING";
        case AdShowError::VideoPlayerError: return "VIDEO_PLAYER_ERROR";
        case AdShowError::InvalidArgument: return "INVALID_ARGUMENT";
        case AdShowError::Internal: return "INTERNAL_ERROR";
    }
    return "?";
}

const char* adCompletionName(AdShowCompletion c) {
    switch (c) {
        case AdShowCompletion::Completed: return "COMPLETED";
        case AdShowCompletion::Skipped: return "SKIPPED";
        case AdShowCompletion::Unknown: return "UNKNOWN";
    }
    return "?";
}

namespace {

// A placement on the screen: its show listener hears how it goes.
class ServiceShownAd : public ShownAd {
public:
    // The listener is kept here for as long as the ad is up, since one show leads to several
    // calls: a start, perhaps clicks, then one completion or failure.
    ServiceShownAd(std::string id, AdKind kind, AdReceiver<AdShowListener> listener, Ads& ads)
        : ShownAd(AdSource::Service, kind, std::move(id)), listener_(std::move(listener)), ads_(ads) {}

    void started() override {
        report("shown", [](AdShowListener& l, const std::string& id) { l.onShowStart(id); });
    }
    void clicked() override {
        report("clicked", [](AdShowListener& l, const std::string& id) { l.onShowClick(id); });
    }
    void ended(AdEnd how) override {
        switch (how) {
            case AdEnd::Completed:
                // The listener gets COMPLETED for both kinds; only the trace word differs. A
                // rewarded ad therefore has no separate "closed" entry here.
                report(kind == AdKind::Rewarded ? "earned" : "closed", [](AdShowListener& l, const std::string& id) {
                    l.onShowComplete(id, AdShowCompletion::Completed);
                });
                break;
            case AdEnd::Skipped:
                report("skipped", [](AdShowListener& l, const std::string& id) {
                    l.onShowComplete(id, AdShowCompletion::Skipped);
                });
                break;
            case AdEnd::Unknown:
                report("closed", [](AdShowListener& l, const std::string& id) {
                    l.onShowComplete(id, AdShowCompletion::Unknown);
                });
                break;
            case AdEnd::Failed:
                report("show-failed", [](AdShowListener& l, const std::string& id) {
                    l.onShowFailure(id, AdShowError::VideoPlayerError, "the ad stopped playing");
                });
                break;
        }
    }

private:
    using Call = void (*)(AdShowListener&, const std::string&);
    void report(const char* what, Call call) {
        Ads& ads = ads_;
        // Everything is captured by value except Ads, because this object is freed after ended()
        // returns and the call runs later. `what` is a bare pointer, so callers must pass a string
        // literal.
        ads.post(0, [&ads, listener = listener_, id = id, kind = kind, what, call] {
            // A listener that has gone silences the trace entry as well as the call.
            if (!listener.get()) return;
            ads.trace(AdSource::Service, kind, id, what);
            listener.call(ads.world(), what, [&](AdShowListener& l) { call(l, id); });
        });
    }

    AdReceiver<AdShowListener> listener_;
    Ads& ads_;
};

}  // namespace

AdKind AdService::kindOf(std::string_view placementId) {
    static constexpr std::string_view word = "rewarded";
    // Only the id's characters are lowered, so `word` must stay in lower case. The cast matters
    // because tolower is undefined for negative char values. "Rewarded_Android" matches at its
    // first character; an empty id matches nothing and counts as interstitial.
    auto it = std::search(placementId.begin(), placementId.end(), word.begin(), word.end(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    return it != placementId.end() ? AdKind::Rewarded : AdKind::Interstitial;
}

// Finds the record or adds an unloaded one. Adding may move the vector's elements, so a returned
// reference must not be kept past the next new id.
AdService::Placement& AdService::placement(const std::string& id) {
    for (Placement& p : placements_)
        if (p.id == id) return p;
    placements_.push_back({id, kindOf(id)});
    return placements_.back();
}

bool AdService::isReady(std::string_view placementId) const {
    for (const Placement& p : placements_)
        if (p.id == placementId) return p.loaded;
    return false;
}

void AdService::initializeWith(std::string gameId, bool testMode, AdReceiver<AdInitListener> listener) {
    // Answered as the first was: a service already initialised stays so.
    const bool fails = !initialized_ && gameId.empty();
    // The id and mode are stored at once, but initialized_ waits for the queued answer; a load
    // made in between still gets NOT_INITIALIZED. Once initialised, later calls leave both values
    // alone.
    if (!fails && !initialized_) {
        gameId_ = gameId;
        testMode_ = testMode;
    }
    Ads& ads = ads_;
    ads_.post(0, [this, &ads, fails, listener = std::move(listener)] {
        if (fails) {
            listener.call(ads.world(), "onInitializationFailed", [](AdInitListener& l) {
                l.onInitializationFailed(AdInitError::InvalidArgument, "the game id is empty");
            });
            return;
        }
        initialized_ = true;
        listener.call(ads.world(), "onInitializationComplete", [](AdInitListener& l) { l.onInitializationComplete(); });
    });
}

void AdService::loadWith(std::string placementId, AdReceiver<AdLoadListener> listener) {
    const AdKind kind = kindOf(placementId);
    // Taken now, because initialized_ may have changed by the time the answer runs. It keeps
    // refused requests from touching a placement record.
    const bool reached = !placementId.empty() && initialized_;  // the request got to the network
    bool fills = false;
    double delay = 0;
    AdLoadError error = AdLoadError::NoFill;
    std::string message;
    if (placementId.empty()) {
        error = AdLoadError::InvalidArgument;
        message = "the placement id is empty";
    } else if (!initialized_) {
        error = AdLoadError::NotInitialized;
        message = "initialise the service before loading ads";
    } else {
        const AdConfig c = ads_.config();
        delay = c.latency;
        // The result is drawn at the request and told after the latency. Refused requests keep a
        // delay of 0 and roll no dice.
        fills = ads_.roll(c.fillOf(AdSource::Service, kind));
        if (!fills) message = "no ad to fill placement " + placementId;
        // Records the id at once, so placementCount() includes it before the result is in. The
        // loaded flag is untouched: a placement that was ready stays ready until the new result
        // arrives.
        placement(placementId);
    }
    Ads& ads = ads_;
    ads_.post(delay, [this, &ads, listener = std::move(listener), id = std::move(placementId), kind, fills, reached, error, message = std::move(message)] {
        // Done before the listener check, so the placement becomes ready even if whoever asked is
        // gone. A reload that finds no ad clears an earlier loaded one.
        if (reached) placement(id).loaded = fills;
        if (!listener.get()) return;
        ads.trace(AdSource::Service, kind, id, fills ? "loaded" : "load-failed");
        if (fills) listener.call(ads.world(), "onAdLoaded", [&](AdLoadListener& l) { l.onAdLoaded(id); });
        else listener.call(ads.world(), "onAdFailedToLoad", [&](AdLoadListener& l) { l.onAdFailedToLoad(id, error, message); });
    });
}

void AdService::failShow(const std::string& id, AdShowError error, std::string message,
                         AdReceiver<AdShowListener> listener) {
    Ads& ads = ads_;
    // The kind is worked out from the id rather than through placement(), which would add a record
    // for an id that was never loaded.
    ads_.post(0, [&ads, listener = std::move(listener), id, kind = kindOf(id), error, message = std::move(message)] {
        if (!listener.get()) return;
        ads.trace(AdSource::Service, kind, id, "show-failed");
        listener.call(ads.world(), "onShowFailure", [&](AdShowListener& l) { l.onShowFailure(id, error, message); });
    });
}

void AdService::showWith(std::string placementId, AdReceiver<AdShowListener> listener) {
    if (placementId.empty())
        return failShow(placementId, AdShowError::InvalidArgument, "the placement id is empty", std::move(listener));
    if (!initialized_)
        return failShow(placementId, AdShowError::NotInitialized, "initialise the service before showing ads",
                        std::move(listener));
    // Comes before the ready check: the placement on the screen is already marked unloaded, and
    // showing it again should say ALREADY_SHOWING rather than NOT_READY.
    if (ads_.showing())
        return failShow(placementId, AdShowError::AlreadyShowing,
                        std::string("another ad is on the screen (") + ads_.showingName() + ")", std::move(listener));
    if (!isReady(placementId))
        return failShow(placementId, AdShowError::NotReady, "placement " + placementId + " is not loaded",
                        std::move(listener));
    Placement& p = placement(placementId);
    // Cleared before the roll, so a show that fails by chance also uses up the loaded ad.
    p.loaded = false;  // a shown placement loads again before it shows again
    if (ads_.roll(ads_.config().showFail))
        return failShow(placementId, AdShowError::VideoPlayerError, "the ad failed to show", std::move(listener));
    std::string why;
    // The listener is copied, not moved, because the refusal below still needs it to report the
    // failure.
    auto shown = std::make_unique<ServiceShownAd>(placementId, p.kind, listener, ads_);
    if (!ads_.putOnScreen(std::move(shown), testMode_, why)) {
        // Ads refused the ad, for example with no active scene, so the placement gets its loaded
        // state back and can be shown later without a new load.
        p.loaded = true;
        failShow(placementId, AdShowError::Internal, why, std::move(listener));
    }
}

}  // namespace ph
