#pragma once
// The advertising SDK stand-in: interstitial and rewarded ad objects for ad unit ids,
// which the game makes, subscribes to, loads, asks about and shows. Any id is
// accepted and named in the trace.
//
//   AdSdk& sdk = world().service<Ads>()->sdk();
//   sdk.initialize();                          // completion at the next input step
//   interstitial = sdk.createInterstitial(unitId);
//   interstitial->onAdClosed.subscribe(this, &Monetisation::HandleOnAdClosed);
//   interstitial->loadAd(AdRequest::Builder().build());
//   if (interstitial->isLoaded()) interstitial->show();
//
// The game keeps its ad objects in shared pointers. The SDK holds one only while it
// has something to report about it (a load, a show, the close); so an ad object is
// freed once it has closed and nothing else refers to it. The SDK keeps working for
// an ad object nobody else holds: its callbacks go to whoever subscribed, if they
// still live.
//
// Events (each at the input step, Ads explains when): an interstitial's onAdClosed; a
// rewarded ad's onAdFailedToShow and onUserEarnedReward. A load's result shows only in
// isLoaded(). Showing an ad that is not loaded, or while another ad is on the screen,
// fails: a rewarded ad reports it through onAdFailedToShow, an interstitial has no
// event for it (the trace says "show-failed").
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/ad_receiver.h"
#include "platform/ads/ad_types.h"

namespace ph {

class Ads;
class AdSdk;

// A load request; the stand-in reads nothing of it.
struct AdRequest {
    class Builder {
    public:
        AdRequest build() const { return {}; }
    };
};

struct AdError {
    enum Code : int { Internal = 0, NotReady = 1, AlreadyShowing = 2, VideoFailed = 3 };
    int code = Internal;
    std::string message;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

// What both kinds of ad object have.
class SdkAd : public std::enable_shared_from_this<SdkAd> {
public:
    virtual ~SdkAd();
    SdkAd(const SdkAd&) = delete;
    SdkAd& operator=(const SdkAd&) = delete;

    const std::string& adUnitId() const { return unitId_; }
    AdKind kind() const { return kind_; }

    // Asks for an ad; its result comes after the latency. A second load while one is
    // under way replaces it (the first one's result is dropped). Not while this ad
    // is on the screen.
    void loadAd(const AdRequest& request);
    bool isLoaded() const { return state_ == State::Loaded; }
    // Shows the loaded ad; a loaded ad shows once.
    void show();

protected:
    struct Made {};  // only AdSdk makes ad objects
    SdkAd(Made, const std::shared_ptr<Ads*>& ads, std::shared_ptr<size_t> alive, std::string unitId, AdKind kind);

private:
    friend class AdSdk;
    friend class InterstitialAd;
    friend class SdkShownAd;
    enum class State : uint8_t { Idle, Loading, Loaded, Showing, Used, Destroyed };

    std::weak_ptr<Ads*> ads_;      // the stand-in, while it lives
    std::shared_ptr<size_t> alive_;  // the SDK's count of its ad objects
    std::string unitId_;
    AdKind kind_;
    State state_ = State::Idle;
    uint32_t loads_ = 0;  // counts loads, so an older one's result is dropped
};

class InterstitialAd final : public SdkAd {
public:
    InterstitialAd(Made m, const std::shared_ptr<Ads*>& ads, std::shared_ptr<size_t> alive, std::string unitId)
        : SdkAd(m, ads, std::move(alive), std::move(unitId), AdKind::Interstitial) {}

    AdEvent<> onAdClosed;

    // Releases the ad at the SDK: not loaded any more, nothing more is reported of it.
    void destroy();
    bool destroyed() const;
};

class RewardedAd final : public SdkAd {
public:
    RewardedAd(Made m, const std::shared_ptr<Ads*>& ads, std::shared_ptr<size_t> alive, std::string unitId)
        : SdkAd(m, ads, std::move(alive), std::move(unitId), AdKind::Rewarded) {}

    AdEvent<const AdError&> onAdFailedToShow;
    AdEvent<const AdReward&> onUserEarnedReward;
};

class AdSdk {
public:
    explicit AdSdk(Ads& ads) : ads_(ads) {}

    // Initialises the SDK; `done` is called on `receiver` at the next input step. Ads
    // may be made and loaded at once: nothing waits for it.
    void initialize() { initializeWith({}, {}); }
    template <class C>
    void initialize(C* receiver, void (C::*done)()) {
        static_assert(std::is_base_of_v<Component, C>, "the receiver is a component");
        initializeWith(Ref<Component>(receiver), [done](Component& c) { (static_cast<C&>(c).*done)(); });
    }
    bool initialized() const { return initialized_; }

    std::shared_ptr<InterstitialAd> createInterstitial(std::string adUnitId);
    std::shared_ptr<RewardedAd> createRewarded(std::string adUnitId);

    // Ad objects that exist, held by anyone (the game, or the SDK while it reports).
    size_t adsAlive() const { return *alive_; }

    // The reward a rewarded ad earns.
    static AdReward reward() { return {"reward", 1}; }

private:
    friend class SdkAd;
    friend class SdkShownAd;
    void initializeWith(Ref<Component> receiver, std::function<void(Component&)> done);
    void load(SdkAd& ad);
    void show(SdkAd& ad);
    void failShow(SdkAd& ad, AdError error);

    Ads& ads_;
    std::shared_ptr<size_t> alive_ = std::make_shared<size_t>(0);
    bool initialized_ = false;
};

}  // namespace ph
