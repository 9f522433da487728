#pragma once
// What the window's events do to the game, at the Input point of each frame:
//   keys        the keyboard model (Input::setKey); Space also holds the "Jump" button
//   WASD, arrows the axes "Horizontal" and "Vertical", which walk the first-person
//               player (its move input, through Input::move())
//   the mouse   while the player looks with it (look mode): its motion turns the view,
//               `mouseSensitivity` degrees per pixel; otherwise one finger on the
//               screen while its left button is held, so it presses buttons, drags
//               sliders and works the move stick and the look pad
//   Ctrl-drag   the left button going down with Ctrl held makes the drag two fingers
//               for the game alone (no button hears them): the cursor and its mirror
//               through the screen's centre (pinch and twist), or with Alt held too, the
//               cursor and a finger kPartnerOffset to its right (a two-finger sweep).
//               A desktop has one pointer; a two-finger camera needs two.
//   fingers     touches with their phase and position (the delta is Input's)
//   Tab         frees the mouse from look mode until pressed again
//   focus lost  every key, button and finger let go
// Plain code on WindowEvents: tests feed it by hand.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/input.h"
#include "platform/window/window_event.h"

namespace ph {

class World;

// Whether the player could look with the mouse now: a first-person controller takes
// input (its controls object active, not frozen by a kinematic body), the game runs
// (time scale 1) and no panel that takes touches covers the screen (the briefing, pause,
// fail, complete, an ad). Otherwise the cursor is free: a finger on the panel's buttons.
bool playerLooksWithMouse(World& world);

class InputMapper {
public:
    // The mouse's finger id: never one the system gives a finger (they count from 1 here).
    static constexpr int kMouseFinger = 1000;
    // A Ctrl-drag's second finger, beside the mouse's.
    static constexpr int kPartnerFinger = 1001;
    static constexpr float kPartnerOffset = 200;  // px to the cursor's right: an Alt+Ctrl-drag's partner
    float mouseSensitivity = 0.12f;  // degrees of turn per pixel the mouse moves, > 0

    // One frame's events into `input`. `lookWanted`: the player could look with the
    // mouse now (the first-person controller takes input at time scale 1). `screen`:
    // the drawable size, px, which a Ctrl-drag mirrors through.
    void apply(std::span<const WindowEvent> events, Input& input, bool lookWanted, Vec2 screen);

    // Look mode this frame: the window holds the mouse (relative, hidden) while it is on.
    bool lookMode() const { return lookMode_; }
    // The keyboard's walk this frame: x right, y forward, each -1..1 (before capping).
    Vec2 keyMove() const { return keyMove_; }
    // The mouse's turn this frame, degrees: x right, y up.
    Vec2 mouseLook() const { return mouseLook_; }
    bool mouseFreed() const { return freed_; }
    // A Ctrl-drag is on: the mouse is two fingers for the game.
    bool twoFingerDrag() const { return gesture_ != Gesture::None; }
    int touchCount() const { return int(touches_.size()); }

private:
    struct Tracked {
        int64_t source = 0;  // the system's finger id; -1 the mouse
        int id = 0;          // as the game sees it
        Vec2 at;
        TouchPhase phase = TouchPhase::Began;  // this frame's
        bool fed = false;                      // reported since it went down
        bool upPending = false;                // came up in the frame it went down: Ended next frame
    };
    Tracked* find(int64_t source);
    void down(int64_t source, Vec2 at);
    void move(int64_t source, Vec2 at);
    void up(int64_t source, Vec2 at);
    void setHeld(Key k, bool held, Input& input);
    bool held(Key a, Key b) const { return held_[size_t(a)] || held_[size_t(b)]; }
    // Where a Ctrl-drag's second finger is for the cursor at `at`.
    Vec2 partnerOf(Vec2 at) const;

    enum class Gesture : uint8_t { None, Mirror, Beside };

    bool held_[size_t(Key::Count)] = {};
    std::vector<Tracked> touches_;
    std::vector<Touch> feed_;  // scratch of each frame's list
    int nextId_ = 1;
    bool lookMode_ = false, freed_ = false, mouseDown_ = false;
    Gesture gesture_ = Gesture::None;  // set as the button goes down, until it comes up
    Vec2 screen_;                      // px, this frame's
    Vec2 keyMove_, mouseLook_;
};

}  // namespace ph
