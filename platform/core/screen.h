#pragma once
// The size of the screen the game draws on. Headless runs pretend one (--screen WxH)
// so UI layout and pointer positions have the numbers they would have in the window.

namespace ph {

struct Screen {
    int width = 1920;   // px, > 0
    int height = 1080;  // px, > 0
};

}  // namespace ph
