#pragma once
// Input for game code: named axes and buttons, keys, the touch list, and the move and
// look of the first-person controls. The window's events or a script's steps feed it
// at the Input point of a frame (step 3); from there on, the frame reads the same
// values: the touch list set at the Input point stays as it is through the late and
// GUI passes. At the end of the frame it ages: a one-frame button press is released,
// ended and cancelled touches leave the list and the others carry over as
// stationary, until the next feed says otherwise.
//
//   auto* in = world().service<Input>();
//   float walk = in->axis("Vertical");              // -1..1
//   bool jump = in->buttonDown("Jump");             // went down this frame
//   bool run = in->key(Key::LeftShift);             // held
//   for (const Touch& t : in->touches()) ...
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/service.h"
#include "platform/input/key.h"
#include "platform/input/touch.h"

namespace ph {

// An on-screen control that adds to the first-person move or look (the UI's move stick
// and look pad). It registers itself while it is enabled on an active object.
class TouchControl {
public:
    virtual ~TouchControl() = default;
    virtual Vec2 moveInput() const { return {}; }  // each -1..1: x to the right, y forward
    virtual Vec2 lookInput() const { return {}; }  // degrees this frame: x turns right, y looks up
};

// Told about each feed of the touch list inside the feed, so pointer events (and the
// buttons they press) are dispatched at the Input point, before any service hook reads
// the first-person look. The retained UI is the one listener.
class TouchListener {
public:
    virtual ~TouchListener() = default;
    // `touches` is the new list; `lost` the fingers that were down and are neither in it
    // nor ended there (a feed that leaves a finger out cancels it).
    virtual void touchesFed(std::span<const Touch> touches, std::span<const int> lost) = 0;
};

class Input : public System {
public:
    explicit Input(World& world);

    // The names game code and scripts may use, declared here with their meaning.
    static constexpr const char* kAxes[] = {"Horizontal", "Vertical"};  // -1 left/back .. 1 right/forward
    static constexpr const char* kButtons[] = {"Jump"};
    static bool isAxis(std::string_view name);
    static bool isButton(std::string_view name);

    // --- reading: game code, from the Input point of a frame on --------------
    // An unknown name reads 0 / false and logs one line, once per name.
    float axis(std::string_view name) const;       // -1..1
    bool button(std::string_view name) const;      // held
    bool buttonDown(std::string_view name) const;  // went down this frame
    bool key(Key k) const;                         // held
    bool keyDown(Key k) const;                     // went down this frame
    std::span<const Touch> touches() const { return touches_; }
    int touchCount() const { return int(touches_.size()); }

    // --- the first-person controls: what the first-person controller reads -----
    // Axes "Horizontal" and "Vertical" plus every move stick, cut to length 1:
    // x strafes right, y walks forward.
    Vec2 move() const;
    // This frame's turn in degrees, unscaled: the look pads plus the window's mouse;
    // x turns right (yaw), y looks up (pitch).
    Vec2 look() const;
    // The on-screen controls' parts alone, for a controller that weighs its sources apart.
    Vec2 touchMove() const;  // the move sticks, cut to length 1
    Vec2 touchLook() const;  // degrees this frame: the look pads
    void addControl(TouchControl* c);
    void removeControl(TouchControl* c);
    // A control's own onEnable / onDisable: joins or leaves the input of `world`.
    static void listControl(World& world, TouchControl* c, bool on);

    // --- feeding: the window's events or script steps, at the Input point ------
    void setAxis(std::string_view name, float value);  // held until changed; clamped to -1..1
    void setButton(std::string_view name, bool held);
    void pressButton(std::string_view name);            // down this frame, up at its end
    void setKey(Key k, bool held);
    // This frame's touch list. Moved and ended touches get their delta from the finger's
    // previous position (0 for a finger not seen before); the others 0. `toUi` false:
    // the game reads the list, the retained UI does not hear it (the window's stand-in
    // for two fingers, which must press no button).
    void setTouches(std::span<const Touch> touches, bool toUi = true);
    void addLook(Vec2 degrees);                         // the window's mouse, this frame
    void setTouchListener(TouchListener* l) { listener_ = l; }

    // End of the frame (step 11 runs in every world, with or without a window).
    void render(World&) override;

private:
    struct ButtonState {
        bool held = false;
        bool releaseAtEnd = false;  // a one-frame press
        uint64_t downFrame = 0;     // the frame it last went down
    };
    int axisIndex(std::string_view name) const;    // -1 when unknown (logged once)
    int buttonIndex(std::string_view name) const;
    void unknown(const char* what, std::string_view name) const;
    uint64_t frame() const;

    World& world_;
    float axes_[std::size(kAxes)] = {};
    ButtonState buttons_[std::size(kButtons)];
    ButtonState keys_[size_t(Key::Count)];
    std::vector<Touch> touches_, previous_;
    std::vector<int> lost_;
    Vec2 mouseLook_;
    std::vector<TouchControl*> controls_;
    TouchListener* listener_ = nullptr;
    mutable std::vector<std::string> reported_;  // unknown names already logged
};

}  // namespace ph
