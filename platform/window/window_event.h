#pragma once
// The window's events in the engine's own terms: the SDL window translates each of its
// events into one of these, so what they do to the game (InputMapper) is plain code
// that tests feed by hand. Positions are drawable pixels from the bottom left, y up,
// as touches and the UI measure them.
#include <cstdint>

#include "platform/core/math.h"
#include "platform/input/key.h"

namespace ph {

// Keys beyond the game's own (Key): the window's own commands.
enum class WindowKey : uint8_t { None, F12 };

struct WindowEvent {
    enum class Type : uint8_t {
        Quit,          // the window's close button, or the system asks
        Resized,       // `size`: the new drawable size, px
        Minimised,
        Restored,
        FocusLost,     // every key and button counts as let go
        KeyDown,       // `key` or `windowKey`; repeats are not sent
        KeyUp,
        MouseDown,     // the left button, at `at`
        MouseUp,
        MouseMove,     // to `at`, by `delta` (px, y up) whether or not a button is held
        FingerDown,    // `finger` at `at`
        FingerMove,
        FingerUp,
    };
    Type type = Type::Quit;
    Key key = Key::Count;          // Count: none of the game's keys
    WindowKey windowKey = WindowKey::None;
    int64_t finger = 0;            // the system's id of a finger, stable while it is down
    Vec2 at;                       // px, bottom left, y up
    Vec2 delta;                    // px, y up
    int width = 0, height = 0;     // Resized: px
};

}  // namespace ph
