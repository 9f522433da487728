#pragma once
// The SDL window with its OpenGL 3.3 core context: opened once per run, resizable,
// vsync where the driver offers it. No SDL or GL type leaves this folder: events come
// out as WindowEvents, sizes in pixels.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/screen.h"
#include "platform/window/window_event.h"

namespace ph {

struct WindowOptions {
    int width = 1280, height = 720;  // px of the window (points on a high-density screen)
    bool fullscreen = false;         // the desktop's size, borderless
    std::string title = "Prank House";
};

class Window {
public:
    // Opens the window and its context; null with `error` saying what is missing (no
    // display, no OpenGL 3.3 core context) and what to do about it.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The size the renderer draws: px, which is more than the window's points on a
    // high-density screen.
    Screen drawableSize() const;
    // Every event since the last call, translated, appended to `out`.
    void pollEvents(std::vector<WindowEvent>& out);
    void swap();
    // Waits until everything drawn so far is on the drawable (benchmarks time frames so).
    void finish();
    bool minimised() const { return minimised_; }
    bool vsync() const { return vsync_; }  // the swap waits for the display
    // Off: the swap returns at once (the benchmark measures drawing, not the display).
    void setVsync(bool on);
    // The mouse as a look device: hidden, held in the window, reporting motion only.
    void setRelativeMouse(bool on);
    bool relativeMouse() const { return relative_; }
    // What the context is: "4.5 (Core Profile) Mesa 22.3.6, llvmpipe (LLVM 15.0.6, 256 bits)".
    std::string glDescription() const;

private:
    Window() = default;
    struct Sdl;
    std::unique_ptr<Sdl> sdl_;
    bool minimised_ = false;
    bool vsync_ = false;
    bool relative_ = false;
};

}  // namespace ph
