#pragma once
// The retained UI service: lays out the canvases, finds what a touch lands on, sends
// pointer events to the components there, keeps the draw list the renderer walks, and
// collects the immediate GUI pass's texture draws.
//
// Layout. Each Canvas covers the screen, scaled from its reference resolution; every
// object under it with a UIRect gets a screen rectangle from its anchors, pivot, size
// and offset inside its parent's rectangle. Canvases draw in ascending sortOrder (ties
// in creation order), and within a canvas in hierarchy order, depth first, so later
// siblings and children draw above. Layout is kept between frames and redone only when
// something it depends on changed (a UIRect or Canvas setter or scripted field write,
// an element appearing or going, a parent change, the screen size); showing and hiding
// objects, enabling components, colours, sprites, fills and texts need none, since
// drawing and hit testing read them live.
//
// Touches. Only images are touch targets: a touch lands on the topmost Image that is
// active, enabled and has its touch-target flag on. Its handler is the image's object
// or the nearest one above it with a live PointerHandler component (Button,
// PointerEvents, Slider, MoveStick, LookPad); all of those on it get the events. A
// Button fires on release over the handler it was pressed on.
//
// The touch list's fingers reach the UI inside Input::setTouches, at the Input point
// (step 3); script steps press and release the script's own pointer directly.
#include <span>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/screen.h"
#include "platform/core/service.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/gui.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui_rect.h"

namespace ph {

class Button;
class Slider;

class Ui : public System, public TouchListener {
public:
    // The pointer of script steps (tap, press, click): never a finger id.
    static constexpr int kScriptPointer = -1;

    explicit Ui(World& world);
    ~Ui() override;

    // --- layout ------------------------------------------------------------
    // Where an element is: px from the bottom left of the screen, y up. Empty for a
    // UIRect under no canvas.
    Rect screenRect(const UIRect& r);
    // Screen px per canvas unit of the canvas that holds `o` (1 when none).
    float scaleFor(const Object& o) const;
    float scaleOf(const Canvas& c) const;
    // Something layout depends on changed; the next reader lays out again.
    void invalidate() { dirty_ = true; }
    uint64_t layoutCount() const { return layouts_; }  // layouts done so far (tests, bench)

    // One graphic of the draw list, in draw order. The renderer draws those for which
    // drawn() holds, reading their colour, sprite, fill and text as they are now. The
    // list holds the canvases that are enabled on an active object.
    struct DrawItem {
        Ref<Component> graphic;  // an Image or a Label
        Rect rect;               // px from the bottom left, y up
        bool isImage = false;
        Image* image() const { return isImage ? static_cast<Image*>(graphic.get()) : nullptr; }
        Label* label() const { return isImage ? nullptr : static_cast<Label*>(graphic.get()); }
        bool drawn() const {
            const Component* g = graphic.get();
            return g && g->isActiveAndEnabled();
        }
    };
    std::span<const DrawItem> drawList();

    // --- touches ---------------------------------------------------------------
    // The image a touch at `at` (px, bottom left) lands on, or null.
    Image* hitTest(Vec2 at);
    // The object whose pointer handlers get the events of a touch on `image`; null when
    // nothing above it handles pointers.
    static Object* handlerFor(const Image* image);
    // A panel covers the screen: a drawn touch-target image spans all of it (a pause or
    // fail panel, a briefing, an ad). Under one, the mouse is a finger, not the player's look.
    bool panelCoversScreen();

    // A pointer goes down, moves, or comes up (with `cancelled`, no click follows).
    void pointerDown(int pointer, Vec2 at);
    void pointerMove(int pointer, Vec2 at);
    void pointerUp(int pointer, Vec2 at, bool cancelled = false);
    bool pointerIsDown(int pointer) const;
    Vec2 pointerPosition(int pointer) const;  // where it went down or last moved; 0,0 when up
    // A pointer that went down on `handler` is still down (a button held: drawn pressed).
    bool isHeld(const Object& handler) const;

    // Script steps. Each returns false with the cause in `why`.
    // A press and release at the centre of the Button on `element` through hit testing;
    // refused when the button is hidden, disabled, not interactable or covered there.
    bool click(Object& element, std::string& why);
    // Whether a player could drag the Slider on `element`: refused, as a click, when it is
    // hidden, disabled, not interactable or covered at its handle.
    bool canDrag(Object& element, Slider*& slider, std::string& why);
    // The centre of `element`'s rectangle, for "tap": "path".
    bool centreOf(Object& element, Vec2& at, std::string& why);

    // TouchListener: the touch list's phases become pointer events.
    void touchesFed(std::span<const Touch> touches, std::span<const int> lost) override;

    // --- key shortcuts (Button.shortcut) ----------------------------------------
    // Clicks, for each key that went down this frame, the topmost button waiting for it
    // that a click step could click; runs in the input hook. Returns the buttons clicked.
    int pressShortcuts();
    void addShortcutButton(Button& b);  // once per button; a second call does nothing

    // --- the immediate GUI pass ----------------------------------------------
    Gui& gui() { return gui_; }

    // --- used by the UI components ---------------------------------------------
    void addCanvas(Canvas& c);
    World& world() const { return world_; }

    // --- System ----------------------------------------------------------------
    void input(World&) override;  // a new frame's GUI draws; a changed screen size
    void sceneLoaded(World&, Scene&) override;
    void sceneUnloading(World&, Scene&) override;

private:
    struct Pointer {
        int id = 0;
        Vec2 at;
        ObjectRef handler;  // the object pressed; null when it landed on no handler
    };
    void ensureLayout();
    void layOut();
    void layOutChildren(Object& parent, Rect parentRect, float scale, bool drawn);
    void addItems(Object& o, const Rect& rect);
    Pointer* findPointer(int id);
    // Whether `element`, with a `handler` component of its own, is shown, its handler
    // enabled, and uncovered at `at`; else the cause.
    // `spot` names `at` in messages: "its centre".
    bool reachable(Object& element, const Component& handler, const char* what, const char* spot, Vec2 at,
                   std::string& why);
    bool shown(Object& element, std::string& why) const;
    void attachToInput();
    template <class F>
    void forHandlers(Object& o, F&& f);

    World& world_;
    Gui gui_;
    Input* input_ = nullptr;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<DrawItem> items_;
    struct Placed {
        Ref<UIRect> rect;
        Rect px;
    };
    std::vector<Placed> placed_;  // every UIRect laid out, sorted by address for lookup
    std::vector<Pointer> pointers_;
    std::vector<Ref<Button>> shortcutButtons_;
    std::vector<Button*> waiting_;  // scratch of pressShortcuts, kept to avoid allocation
    Screen laidOutFor_{0, 0};
    bool dirty_ = true;
    uint64_t layouts_ = 0;
};

}  // namespace ph
