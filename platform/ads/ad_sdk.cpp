/*
 * Moves each ad object through its states and answers the game later. Calls on an ad object go
 * through a weak handle to AdSdk, which changes the state and queues the result with Ads::post, so
 * no event is raised inside the game's own call. A shown ad is wrapped in SdkShownAd, which Ads
 * tells of the start, taps and end. Queued work holds the ad object by shared pointer and checks
 * its state again when it runs, because the game may have destroyed or reloaded it meanwhile.
 */
#include "platform/ads/ad_sdk.h"

#include "platform/ads/ads.h"
#include "platform/core/world.h"

namespace ph {

namespace {

// Null in two cases: the handle has expired, or ~Ads has already cleared the pointer inside it.
Ads* live(const std::weak_ptr<Ads*>& handle) {
    std::shared_ptr<Ads*> h = handle.lock();
    return h ? *h : nullptr;
}

}  // namespace

// An SDK ad on the screen: holds its ad object until the ad has closed.
class SdkShownAd : public ShownAd {
public:
    // The base is initialised first, so it reads the kind and unit id before `ad` is moved into
    // ad_.
    explicit SdkShownAd(std::shared_ptr<SdkAd> ad, Ads& ads)
        : ShownAd(AdSource::Sdk, ad->kind(), ad->adUnitId()), ad_(std::move(ad)), ads_(ads) {}

    void started() override { report("shown", {}); }
    void clicked() override { report("clicked", {}); }
    void ended(AdEnd how) override {
        // An ad destroyed while on the screen must stay Destroyed, or its queued reports would be
        // let through again.
        if (ad_->state_ == SdkAd::State::Showing) ad_->state_ = SdkAd::State::Used;
        switch (how) {
            case AdEnd::Completed:
                // Posted before closed(): both are due at the same time, so post order decides and
                // the reward comes ahead of the "closed" trace.
                if (kind == AdKind::Rewarded)
                    report("earned", [](SdkAd& a, World& w) {
                        static_cast<RewardedAd&>(a).onUserEarnedReward.raise(w, "onUserEarnedReward", AdSdk::reward());
                    });
                closed();
                break;
            case AdEnd::Skipped:
            case AdEnd::Unknown: closed(); break;
            case AdEnd::Failed: ads_.sdk().failShow(*ad_, {AdError::VideoFailed, "the ad stopped playing"}); break;
        }
    }

private:
    using Raise = void (*)(SdkAd&, World&);
    // Traces `what` at the next input step and raises the event, unless the ad has
    // been destroyed by then.
    void report(const char* what, Raise raise) {
        // Copies, not `this`: Ads::end frees this object once ended() returns, before the queued
        // call runs.
        std::shared_ptr<SdkAd> ad = ad_;
        Ads& ads = ads_;
        ads.post(0, [ad, &ads, what, raise] {
            if (ad->state_ == SdkAd::State::Destroyed) return;
            ads.trace(AdSource::Sdk, ad->kind(), ad->adUnitId(), what);
            if (raise) raise(*ad, ads.world());
        });
    }
    void closed() {
        report("closed", [](SdkAd& a, World& w) {
            if (a.kind() == AdKind::Interstitial) static_cast<InterstitialAd&>(a).onAdClosed.raise(w, "onAdClosed");
        });
    }

