/*
 * Keeps the input state that game code polls and ages it at the end of each frame. Feeding calls
 * write axes, buttons, keys, touches and mouse look; the readers answer from that stored state,
 * and move and look add the registered touch controls. A press is remembered as the number of the
 * frame it happened in, so the "went down" queries need no reset. render() has to run after the
 * frame's readers, because it releases one-frame presses, drops finished touches and clears the
 * mouse look. Axes, keys and buttons set as held persist until fed again.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"

namespace ph {

PH_SERVICE(Input, Input);

namespace {

// The index found here also addresses axes_ or buttons_, which are sized from the same name
// arrays; -1 stands for an unknown name.
template <size_t N>
int indexIn(const char* const (&names)[N], std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) return int(i);
    return -1;
}

// Shortens only, so a half-pushed stick keeps its value and a zero vector never reaches the
// division: (1, 1) with max 1 has length 1.414 and becomes about (0.707, 0.707).
Vec2 clampLength(Vec2 v, float max) {
    float l = std::sqrt(v.x * v.x + v.y * v.y);
    return l > max ? v * (max / l) : v;
}

}  // namespace

Input::Input(World& world) : world_(world) {
    // A frame's list rarely holds more than a few fingers; room for ten keeps feeding
    // free of allocation.
    touches_.reserve(10);
    // setTouches() swaps this with touches_, so both need the room.
    previous_.reserve(10);
    lost_.reserve(10);
}

bool Input::isAxis(std::string_view name) { return indexIn(kAxes, name) >= 0; }
bool Input::isButton(std::string_view name) { return indexIn(kButtons, name) >= 0; }

uint64_t Input::frame() const { return world_.time().frame; }

void Input::unknown(const char* what, std::string_view name) const {
    if (std::find(reported_.begin(), reported_.end(), name) != reported_.end()) return;
    reported_.emplace_back(name);
    std::string known;
    if (std::string_view(what) == "axis")
        for (auto* a : kAxes) known += (known.empty() ? "" : ", ") + std::string(a);
    else
        for (auto* b : kButtons) known += (known.empty() ? "" : ", ") + std::string(b);
    world_.log("Input: no " + std::string(what) + " \"" + std::string(name) + "\" (there are: " + known + ")");
}

int Input::axisIndex(std::string_view name) const {
    int i = indexIn(kAxes, name);
    if (i < 0) unknown("axis", name);
    return i;
}

int Input::buttonIndex(std::string_view name) const {
    int i = indexIn(kButtons, name);
    if (i < 0) unknown("button", name);
    return i;
}

// --- reading -----------------------------------------------------------------------

float Input::axis(std::string_view name) const {
    int i = axisIndex(name);
    return i < 0 ? 0.0f : axes_[i];
}

bool Input::button(std::string_view name) const {
    int i = buttonIndex(name);
    return i >= 0 && buttons_[i].held;
}

bool Input::buttonDown(std::string_view name) const {
    int i = buttonIndex(name);
    // downFrame starts at 0, so without the frame() > 0 test an untouched button would read as
    // just pressed during frame 0.
    return i >= 0 && buttons_[i].downFrame == frame() && frame() > 0;
}

bool Input::key(Key k) const { return k < Key::Count && keys_[size_t(k)].held; }

bool Input::keyDown(Key k) const {
    return k < Key::Count && keys_[size_t(k)].downFrame == frame() && frame() > 0;
}

Vec2 Input::touchMove() const {
    Vec2 v;
    for (TouchControl* c : controls_) v = v + c->moveInput();
    return clampLength(v, 1.0f);
}

Vec2 Input::touchLook() const {
    Vec2 v;
    for (TouchControl* c : controls_) v = v + c->lookInput();
    return v;
}

Vec2 Input::move() const { return clampLength(Vec2{axes_[0], axes_[1]} + touchMove(), 1.0f); }

Vec2 Input::look() const { return mouseLook_ + touchLook(); }

void Input::addControl(TouchControl* c) {
    if (c && std::find(controls_.begin(), controls_.end(), c) == controls_.end()) controls_.push_back(c);
}

void Input::removeControl(TouchControl* c) { std::erase(controls_, c); }

void Input::listControl(World& world, TouchControl* c, bool on) {
    Input* in = world.service<Input>();
    if (!in) return;
    if (on) in->addControl(c);
    else in->removeControl(c);
}

// --- feeding -----------------------------------------------------------------------

void Input::setAxis(std::string_view name, float value) {
    int i = axisIndex(name);
    if (i < 0) return;
    // NaN would pass through std::clamp unchanged, so values that aren't finite become 0.
    axes_[i] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

namespace {
void press(auto& state, bool held, uint64_t frame) {
    // Only the change from up to down stamps the frame: feeding held = true again in frame 8 after
    // a press in frame 7 leaves downFrame at 7.
    if (held && !state.held) state.downFrame = frame;
    state.held = held;
    state.releaseAtEnd = false;
}
}  // namespace

void Input::setButton(std::string_view name, bool held) {
    if (int i = buttonIndex(name); i >= 0) press(buttons_[i], held, frame());
}

void Input::pressButton(std::string_view name) {
    int i = buttonIndex(name);
    if (i < 0) return;
    ButtonState& b = buttons_[i];
    bool wasHeld = b.held;
    press(b, true, frame());
    b.releaseAtEnd = !wasHeld;  // a button already held stays held
    // press() skips the stamp for a held button, so it is set here to make buttonDown() report the
    // new press.
    if (wasHeld) b.downFrame = frame();
}

void Input::setKey(Key k, bool held) {
    if (k < Key::Count) press(keys_[size_t(k)], held, frame());
}

void Input::setTouches(std::span<const Touch> touches, bool toUi) {
    previous_.swap(touches_);
    touches_.assign(touches.begin(), touches.end());
    auto before = [&](int id) -> const Touch* {
        // A finger that had ended or been cancelled doesn't count, so an id used again starts with
        // no delta.
        for (const Touch& p : previous_)
            if (p.fingerId == id && touchIsDown(p.phase)) return &p;
        return nullptr;
    };
    for (Touch& t : touches_) {
        const Touch* p = before(t.fingerId);
        bool moves = t.phase == TouchPhase::Moved || t.phase == TouchPhase::Ended;
        t.delta = moves && p ? t.position - p->position : Vec2{};
    }
    lost_.clear();
    for (const Touch& p : previous_) {
        if (!touchIsDown(p.phase)) continue;
        bool there = std::any_of(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == p.fingerId; });
        if (!there) lost_.push_back(p.fingerId);
    }
    if (listener_ && toUi) listener_->touchesFed(touches_, lost_);
}

void Input::addLook(Vec2 degrees) { mouseLook_ = mouseLook_ + degrees; }

// --- end of the frame ----------------------------------------------------------------

void Input::render(World&) {
    for (ButtonState& b : buttons_)
        if (b.releaseAtEnd) b.held = b.releaseAtEnd = false;
    // Must come before the loop below, which would turn an ended touch into a stationary one that
    // stays in the list.
    std::erase_if(touches_, [](const Touch& t) { return !touchIsDown(t.phase); });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = {};
    }
    mouseLook_ = {};
}

}  // namespace ph
