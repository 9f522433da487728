#include "platform/ads/ads.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/ads/ad_screen.h"
#include "platform/core/trace.h"
#include "platform/core/world.h"

namespace ph {

PH_SERVICE(Ads, Ads);

// --- names ---------------------------------------------------------------------------

const char* adSourceName(AdSource s) { return s == AdSource::Sdk ? "sdk" : "service"; }
const char* adKindName(AdKind k) { return k == AdKind::Interstitial ? "interstitial" : "rewarded"; }

const char* adShowingName(AdSource s, AdKind k) {
    static const char* const names[2][2] = {{"sdk.interstitial", "sdk.rewarded"},
                                            {"service.interstitial", "service.rewarded"}};
    return names[int(s)][int(k)];
}

bool parseAdViewerChoice(std::string_view word, AdViewerChoice& out) {
    static const std::pair<const char*, AdViewerChoice> words[] = {
        {"earn", AdViewerChoice::Earn}, {"skip", AdViewerChoice::Skip},
        {"close", AdViewerChoice::Close}, {"fail", AdViewerChoice::Fail}};
    for (auto& [w, c] : words)
        if (word == w) {
            out = c;
            return true;
        }
    return false;
}

// --- the service -----------------------------------------------------------------------

Ads::Ads(World& world)
    : world_(world), self_(std::make_shared<Ads*>(this)), sdk_(*this), service_(*this) {
    pending_.reserve(16);
    world_.namedValues().publish("ads.showing", [this] { return JsonValue::string(showingName()); });
}

Ads::~Ads() {
    *self_ = nullptr;  // ad objects the game still holds stop reaching this
    pending_.clear();  // what they hold goes now, while the world still stands
}

AdConfig Ads::config() const { return AdConfig::from(world_.settings()); }

bool Ads::roll(double chance) {
    if (chance > 0 && chance < 1 && !dice_.seeded()) dice_.seed(config().seed);
    return dice_.roll(chance);
}

void Ads::post(double delay, std::function<void()> fn) {
    const TimeState& t = world_.time();
    // The game's requests are answered in a later frame, as background work is; what
    // the viewer or a countdown did reaches the game at this frame's hook.
    // Never ahead of an answer already waiting (an ad closed in the frame it was shown
    // reports its start first).
    const double due = t.unscaled + std::max(0.0, delay);
    uint64_t notBefore = viewing_ && !delivering_ ? t.frame : t.frame + 1;
    for (const Pending& p : pending_)
        if (p.due <= due) notBefore = std::max(notBefore, p.notBefore);
    pending_.push_back({notBefore, due, nextSeq_++, std::move(fn)});
}

void Ads::trace(AdSource source, AdKind kind, const std::string& id, const char* what) {
    if (Trace* t = world_.trace())
        t->event("ad", {{"source", JsonValue::string(adSourceName(source))},
                        {"kind", JsonValue::string(adKindName(kind))},
                        {"id", JsonValue::string(id)},
                        {"what", JsonValue::string(what)}});
}

namespace {
// Marks what the viewer does for post(): answered at this frame's hook.
struct Viewing {
    bool& flag;
    bool was;
    explicit Viewing(bool& f) : flag(f), was(f) { flag = true; }
    ~Viewing() { flag = was; }
};
}  // namespace

// --- the screen --------------------------------------------------------------------------

const char* Ads::showingName() const {
    return screen_ ? adShowingName(screen_->ad->source, screen_->ad->kind) : "none";
}

Object* Ads::overlay() const {
    AdScreen* s = screen_ ? screen_->ui.get() : nullptr;
    return s ? &s->object() : nullptr;
}

double Ads::remaining() const {
    if (!screen_ || screen_->ad->kind != AdKind::Rewarded) return 0;
    return std::max(0.0, screen_->shownAt + kRewardedSeconds - world_.time().unscaled);
}

bool Ads::putOnScreen(std::unique_ptr<ShownAd> ad, bool testMode, std::string& why) {
    if (screen_) {
        why = std::string("another ad is on the screen (") + showingName() + ")";
        return false;
    }
    if (!world_.activeScene()) {
        why = "no scene is loaded to show the ad over";
        return false;
    }
    auto s = std::make_unique<Screen>();
    s->ui = Ref<AdScreen>(AdScreen::open(world_, ad->source, ad->kind, ad->id, testMode));
    s->shownAt = world_.time().unscaled;
    s->ad = std::move(ad);
    screen_ = std::move(s);
    lastShown_ = std::string(showingName()) + " \"" + screen_->ad->id + "\" (frame " +
                 std::to_string(world_.time().frame) + ")";
    tickScreen();  // the countdown's first figure
    screen_->ad->started();
    return true;
}

void Ads::end(AdEnd how) {
    std::unique_ptr<Screen> s = std::move(screen_);
    if (AdScreen* ui = s->ui.get()) {
        ui->object().setActive(false);  // off the screen now; gone at the end of the frame
        world_.destroy(&ui->object());
    }
    s->ad->ended(how);
}

bool Ads::view(AdViewerChoice choice, std::string& why) {
    if (!screen_) {
        why = "no ad is on the screen";
        return false;
    }
    Viewing v(viewing_);
    const bool rewarded = screen_->ad->kind == AdKind::Rewarded;
    switch (choice) {
        case AdViewerChoice::Earn:
            if (!rewarded) {
                why = std::string("the ad on the screen is ") + showingName() + ": an interstitial has no reward to earn";
                return false;
            }
            end(AdEnd::Completed);  // watched to the end: the rest of the countdown goes by at once
            return true;
        case AdViewerChoice::Skip: end(AdEnd::Skipped); return true;
        case AdViewerChoice::Close: end(rewarded ? AdEnd::Skipped : AdEnd::Completed); return true;
        case AdViewerChoice::Fail: end(AdEnd::Failed); return true;
    }
    return false;
}

void Ads::tapAd() {
    Viewing v(viewing_);
    if (screen_) screen_->ad->clicked();
}

void Ads::tickScreen() {
    Screen& s = *screen_;
    if (s.ad->kind != AdKind::Rewarded) return;
    const double left = s.shownAt + kRewardedSeconds - world_.time().unscaled;
    if (left <= kDueTolerance) {
        end(AdEnd::Completed);
        return;
    }
    const int seconds = int(std::ceil(left - kDueTolerance));
    if (seconds != s.shownSeconds) {
        s.shownSeconds = seconds;
        if (AdScreen* ui = s.ui.get()) ui->showCountdown(seconds);
    }
}

// --- the input hook ------------------------------------------------------------------------

void Ads::input(World&) {
    // 1. The ad on the screen: its overlay taken away by something else, its countdown.
    viewing_ = true;
    if (screen_ && !screen_->ui) end(AdEnd::Unknown);
    if (screen_) tickScreen();
    viewing_ = false;
    // 2. The callbacks due by now.
    delivering_ = true;
    deliverDue();
    delivering_ = false;
}

void Ads::deliverDue() {
    const TimeState& t = world_.time();
    const double now = t.unscaled + kDueTolerance;
    // Earliest due first, then in the order posted. What a callback posts waits for a
    // later frame, so the loop ends.
    for (;;) {
        size_t best = pending_.size();
        for (size_t i = 0; i < pending_.size(); ++i) {
            const Pending& p = pending_[i];
            if (p.notBefore > t.frame || p.due > now) continue;
            if (best == pending_.size() || p.due < pending_[best].due ||
                (p.due == pending_[best].due && p.seq < pending_[best].seq))
                best = i;
        }
        if (best == pending_.size()) return;
        std::function<void()> run = std::move(pending_[best].run);
        pending_.erase(pending_.begin() + ptrdiff_t(best));
        try {
            run();
        } catch (const std::exception& e) {
            world_.log(std::string("Ads (callback): ") + e.what());
        } catch (...) {
            world_.log("Ads (callback): unknown exception");
        }
    }
}

}  // namespace ph
