#pragma once
// The second ads service stand-in: initialised with a game id, a test-mode flag and a
// listener; placements loaded and shown by id, each with a listener. Any id is
// accepted and named in the trace. Listeners are components deriving from the
// listener classes below; one destroyed before its callback is skipped.
//
//   AdService& ads = world().service<Ads>()->service();
//   ads.initialize(gameId, testMode, this);        // this: an AdInitListener
//   ads.load("Rewarded_Android", this);            // an AdLoadListener
//   ads.show("Rewarded_Android", this);            // an AdShowListener
//
// Like a real network it answers a load before initialisation has completed with a
// failure (NOT_INITIALIZED), a show of a placement that is not loaded with NOT_READY,
// a show while an ad is on the screen with ALREADY_SHOWING. A second initialise (a
// scene that holds its own initialiser) is answered as the first was. A shown
// placement must be loaded again before it shows again.
//
// Which kind a placement is: rewarded when its id holds "rewarded" in any case
// ("Rewarded_Android"), else interstitial.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_receiver.h"
#include "platform/ads/ad_types.h"

namespace ph {

class Ads;

enum class AdInitError : uint8_t { Internal, InvalidArgument };
enum class AdLoadError : uint8_t { NotInitialized, NoFill, InvalidArgument };
enum class AdShowError : uint8_t { NotInitialized, NotReady, AlreadyShowing, VideoPlayerError, InvalidArgument, Internal };
// How a shown ad ended: watched through, skipped by the viewer, or neither for sure.
enum class AdShowCompletion : uint8_t { Completed, Skipped, Unknown };

// "INVALID_ARGUMENT", "NO_FILL", "NOT_READY", ...: for the game's log lines.
const char* adErrorName(AdInitError e);
const char* adErrorName(AdLoadError e);
const char* adErrorName(AdShowError e);
const char* adCompletionName(AdShowCompletion c);  // "COMPLETED", "SKIPPED", "UNKNOWN"

class AdInitListener {
public:
    virtual ~AdInitListener() = default;
    virtual void onInitializationComplete() = 0;
    virtual void onInitializationFailed(AdInitError error, const std::string& message) = 0;
};

class AdLoadListener {
public:
    virtual ~AdLoadListener() = default;
    virtual void onAdLoaded(const std::string& placementId) = 0;
    virtual void onAdFailedToLoad(const std::string& placementId, AdLoadError error, const std::string& message) = 0;
};

class AdShowListener {
public:
    virtual ~AdShowListener() = default;
    virtual void onShowFailure(const std::string& placementId, AdShowError error, const std::string& message) = 0;
    virtual void onShowStart(const std::string& placementId) = 0;
    virtual void onShowClick(const std::string& placementId) = 0;
    virtual void onShowComplete(const std::string& placementId, AdShowCompletion completion) = 0;
};

class AdService {
public:
    explicit AdService(Ads& ads) : ads_(ads) {}

    // Answered at the next input step: complete, or failed for an empty game id when
    // the service is not initialised yet.
    template <class C>
    void initialize(std::string gameId, bool testMode, C* listener) {
        initializeWith(std::move(gameId), testMode, AdReceiver<AdInitListener>::of(listener));
    }
    template <class C>
    void load(std::string placementId, C* listener) {
        loadWith(std::move(placementId), AdReceiver<AdLoadListener>::of(listener));
    }
    template <class C>
    void show(std::string placementId, C* listener) {
        showWith(std::move(placementId), AdReceiver<AdShowListener>::of(listener));
    }

    bool initialized() const { return initialized_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    bool isReady(std::string_view placementId) const;  // loaded and not shown since

    static AdKind kindOf(std::string_view placementId);
    size_t placementCount() const { return placements_.size(); }  // ids ever loaded

    void initializeWith(std::string gameId, bool testMode, AdReceiver<AdInitListener> listener);
    void loadWith(std::string placementId, AdReceiver<AdLoadListener> listener);
    void showWith(std::string placementId, AdReceiver<AdShowListener> listener);

private:
    struct Placement {
        std::string id;
        AdKind kind;
        bool loaded = false;
    };
    Placement& placement(const std::string& id);
    void failShow(const std::string& id, AdShowError error, std::string message, AdReceiver<AdShowListener> listener);

    Ads& ads_;
    std::string gameId_;
    bool testMode_ = true;
    bool initialized_ = false;
    std::vector<Placement> placements_;  // a few ids; a scan is enough
};

}  // namespace ph
