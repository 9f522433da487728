/*
 * Builds the full-screen test ad as a tree of UI objects and passes the player's taps on to the
 * Ads service. open creates the overlay with its texts and buttons; the buttons call Close and
 * Click by name on the AdScreen component. Both act only while the service still regards this
 * object as its overlay, so the service decides what a tap leads to.
 */
#include "platform/ads/ad_screen.h"

#include "platform/ads/ads.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_rect.h"

namespace ph {

// The buttons built in open find these operations by the strings "Close" and "Click", so renaming
// one means changing both places.
PH_COMPONENT(AdScreen, PH_OP(Close), PH_OP(Click));

namespace {

constexpr Colour kWhite{1, 1, 1, 1};

struct Place {
    Vec2 anchorMin, anchorMax, pivot, size, offset;  // canvas units of a 1920 x 1080 screen
};

// Creates a child of parent and places it; the caller adds whatever the element shows.
Object* element(World& world, Object& parent, const char* name, const Place& at) {
    Object* o = world.createObject(name, &parent);
    UIRect* r = o->addComponent<UIRect>();
    r->setAnchors(at.anchorMin, at.anchorMax);
    r->setPivot(at.pivot);
    r->setSize(at.size);
    r->setOffset(at.offset);
    return o;
}

Label* label(Object& o, std::string text, float size) {
    Label* l = o.addComponent<Label>();
    l->setText(std::move(text));
    l->fontSize = size;
    l->setColour(kWhite);
    return l;
}

// Holds the screen by reference and the operation by name, so op must be one registered for
// AdScreen.
void button(Object& o, Colour colour, AdScreen& screen, const char* op) {
    o.addComponent<Image>()->setColour(colour);
    Button* b = o.addComponent<Button>();
    b->onClick.push_back({Ref<Component>(&screen), op});
}

}  // namespace

AdScreen* AdScreen::open(World& world, AdSource source, AdKind kind, const std::string& id, bool testMode) {
    Object* root = world.createObject("AdOverlay");
    // Keeps the overlay through a scene switch, so an ad on show is not removed with the scene
    // under it.
    world.keepAcrossLoads(root);
    Canvas* canvas = root->addComponent<Canvas>();
    canvas->setSortOrder(kSortOrder);
    AdScreen* screen = root->addComponent<AdScreen>();

    // Anchors are fractions of the parent with y = 1 at the top, so the title's offset of -80
    // moves it down from the top edge.
    const Vec2 top{0.5f, 1}, middle{0.5f, 0.5f}, bottom{0.5f, 0}, topRight{1, 1};
    element(world, *root, "Backdrop", {{0, 0}, {1, 1}, middle, {0, 0}, {0, 0}})
        ->addComponent<Image>()
        ->setColour({0.08f, 0.09f, 0.12f, 1});
    label(*element(world, *root, "Title", {top, top, top, {1400, 100}, {0, -80}}), "Test ad", 72);
    std::string about = source == AdSource::Sdk ? "advertising SDK - " : "second ads service - ";
    about += adKindName(kind);
    // The mode is shown for the service alone; for the SDK testMode has no effect on the text.
    if (source == AdSource::Service && testMode) about += " (test mode)";
    label(*element(world, *root, "About", {top, top, top, {1400, 140}, {0, -200}}), about + "\n" + id, 40);

    Object* ad = element(world, *root, "Ad", {middle, middle, middle, {900, 360}, {0, -20}});
    button(*ad, {0.16f, 0.42f, 0.86f, 1}, *screen, "Click");
    label(*ad, "Learn more", 56);

    // The label starts empty and gets its text from showCountdown. For an interstitial countdown_
    // stays empty, and showCountdown then does nothing.
    if (kind == AdKind::Rewarded)
        screen->countdown_ = Ref<Label>(label(*element(world, *root, "Countdown", {bottom, bottom, bottom, {1000, 80}, {0, 80}}),
                                              "", 48));
    Object* close = element(world, *root, "Close", {topRight, topRight, topRight, {220, 110}, {-40, -40}});
    button(*close, {0.3f, 0.3f, 0.35f, 1}, *screen, "Close");
    // Only the wording differs: "Skip" runs the same Close operation.
    label(*close, kind == AdKind::Rewarded ? "Skip" : "Close", 44);
    return screen;
}

void AdScreen::showCountdown(int seconds) {
    if (Label* l = countdown_.get()) l->setText("Reward in " + std::to_string(seconds) + " s");
}

// Compares object identity, and is false as well when the world has no Ads service.
bool AdScreen::isTheAdsOverlay() const {
    Ads* ads = world().service<Ads>();
    return ads && ads->overlay() == &object();
}

void AdScreen::Close() {
    if (!isTheAdsOverlay()) return;  // an overlay on its way out, or one placed by hand
    std::string why;
    // The check above has already found the service, so it is used without another null test. view
    // needs a string to fill, but its content is not used here.
    world().service<Ads>()->view(AdViewerChoice::Close, why);
}

void AdScreen::Click() {
    if (isTheAdsOverlay()) world().service<Ads>()->tapAd();
}

}  // namespace ph
