#include "platform/window/input_mapper.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/physics/first_person_controller.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"

namespace ph {

bool playerLooksWithMouse(World& world) {
    if (world.time().scale != 1) return false;
    // A briefing, a panel or an ad over the screen wants its buttons clicked.
    if (Ui* ui = world.service<Ui>(); ui && ui->panelCoversScreen()) return false;
    const Physics* physics = world.service<Physics>();
    if (!physics) return false;
    for (const FirstPersonController* c : physics->controllers())
        if (c->takesInput() && !c->frozen()) return true;
    return false;
}

namespace {
constexpr int64_t kMouse = -1;
constexpr int64_t kPartner = -2;  // a Ctrl-drag's second finger
}  // namespace

InputMapper::Tracked* InputMapper::find(int64_t source) {
    for (Tracked& t : touches_)
        if (t.source == source && !t.upPending && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled)
            return &t;
    return nullptr;
}

void InputMapper::down(int64_t source, Vec2 at) {
    if (Tracked* t = find(source)) t->phase = TouchPhase::Cancelled;  // down again without an up
    Tracked t;
    t.source = source;
    t.id = source == kMouse ? kMouseFinger : source == kPartner ? kPartnerFinger : nextId_++;
    if (nextId_ >= kMouseFinger) nextId_ = 1;
    t.at = at;
    touches_.push_back(t);
}

void InputMapper::move(int64_t source, Vec2 at) {
    Tracked* t = find(source);
    if (!t) return;
    t->at = at;
    if (t->fed) t->phase = TouchPhase::Moved;  // a finger not reported yet is still beginning
}

void InputMapper::up(int64_t source, Vec2 at) {
    Tracked* t = find(source);
    if (!t) return;
    t->at = at;
    if (t->fed) t->phase = TouchPhase::Ended;
    else t->upPending = true;  // reported as begun this frame, ended the next
}

Vec2 InputMapper::partnerOf(Vec2 at) const {
    return gesture_ == Gesture::Beside ? at + Vec2{kPartnerOffset, 0} : screen_ - at;
}

void InputMapper::setHeld(Key k, bool held, Input& input) {
    if (k >= Key::Count || held_[size_t(k)] == held) return;
    held_[size_t(k)] = held;
    input.setKey(k, held);
    if (k == Key::Space) input.setButton("Jump", held);
}

void InputMapper::apply(std::span<const WindowEvent> events, Input& input, bool lookWanted, Vec2 screen) {
    using T = WindowEvent::Type;
    screen_ = screen;
    mouseLook_ = {};
    bool walked = false, lost = false;
    const bool wasLooking = lookMode_;
    lookMode_ = lookWanted && !freed_;
    for (const WindowEvent& e : events) {
        switch (e.type) {
            case T::KeyDown:
            case T::KeyUp: {
                const bool isDown = e.type == T::KeyDown;
                if (e.key == Key::Tab && isDown) {
                    freed_ = !freed_;
                    lookMode_ = lookWanted && !freed_;
                }
                setHeld(e.key, isDown, input);
                walked = true;
                break;
            }
            case T::FocusLost:
                for (size_t k = 0; k < size_t(Key::Count); ++k) setHeld(Key(k), false, input);
                lost = walked = true;
                break;
            case T::MouseDown:
                mouseDown_ = true;
                if (lookMode_) break;
                down(kMouse, e.at);
                if (held(Key::LeftControl, Key::RightControl)) {
                    gesture_ = held(Key::LeftAlt, Key::RightAlt) ? Gesture::Beside : Gesture::Mirror;
                    down(kPartner, partnerOf(e.at));
                }
                break;
            case T::MouseUp:
                mouseDown_ = false;
                up(kMouse, e.at);
                if (gesture_ != Gesture::None) up(kPartner, partnerOf(e.at));
                gesture_ = Gesture::None;
                break;
            case T::MouseMove:
                if (lookMode_) {
                    mouseLook_ = mouseLook_ + Vec2{e.delta.x, e.delta.y} * mouseSensitivity;
                } else if (mouseDown_) {
                    move(kMouse, e.at);
                    if (gesture_ != Gesture::None) move(kPartner, partnerOf(e.at));
                }
                break;
            case T::FingerDown: down(e.finger, e.at); break;
            case T::FingerMove: move(e.finger, e.at); break;
            case T::FingerUp: up(e.finger, e.at); break;
            default: break;
        }
    }
    // Into look mode with the button held: that finger is cancelled, not clicked.
    // A touch never reported is dropped unseen (reporting it would make a tap of it).
    auto cancel = [](Tracked& t) { t.phase = TouchPhase::Cancelled; };
    if (lookMode_ && !wasLooking)
        for (int64_t source : {kMouse, kPartner})
            if (Tracked* t = find(source)) cancel(*t);
    if (lost)
        for (Tracked& t : touches_) cancel(t);
    // A drag that has ended or was cancelled leaves the mouse one finger again.
    if (gesture_ != Gesture::None && !find(kPartner)) gesture_ = Gesture::None;

    // --- the walk: held keys to the axes, only when a key changed (a script's axes stay) ---
    auto heldAny = [&](Key a, Key b) { return held_[size_t(a)] || held_[size_t(b)]; };
    keyMove_ = {float(heldAny(Key::D, Key::RightArrow)) - float(heldAny(Key::A, Key::LeftArrow)),
                float(heldAny(Key::W, Key::UpArrow)) - float(heldAny(Key::S, Key::DownArrow))};
    if (walked) {
        input.setAxis("Horizontal", keyMove_.x);
        input.setAxis("Vertical", keyMove_.y);
    }
    if (mouseLook_.x != 0 || mouseLook_.y != 0) input.addLook(mouseLook_);

    // --- the touch list: only when the window has fingers (a script's touches stay) --------
    std::erase_if(touches_, [](const Tracked& t) { return !t.fed && t.phase == TouchPhase::Cancelled; });
    if (touches_.empty()) return;
    feed_.clear();
    // A Ctrl-drag's fingers are in the list: the UI does not hear it, so no button under
    // either finger is pressed. (A desktop with a pointer to stand in has no other fingers.)
    bool gameOnly = false;
    for (Tracked& t : touches_) {
        feed_.push_back({t.id, t.phase, t.at, {}});
        t.fed = true;
        gameOnly = gameOnly || t.source == kPartner;
    }
    input.setTouches(feed_, !gameOnly);
    // What was reported as over leaves; a finger that came up as it began ends next frame;
    // the rest go on as stationary until an event moves them.
    std::erase_if(touches_, [](const Tracked& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled; });
    for (Tracked& t : touches_) {
        if (t.upPending) {
            t.phase = TouchPhase::Ended;
            t.upPending = false;
        } else {
            t.phase = TouchPhase::Stationary;
        }
    }
}

}  // namespace ph
