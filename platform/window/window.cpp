/*
 * Opens an SDL window with an OpenGL 3.3 core context and turns SDL's event queue into the game's
 * own window events. Opening runs in stages: display, video driver, window, context, GL version; a
 * stage that fails fills `error` and returns null. Polling then drains the queue, bringing mouse
 * and finger positions to drawable pixels measured from the bottom left. Whether the window is
 * minimised is read once on opening and kept up to date by polling, which uses it to tell a real
 * restore from an ordinary repaint.
 */
#include "platform/window/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/window/sanitizer_support.h"

namespace ph {

// Made only once the video subsystem has started, so the quit here balances that one start. The
// context goes before the window it draws to, and either may be null when opening stopped half
// way.
struct Window::Sdl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~Sdl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);  // not SDL_Quit: the sound device may still play
    }
};

namespace {

// Keys by their place on the keyboard (scancodes), so WASD walks on any layout.
Key keyOf(SDL_Scancode s) {
    // SDL numbers the letters in one run, so the offset carries over: D is 3 past A and gives
    // Key::A + 3. Key must keep its letters, and Alpha1 to Alpha9, in the same unbroken order.
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return Key(int(Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return Key(int(Key::Alpha1) + (s - SDL_SCANCODE_1));
    switch (s) {
        // SDL places 0 after 9, outside the run from 1 that the test above covers.
        case SDL_SCANCODE_0: return Key::Alpha0;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftControl;
        case SDL_SCANCODE_RCTRL: return Key::RightControl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Return;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_UP: return Key::UpArrow;
        case SDL_SCANCODE_DOWN: return Key::DownArrow;
        case SDL_SCANCODE_LEFT: return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT: return Key::RightArrow;
        // Count means no key of the game; pollEvents drops such an event unless it carries a
        // window key.
        default: return Key::Count;
    }
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
    // Touches stay touches and the mouse stays the mouse: no events made from the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    const std::string noDisplay =
        "): run it in a desktop session, or under xvfb-run (apt install xvfb xauth), or with --headless";
    // Nothing to show a window on (a console, a CI job): said before SDL tries each of its
    // video drivers in turn, some of which print their own complaints. A bare console
    // can still ask for one by name (SDL_VIDEODRIVER=kmsdrm).
    auto unset = [](const char* name) {
        // A variable set to nothing counts as unset.
        const char* v = SDL_getenv(name);
        return !v || !*v;
    };
    if (unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("SDL_VIDEODRIVER")) {
        error = "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset" + noDisplay;
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display to open the window on (") + SDL_GetError() + noDisplay;
        return nullptr;
    }
    // With no display SDL falls back to drawing nowhere; that is no window, unless
    // SDL_VIDEODRIVER asks for it by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // The requested name is compared without regard to case, so SDL_VIDEODRIVER=Dummy still gets
    // the dummy driver.
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        // No Sdl object exists yet to undo the start of the video subsystem, so it is undone by
        // hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = std::string("no display to open the window on (SDL found no X11 or Wayland display, only its \"") +
                driver + "\" driver" + noDisplay;
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    // From here the Sdl destructor cleans up on every early return.
    w->sdl_ = std::make_unique<Sdl>();
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // the highlight outline
    // With high DPI allowed the drawable can have more pixels than the window has points, which is
    // why pollEvents scales mouse positions.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->sdl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    const char* noGl =
        "): install the Mesa drivers (apt install libgl1-mesa-dri) or update the graphics driver, or use --headless";
    if (!w->sdl_->window) {
        error = std::string("no window with OpenGL 3.3 core (") + SDL_GetError() + noGl;
        return nullptr;
    }
    w->sdl_->context = SDL_GL_CreateContext(w->sdl_->window);
    if (!w->sdl_->context) {
        error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + noGl;
        return nullptr;
    }
    // Epoxy gives the version as ten times the major plus the minor, so 3.3 is 33. The second test
    // turns away OpenGL ES, whose version number alone could pass. Both need the context current,
    // as creating it has made it.
    if (epoxy_gl_version() < 33 || epoxy_is_desktop_gl() == 0) {
        error = "no OpenGL 3.3 core context (the driver gives " + w->glDescription() + noGl;
        return nullptr;
    }
    pinLoadedLibraries();  // the driver is in now
    // Adaptive vsync first (a late frame tears rather than waits a whole refresh).
    w->setVsync(true);
    w->minimised_ = (SDL_GetWindowFlags(w->sdl_->window) & SDL_WINDOW_MINIMIZED) != 0;
    return w;
}

// Defined here because destroying `sdl_` needs the complete Sdl type.
Window::~Window() = default;

Screen Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(sdl_->window, &w, &h);
    // At least 1 px each way, so callers can divide by either side.
    return {w > 0 ? w : 1, h > 0 ? h : 1};
}

std::string Window::glDescription() const {
    auto text = [](GLenum what) {
        const GLubyte* s = glGetString(what);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + ", " + text(GL_RENDERER);
}

void Window::setVsync(bool on) {
    // Interval -1 is adaptive vsync; a driver that refuses it is asked for plain vsync, 1.
    // `vsync_` ends true if either was accepted. Switching off sets 0, and the comma expression
    // yields false.
    vsync_ = on ? SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0 : (SDL_GL_SetSwapInterval(0), false);
}

void Window::swap() { SDL_GL_SwapWindow(sdl_->window); }

// Blocks until the GPU has carried out every command issued so far.
void Window::finish() { glFinish(); }

void Window::setRelativeMouse(bool on) {
    if (on == relative_) return;
    relative_ = on;
    SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

// Appends to `out` without clearing it, so emptying it between calls is up to the caller.
void Window::pollEvents(std::vector<WindowEvent>& out) {
    const Screen px = drawableSize();
    int pw = 0, ph = 0;
    SDL_GetWindowSize(sdl_->window, &pw, &ph);
    // Mouse positions come in window points; the game measures drawable pixels.
    const float sx = pw > 0 ? float(px.width) / float(pw) : 1, sy = ph > 0 ? float(px.height) / float(ph) : 1;
    // SDL's y runs down and the game's runs up. With 600 points shown on 1200 px, sy is 2, and a
    // mouse at y 150 lands at 1200 - 300 = 900.
    auto mouseAt = [&](int x, int y) { return Vec2{float(x) * sx, float(px.height) - float(y) * sy}; };
    // Fingers come as fractions of the window, so they are multiplied by the pixel size directly
    // and need no sx or sy.
    auto fingerAt = [&](float x, float y) { return Vec2{x * float(px.width), (1 - y) * float(px.height)}; };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        WindowEvent w;
        using T = WindowEvent::Type;
        // A `break` out of this switch leads to the push at the end of the loop; a `continue`
        // drops the event and takes the next one.
        switch (e.type) {
            case SDL_QUIT: w.type = T::Quit; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED: {
                        w.type = T::Resized;
                        // Asked for afresh, since the event itself carries the size in points.
                        Screen s = drawableSize();
                        w.width = s.width;
                        w.height = s.height;
                        break;
                    }
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimised_ = true;
                        w.type = T::Minimised;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_EXPOSED:
                        // Showing and exposing also happen to a window that was never minimised;
                        // only the first such event after a minimise goes out as Restored.
                        if (!minimised_) continue;
                        minimised_ = false;
                        w.type = T::Restored;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: w.type = T::FocusLost; break;
                    case SDL_WINDOWEVENT_CLOSE: w.type = T::Quit; break;
                    default: continue;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat of a held key is dropped, so one press gives one KeyDown.
                if (e.key.repeat) continue;
                w.type = e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
                w.key = keyOf(e.key.keysym.scancode);
                // keyOf has no entry for F12, so its key stays Count and `windowKey` is what
                // carries it past the next test.
                if (e.key.keysym.scancode == SDL_SCANCODE_F12) w.windowKey = WindowKey::F12;
                if (w.key == Key::Count && w.windowKey == WindowKey::None) continue;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) continue;
                w.type = e.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp;
                w.at = mouseAt(e.button.x, e.button.y);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
                w.type = T::MouseMove;
                w.at = mouseAt(e.motion.x, e.motion.y);
                // Movement needs the scale and the flip but no offset from the height, being a
                // difference: 10 points down at sy 2 gives -20.
                w.delta = {float(e.motion.xrel) * sx, -float(e.motion.yrel) * sy};
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                w.type = e.type == SDL_FINGERDOWN ? T::FingerDown : e.type == SDL_FINGERUP ? T::FingerUp : T::FingerMove;
                w.finger = int64_t(e.tfinger.fingerId);
                w.at = fingerAt(e.tfinger.x, e.tfinger.y);
                // Also fractions: a move of 0.1 down on 1000 px gives -100.
                w.delta = {e.tfinger.dx * float(px.width), -e.tfinger.dy * float(px.height)};
                break;
            default: continue;
        }
        out.push_back(w);
    }
}

}  // namespace ph
