/*
 * Flattens the live canvases into two tables, a back-to-front list of images and labels and an
 * address-sorted list of element rectangles, and drives pointer events from them. Changes only set
 * a dirty flag; the functions that read the tables go through ensureLayout first, which rebuilds
 * them when the flag is set or the screen size differs. A press walks the draw list from its end
 * to find an image, climbs to an object with live handlers and remembers that object until
 * release, so drags and the release go there wherever the pointer has moved. Touches, shortcuts
 * and script clicks all end in the same pointerDown and pointerUp. Handlers may change the scene
 * while they run, so references are read again after events are sent.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_rect.h"

namespace ph {

PH_SERVICE(Ui, Ui);

namespace {

// The pointer of a click step: a press and release of its own, so a click never
// disturbs a press the script is holding.
constexpr int kClickPointer = -2;

std::string point(Vec2 p) {
    auto n = [](float v) { return formatNumber(v, JsonValue::Precision::Float); };
    return "(" + n(p.x) + ", " + n(p.y) + ")";
}

// The UI components on an object, found in one pass by their registered class (a
// pointer compare; layout looks at every object under every canvas).
struct Parts {
    Canvas* canvas = nullptr;
    UIRect* rect = nullptr;
    Image* image = nullptr;
    Label* label = nullptr;
};
// The first live component of each class wins. The class must match exactly, so a component of a
// derived class is not found here. Disabled components are still returned, because layout does not
// depend on whether they are enabled.
Parts partsOf(const Object& o) {
    // Static, so the registry is asked once per run and not for each object laid out.
    static const ClassInfo* canvasClass = Registry::get().classFor(typeid(Canvas));
    static const ClassInfo* rectClass = Registry::get().classFor(typeid(UIRect));
    static const ClassInfo* imageClass = Registry::get().classFor(typeid(Image));
    static const ClassInfo* labelClass = Registry::get().classFor(typeid(Label));
    Parts p;
    for (int i = 0; i < o.componentCount(); ++i) {
        Component* c = o.component(i);
        if (c->destroyed()) continue;
        const ClassInfo* k = &c->classInfo();
        if (k == rectClass && !p.rect) p.rect = static_cast<UIRect*>(c);
        else if (k == imageClass && !p.image) p.image = static_cast<Image*>(c);
        else if (k == labelClass && !p.label) p.label = static_cast<Label*>(c);
        else if (k == canvasClass && !p.canvas) p.canvas = static_cast<Canvas*>(c);
    }
    return p;
}

// Null for a component that is destroyed, disabled, on an inactive object or no PointerHandler.
// Being live can change between two events of one press, so callers ask again each time.
PointerHandler* liveHandler(Component* c) {
    if (c->destroyed() || !c->isActiveAndEnabled()) return nullptr;
    return dynamic_cast<PointerHandler*>(c);
}

}  // namespace

Ui::Ui(World& world) : world_(world), gui_(world) {
    // Room for ten pointers without allocating; more than ten still work.
    pointers_.reserve(10);
    attachToInput();
}

Ui::~Ui() = default;  // Input, made after the UI, is gone already: no unhooking

// The Input service may not exist yet when the UI is constructed, so several hooks call this again
// until it is found. After that it returns at once.
void Ui::attachToInput() {
    if (input_) return;
    input_ = world_.service<Input>();
    if (input_) input_->setTouchListener(this);
}

void Ui::input(World&) {
    // Must come before pressShortcuts, which does nothing without an Input.
    attachToInput();
    gui_.clear();
    const Screen& s = world_.screen();
    if (s.width != laidOutFor_.width || s.height != laidOutFor_.height) dirty_ = true;
    pressShortcuts();
}

void Ui::sceneLoaded(World&, Scene&) {
    attachToInput();
    invalidate();
}

void Ui::sceneUnloading(World&, Scene&) {
    invalidate();
    gui_.clear();
}

void Ui::addCanvas(Canvas& c) {
    attachToInput();
    canvases_.push_back(Ref<Canvas>(&c));
    invalidate();
}

// --- layout ------------------------------------------------------------------------

float Ui::scaleOf(const Canvas& c) const {
    const Screen& s = world_.screen();
    // Keeps the divisors below at 1 or more, so a zero or negative reference size cannot divide by
    // zero. A NaN also becomes 1, since std::max returns its first argument when the comparison
    // fails.
    float rw = std::max(1.0f, c.referenceResolution.x), rh = std::max(1.0f, c.referenceResolution.y);
    // std::clamp would let a NaN through, so any match that is not finite counts as 0, which is
    // width only.
    float m = std::isfinite(c.match) ? std::clamp(c.match, 0.0f, 1.0f) : 0.0f;
    // Blends the two ratios as logarithms, so doubling one side and halving the other cancel out
    // at match 0.5. With a 1920 × 1080 reference on a 3840 × 1080 screen, lw is 1 and lh is 0:
    // match 0 gives 2, match 1 gives 1, and 0.5 gives about 1.41.
    float lw = std::log2(float(s.width) / rw), lh = std::log2(float(s.height) / rh);
    return std::exp2(lw + (lh - lw) * m);
}

float Ui::scaleFor(const Object& o) const {
    // Starts at the object itself, so a canvas object gets its own scale, and the nearest canvas
    // wins when they are nested.
    for (const Object* at = &o; at; at = at->parent())
        if (const Canvas* c = at->getComponent<Canvas>()) return scaleOf(*c);
    return 1;
}

void Ui::ensureLayout() {
    // The size is compared here as well as in input(), so a reader that runs after a resize but
    // before the next input hook does not get old rectangles.
    const Screen& s = world_.screen();
    if (s.width != laidOutFor_.width || s.height != laidOutFor_.height) dirty_ = true;
    if (dirty_) layOut();
}

void Ui::layOut() {
    items_.clear();
    placed_.clear();
    // Dead references must go before the sort and the loop below, which both dereference the
    // canvases without a check.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    // Ascending sort order; a stable sort keeps ties in the order the canvases woke,
    // which for a loaded scene is file order.
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const Ref<Canvas>& a, const Ref<Canvas>& b) {
        return a->sortOrder < b->sortOrder;
    });
    const Screen& s = world_.screen();
    Rect screen{0, 0, float(s.width), float(s.height)};
    for (const Ref<Canvas>& c : canvases_) {
        // A canvas switched off keeps its rectangles (for scripts and code) but draws
        // nothing; switching it on or off lays out again.
        bool drawn = c->isActiveAndEnabled();
        Object& root = c->object();
        // The canvas object's own graphics go in before its children's, so they draw behind them
        // and are hit last. They span the whole screen.
        if (drawn) addItems(root, screen);
        layOutChildren(root, screen, scaleOf(*c), drawn);
    }
    std::sort(placed_.begin(), placed_.end(), [](const Placed& a, const Placed& b) { return a.rect.get() < b.rect.get(); });
    laidOutFor_ = s;
    dirty_ = false;
    ++layouts_;
}

void Ui::addItems(Object& o, const Rect& rect) {
    Parts p = partsOf(o);
    // Image before label, so text on the same object draws over its picture.
    if (p.image) items_.push_back({Ref<Component>(p.image), rect, true});
    if (p.label) items_.push_back({Ref<Component>(p.label), rect, false});
}

void Ui::layOutChildren(Object& parent, Rect parentRect, float scale, bool drawn) {
    for (int i = 0; i < parent.childCount(); ++i) {
        Object& o = *parent.child(i);
        if (o.destroyed()) continue;
        Parts p = partsOf(o);
        // The whole branch is skipped. The nested canvas has its own entry in canvases_, where it
        // starts from the full screen and its own scale, not from this parent's rectangle.
        if (p.canvas) continue;  // a canvas of its own lays itself out
        // An object without a UIRect is transparent to layout: its graphics and children use the
        // parent's rectangle unchanged.
        Rect rect = parentRect;
        if (p.rect) {
            rect = layOutRect(*p.rect, parentRect, scale);
            placed_.push_back({Ref<UIRect>(p.rect), rect});
        }
        // Inactive objects and disabled graphics are listed too. That is why showing or enabling
        // one needs no new layout: readers test its state when they walk the list.
        if (drawn && p.image) items_.push_back({Ref<Component>(p.image), rect, true});
        if (drawn && p.label) items_.push_back({Ref<Component>(p.label), rect, false});
        layOutChildren(o, rect, scale, drawn);
    }
}

Rect Ui::screenRect(const UIRect& r) {
    ensureLayout();
    auto it = std::lower_bound(placed_.begin(), placed_.end(), &r,
                               [](const Placed& p, const UIRect* key) { return p.rect.get() < key; });
    // lower_bound finds the first address not below the key, which may belong to another element,
    // so the match is confirmed before its rectangle is used.
    return it != placed_.end() && it->rect.get() == &r ? it->px : Rect{};
}

std::span<const Ui::DrawItem> Ui::drawList() {
    ensureLayout();
    return items_;
}

// --- hit testing -------------------------------------------------------------------

Image* Ui::hitTest(Vec2 at) {
    ensureLayout();
    // From the end, because the last item is drawn on top. The index is tested before it is
    // decremented, so an empty list ends the loop without wrapping.
    for (size_t i = items_.size(); i-- > 0;) {
        const DrawItem& item = items_[i];
        if (!item.isImage || !item.rect.contains(at)) continue;
        Image* im = item.image();
        if (im && im->isTouchTarget()) return im;
    }
    return nullptr;
}

// One image has to span the screen alone; several that cover it together do not count. On a 1920
// px wide screen, an image from x 0.6 to 1919.4 passes, while one starting at 1.5 does not.
bool Ui::panelCoversScreen() {
    ensureLayout();
    const Screen& s = world_.screen();
    constexpr float kSlack = 1;  // px: rounding of the layout
    for (const DrawItem& item : items_) {
        const Image* im = item.image();
        if (!im || !im->isTouchTarget()) continue;
        const Rect& r = item.rect;
        if (r.x <= kSlack && r.y <= kSlack && r.x + r.width >= float(s.width) - kSlack && r.y + r.height >= float(s.height) - kSlack)
            return true;
    }
    return false;
}

Object* Ui::handlerFor(const Image* image) {
    if (!image) return nullptr;
    for (Object* o = &image->object(); o; o = o->parent()) {
        // One live handler is enough to choose the object. The canvas object itself is still
        // looked at before the climb stops below.
        for (int i = 0; i < o->componentCount(); ++i)
            if (liveHandler(o->component(i))) return o;
        if (o->getComponent<Canvas>()) break;  // events stay inside their canvas
    }
    return nullptr;
}

template <class F>
void Ui::forHandlers(Object& o, F&& f) {
    // By index, each checked again when reached: a handler may switch the others off.
    for (int i = 0; i < o.componentCount(); ++i) {
        Component* c = o.component(i);
        PointerHandler* h = liveHandler(c);
        if (!h) continue;
        // Caught per handler, so one that throws is logged and the remaining ones still get the
        // event.
        try {
            f(*h);
        } catch (const std::exception& e) {
            world_.log(o.path() + "#" + c->className() + " (pointer event): " + e.what());
        } catch (...) {
            world_.log(o.path() + "#" + c->className() + " (pointer event): unknown exception");
        }
        // A handler may have destroyed the object, and its other components must then get nothing
        // more.
        if (o.destroyed()) return;
    }
}

// The result points into pointers_, so it is good only until a pointer is added or erased.
// Handlers can do both.
Ui::Pointer* Ui::findPointer(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

bool Ui::pointerIsDown(int pointer) const {
    return std::any_of(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == pointer; });
}

void Ui::pointerDown(int pointer, Vec2 at) {
    if (Pointer* p = findPointer(pointer)) pointerUp(pointer, p->at, true);  // down again without coming up
    Object* h = handlerFor(hitTest(at));
    // Recorded even when nothing was hit, so the pointer counts as down and can be moved and
    // released. It is stored before the handlers run, so pointerIsDown and isHeld already answer
    // true inside them.
    pointers_.push_back({pointer, at, h ? h->ref() : ObjectRef()});
    if (!h) return;
    PointerEvent e{*this, pointer, at, {}};
    forHandlers(*h, [&](PointerHandler& ph) { ph.pointerDown(e); });
}

void Ui::pointerMove(int pointer, Vec2 at) {
    Pointer* p = findPointer(pointer);
    if (!p) return;
    // The delta is taken before the stored position is overwritten: from x 100 to x 130 it is 30.
    // A handler that asks for pointerPosition then sees the new place.
    PointerEvent e{*this, pointer, at, at - p->at};
    p->at = at;
    ObjectRef h = p->handler;  // the list may change inside the handlers
    if (Object* o = h.get()) forHandlers(*o, [&](PointerHandler& ph) { ph.pointerDrag(e); });
}

void Ui::pointerUp(int pointer, Vec2 at, bool cancelled) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == pointer; });
    if (it == pointers_.end()) return;
    ObjectRef h = it->handler;
    PointerEvent e{*this, pointer, at, at - it->at};
    // Erased before the handlers run, so isHeld no longer counts this pointer and a handler may
    // start or end other presses. What is needed from the entry was copied above.
    pointers_.erase(it);
    Object* pressed = h.get();
    if (!pressed) return;
    forHandlers(*pressed, [&](PointerHandler& ph) { ph.pointerUp(e); });
    // The reference is read again because the release handlers may have destroyed the object.
    if (cancelled || !h) return;
    // The hit test runs after the release handlers, so a click is dropped if they hid the object
    // or covered it, or if the pointer came up elsewhere.
    if (handlerFor(hitTest(at)) == h.get()) forHandlers(*h.get(), [&](PointerHandler& ph) { ph.pointerClick(e); });
}

void Ui::touchesFed(std::span<const Touch> touches, std::span<const int> lost) {
    // Lost fingers are cancelled first, at their last known position, so an id that also begins
    // again in the same list starts a fresh press.
    for (int id : lost)
        if (Pointer* p = findPointer(id)) pointerUp(id, p->at, true);
    for (const Touch& t : touches) {
        switch (t.phase) {
            case TouchPhase::Began: pointerDown(t.fingerId, t.position); break;
            case TouchPhase::Moved: pointerMove(t.fingerId, t.position); break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended:
                // A finger can move and lift within one update. The missing drag is sent first, so
                // handlers such as sliders see the final position, and the release then has a zero
                // delta.
                if (Pointer* p = findPointer(t.fingerId); p && !(p->at == t.position)) pointerMove(t.fingerId, t.position);
                pointerUp(t.fingerId, t.position);
                break;
            case TouchPhase::Cancelled: pointerUp(t.fingerId, t.position, true); break;
        }
    }
}

// --- key shortcuts -----------------------------------------------------------------

void Ui::addShortcutButton(Button& b) {
    for (const Ref<Button>& r : shortcutButtons_)
        if (r.get() == &b) return;
    shortcutButtons_.push_back(Ref<Button>(&b));
}

int Ui::pressShortcuts() {
    if (!input_ || shortcutButtons_.empty()) return 0;
    std::erase_if(shortcutButtons_, [](const Ref<Button>& b) { return !b; });
    int clicked = 0;
    for (size_t k = 0; k < size_t(Key::Count); ++k) {
        const Key key = Key(k);
        if (!input_->keyDown(key)) continue;
        // Refilled for each key, so one key clicks at most one button, while two keys going down
        // in the same frame can each click one.
        waiting_.clear();
        for (const Ref<Button>& b : shortcutButtons_)
            if (std::find(b->shortcut.begin(), b->shortcut.end(), key) != b->shortcut.end()) waiting_.push_back(b.get());
        if (waiting_.empty()) continue;
        // Topmost first: the draw list from its end, each button once, by the image
        // that hands its touches to it.
        ensureLayout();
        std::string why;
        for (size_t i = items_.size(); i-- > 0;) {
            Image* im = items_[i].image();
            Object* h = im ? handlerFor(im) : nullptr;
            Button* b = h ? h->getComponent<Button>() : nullptr;
            // Several images can lead to the same button. Its slot is cleared after the first try,
            // so a refused button is not tried again through another image.
            auto it = b ? std::find(waiting_.begin(), waiting_.end(), b) : waiting_.end();
            if (it == waiting_.end()) continue;
            *it = nullptr;  // tried
            // A refused click sends no events, so the walk over items_ can go on to the next
            // button below. A successful one runs handlers that may cause a new layout, so the
            // loop ends there.
            if (click(*h, why)) {
                ++clicked;
                break;
            }
        }
    }
    return clicked;
}

// --- script steps ------------------------------------------------------------------

bool Ui::centreOf(Object& element, Vec2& at, std::string& why) {
    // The UIRect is tried before the Canvas. Only the place is worked out here: a hidden or
    // covered element still has a centre, and `at` is left alone on failure.
    if (const UIRect* r = element.getComponent<UIRect>()) {
        ensureLayout();
        auto it = std::lower_bound(placed_.begin(), placed_.end(), r,
                                   [](const Placed& p, const UIRect* key) { return p.rect.get() < key; });
        if (it == placed_.end() || it->rect.get() != r) {
            why = element.path() + " is under no Canvas";
            return false;
        }
        at = it->px.centre();
        return true;
    }
    if (element.getComponent<Canvas>()) {
        const Screen& s = world_.screen();
        at = {float(s.width) / 2, float(s.height) / 2};
        return true;
    }
    why = element.path() + " has no UIRect: it has no place on the screen";
    return false;
}

bool Ui::shown(Object& element, std::string& why) const {
    if (element.activeInHierarchy()) return true;
    // The loop keeps overwriting this on its way up, so it ends as the highest inactive object. If
    // both a panel and a row inside it are off, the message names the panel, which has to be
    // switched on first.
    const Object* off = &element;
    for (const Object* o = &element; o; o = o->parent())
        if (!o->activeSelf()) off = o;
    why = element.path() + " is hidden: " + (off == &element ? "it is inactive" : off->path() + " is inactive");
    return false;
}

bool Ui::reachable(Object& element, const Component& handler, const char* what, const char* spot, Vec2 at,
                   std::string& why) {
    const std::string path = element.path();
    if (!shown(element, why)) return false;
    if (!handler.enabled()) {
        why = path + ": its " + what + " is disabled";
        return false;
    }
    Image* hit = hitTest(at);
    // The image hit need not be the element's own. A child image on top passes as long as its
    // touches climb to this element.
    if (handlerFor(hit) == &element) return true;
    const Image* own = element.getComponent<Image>();
    if (own && !own->isTouchTarget() && hit != own)
        why = path + ": its Image takes no touches (" + (own->isActiveAndEnabled() ? "touch-target flag off" : "disabled") +
              ")" + (hit ? std::string("; the touch at ") + spot + " lands on " + hit->object().path() : std::string());
    else if (!hit)
        why = path + ": nothing at " + spot + " " + point(at) + " takes touches (it needs an Image with its touch-target flag on)";
    else
        why = path + " is covered at " + spot + " " + point(at) + " by " + hit->object().path();
    return false;
}

bool Ui::click(Object& element, std::string& why) {
    Button* b = element.getComponent<Button>();
    if (!b) {
        why = element.path() + " has no Button";
        return false;
    }
    if (!shown(element, why)) return false;
    // A disabled button skips this test, so that reachable gives the more basic cause, that it is
    // disabled.
    if (b->enabled() && !b->interactable) {
        why = element.path() + ": its Button is not interactable";
        return false;
    }
    Vec2 at;
    if (!centreOf(element, at, why) || !reachable(element, *b, "Button", "its centre", at, why)) return false;
    // Goes through the normal pointer path, so handlers get a press, a release and then the click.
    // True means the events were sent; an exception in a handler is only logged.
    pointerDown(kClickPointer, at);
    pointerUp(kClickPointer, at);
    return true;
}

bool Ui::canDrag(Object& element, Slider*& slider, std::string& why) {
    // Set before the checks, so the caller also gets the slider when the drag is refused for a
    // later reason. It is null only when the element has none.
    slider = element.getComponent<Slider>();
    if (!slider) {
        why = element.path() + " has no Slider";
        return false;
    }
    if (!shown(element, why)) return false;
    if (slider->enabled() && !slider->interactable) {
        why = element.path() + ": its Slider is not interactable";
        return false;
    }
    const UIRect* r = element.getComponent<UIRect>();
    if (!r) {
        why = element.path() + " has no UIRect: it has no place on the screen";
        return false;
    }
    // The test point follows the value: for a rectangle at x 100, 200 px wide, a normalized value
    // of 0.25 gives x 150 at mid height. A slider covered elsewhere can therefore still be
    // dragged.
    Rect px = screenRect(*r);
    // Where a finger takes hold of it: at the handle, the point of its current value.
    Vec2 at{px.x + px.width * slider->normalizedValue(), px.y + px.height / 2};
    return reachable(element, *slider, "Slider", "its handle", at, why);
}

bool Ui::isHeld(const Object& handler) const {
    // Compares with the object pressed at the start, so it stays true while the pointer is down,
    // even after it slides off the element.
    return std::any_of(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.handler.get() == &handler; });
}

Vec2 Ui::pointerPosition(int pointer) const {
    for (const Pointer& p : pointers_)
        if (p.id == pointer) return p.at;
    return {};
}

}  // namespace ph
