// The ad stand-ins' script step: {"ad": "earn" | "skip" | "close" | "fail", "timeout": S},
// what the viewer does with the ad on the screen, waiting up to S unscaled seconds for
// one to show. docs/scripting.md describes it for QA.
#include <memory>
#include <string>

#include "platform/ads/ads.h"
#include "platform/core/world.h"
#include "platform/script/script_step.h"

namespace ph {

namespace {

constexpr double kAdStepTimeout = 10;  // s unscaled

class AdStep : public StepAction {
public:
    AdViewerChoice choice = AdViewerChoice::Close;

    Status run(StepRun& r) const override {
        Ads* ads = r.world().service<Ads>();
        if (!ads) return r.fail("this world has no ad stand-ins");
        if (!ads->showing()) return Status::Wait;
        std::string why;
        if (!ads->view(choice, why)) return r.fail(why);
        return Status::Done;
    }
    std::string timedOut(StepRun& r) const override {
        Ads* ads = r.world().service<Ads>();
        const std::string& last = ads ? ads->lastShown() : std::string();
        return "no ad came on the screen in " + formatNumber(r.timeout(), JsonValue::Precision::Double) + " s (unscaled); " +
               (last.empty() ? std::string("none has been shown in this run") : "the last one shown was " + last);
    }
};

std::unique_ptr<StepAction> parseAd(StepParse& p) {
    const JsonValue& v = p.value();
    auto step = std::make_unique<AdStep>();
    if (!v.isString() || !parseAdViewerChoice(v.asString(), step->choice))
        return p.error(v, "ad takes what the viewer does with the ad on the screen: \"earn\", \"skip\", \"close\" or "
                          "\"fail\"; got " + v.dump());
    return step;
}
PH_SCRIPT_STEP("ad", &parseAd, {}, kAdStepTimeout);

}  // namespace

}  // namespace ph