    std::shared_ptr<SdkAd> ad_;
    Ads& ads_;
};

// --- ad objects ------------------------------------------------------------------------

SdkAd::SdkAd(Made, const std::shared_ptr<Ads*>& ads, std::shared_ptr<size_t> alive, std::string unitId, AdKind kind)
    : ads_(ads), alive_(std::move(alive)), unitId_(std::move(unitId)), kind_(kind) {
    // The count is shared, so an ad object that outlives the SDK can still lower it in its
    // destructor.
    ++*alive_;
}

SdkAd::~SdkAd() { --*alive_; }

void SdkAd::loadAd(const AdRequest&) {
    if (Ads* a = live(ads_)) a->sdk().load(*this);
}

void SdkAd::show() {
    if (Ads* a = live(ads_)) a->sdk().show(*this);
}

// Only the state changes: an overlay already on the screen stays, and reports still queued are
// dropped when they find Destroyed.
void InterstitialAd::destroy() { state_ = State::Destroyed; }

bool InterstitialAd::destroyed() const { return state_ == State::Destroyed; }

// --- the SDK ---------------------------------------------------------------------------

void AdSdk::initializeWith(Ref<Component> receiver, std::function<void(Component&)> done) {
    ads_.post(0, [this, receiver, done = std::move(done)] {
        // Set before the receiver is checked, so initialisation completes even when the receiver
        // is gone or none was given.
        initialized_ = true;
        Component* c = receiver.get();
        if (!c || c->destroyed() || !done) return;
        try {
            done(*c);
        } catch (...) {
            logAdCallbackThrow(ads_.world(), *c, "initialise");
        }
    });
}

std::shared_ptr<InterstitialAd> AdSdk::createInterstitial(std::string adUnitId) {
    return std::make_shared<InterstitialAd>(SdkAd::Made{}, ads_.handle(), alive_, std::move(adUnitId));
}

std::shared_ptr<RewardedAd> AdSdk::createRewarded(std::string adUnitId) {
    return std::make_shared<RewardedAd>(SdkAd::Made{}, ads_.handle(), alive_, std::move(adUnitId));
}

void AdSdk::load(SdkAd& ad) {
    if (ad.state_ == SdkAd::State::Destroyed) {
        ads_.world().log("advertising SDK: load of a destroyed " + std::string(adKindName(ad.kind())) + " ad (" +
                         ad.adUnitId() + "); make a new one");
        return;
    }
    if (ad.state_ == SdkAd::State::Showing) {
        ads_.world().log("advertising SDK: load of the " + std::string(adKindName(ad.kind())) + " ad on the screen (" +
                         ad.adUnitId() + ") ignored");
        return;
    }
    const AdConfig c = ads_.config();
    const bool fills = ads_.roll(c.fillOf(AdSource::Sdk, ad.kind()));
    ad.state_ = SdkAd::State::Loading;
    // With two loads in a row the first carries 1 and the second 2; when the first result arrives
    // loads_ is 2, so it is dropped.
    const uint32_t load = ++ad.loads_;
    std::shared_ptr<SdkAd> held = ad.shared_from_this();
    Ads& ads = ads_;
    ads_.post(c.latency, [held, load, fills, &ads] {
        SdkAd& a = *held;
        if (a.state_ != SdkAd::State::Loading || a.loads_ != load) return;  // destroyed, or loaded again since
        a.state_ = fills ? SdkAd::State::Loaded : SdkAd::State::Idle;
        ads.trace(AdSource::Sdk, a.kind(), a.adUnitId(), fills ? "loaded" : "load-failed");
    });
}

void AdSdk::show(SdkAd& ad) {
    if (ad.state_ == SdkAd::State::Destroyed) {
        ads_.world().log("advertising SDK: show of a destroyed interstitial ad (" + ad.adUnitId() + ")");
        return;
    }
    // Checked before the state, so a second show of the ad on the screen gets AlreadyShowing, not
    // NotReady.
    if (ads_.showing()) {
        failShow(ad, {AdError::AlreadyShowing, std::string("another ad is on the screen (") + ads_.showingName() + ")"});
        return;
    }
    if (ad.state_ != SdkAd::State::Loaded) {
        failShow(ad, {AdError::NotReady, "the ad is not loaded"});
        return;
    }
    if (ads_.roll(ads_.config().showFail)) {
        ad.state_ = SdkAd::State::Used;
        failShow(ad, {AdError::Internal, "the ad failed to show"});
        return;
    }
    std::string why;
    ad.state_ = SdkAd::State::Showing;
    if (!ads_.putOnScreen(std::make_unique<SdkShownAd>(ad.shared_from_this(), ads_), false, why)) {
        // Nothing was shown, so the ad stays loaded and can be tried again, unlike the failed roll
        // above, which uses it up.
        ad.state_ = SdkAd::State::Loaded;
        failShow(ad, {AdError::Internal, why});
    }
}

void AdSdk::failShow(SdkAd& ad, AdError error) {
    std::shared_ptr<SdkAd> held = ad.shared_from_this();
    Ads& ads = ads_;
    ads_.post(0, [held, error = std::move(error), &ads] {
        SdkAd& a = *held;
        if (a.state_ == SdkAd::State::Destroyed) return;
        ads.trace(AdSource::Sdk, a.kind(), a.adUnitId(), "show-failed");
        if (a.kind() == AdKind::Rewarded)
            static_cast<RewardedAd&>(a).onAdFailedToShow.raise(ads.world(), "onAdFailedToShow", error);
    });
}

}  // namespace ph
