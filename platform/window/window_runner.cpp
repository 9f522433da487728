#include "platform/window/window_runner.h"

#include <chrono>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/startup_times.h"
#include "platform/core/url_hook.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/window/font_files.h"
#include "platform/window/input_mapper.h"
#include "platform/window/screenshot.h"
#include "platform/window/window_renderer.h"

namespace ph {

namespace {

constexpr int kPaceWithoutVsync = 60;  // frames a second when the game asks for no rate and the swap does not wait
constexpr double kMinimisedFrame = 1.0 / 30;  // s: frames go on while minimised, slowly, drawing nothing

// The window as the run's front end, and its render step.
class WindowHost : public RunHost {
public:
    // Window, renderer and options are held by reference, so they must outlive the host.
    WindowHost(Window& window, WindowRenderer& renderer, const WindowRunOptions& options, int64_t lastFrame)
        : window_(window), renderer_(renderer), options_(options), lastFrame_(lastFrame) {
        events_.reserve(64);
    }

    // --- RunHost ---------------------------------------------------------------------
    FrameDriver frameDriver(double fps) override {
        // A rate the game asks for gives a fixed step: 50 frames a second pass 1.0 / 50 = 0.02 s.
        if (fps > 0) return FrameDriver::fixedPaced(1.0 / fps);
        FrameDriver d = FrameDriver::measured();
        // With vsync the swap already holds the loop back, so the driver gets 0; otherwise it gets
        // 60.
        d.setPlatformFps(window_.vsync() ? 0 : kPaceWithoutVsync);
        return d;
    }

    void servicesReady(World& world) override {
        world.addSystem(&renderStep_);  // after every service: its render step draws what they left
        // Without an opener a link would fail silently for the player: the window says
        // so on screen the first time, for a few seconds, besides the log's line.
        world.setUrlOpener([this](std::string_view url, std::string& error) {
            const UrlOpen open = urlHook().open;
            if (open && open(url, error)) return true;
            if (!open) error = "no opener installed";
            if (!noticeShown_) {
                noticeShown_ = true;
                renderer_.setNotice("This link cannot be opened: no web browser opener (install xdg-utils)");
                noticeLeft_ = kNoticeSeconds;
            }
            return false;
        });
        startupMark("services ready");
    }

    void input(World& world) override {
        events_.clear();
        window_.pollEvents(events_);
        for (const WindowEvent& e : events_) {
            if (e.type == WindowEvent::Type::Quit) closed_ = true;
            if (e.type == WindowEvent::Type::Resized) world.setScreen({e.width, e.height});
            if (e.type == WindowEvent::Type::KeyDown && e.windowKey == WindowKey::F12) shotWanted_ = true;
        }
        if (Input* in = world.service<Input>()) mapper_.apply(events_, *in, playerLooksWithMouse(world),
                          Vec2{float(world.screen().width), float(world.screen().height)});
        window_.setRelativeMouse(mapper_.lookMode());
    }

    bool keepRunning(World&) override { return !closed_; }

    // --- step 11 ------------------------------------------------------------------------
    void render(World& world) {
        const bool lastShot = !options_.screenshot.empty() && int64_t(world.time().frame) == lastFrame_;
        if (window_.minimised() && !lastShot) {
            std::this_thread::sleep_for(std::chrono::duration<double>(kMinimisedFrame));
            openSound(world);
            return;
        }
        const Screen screen = window_.drawableSize();
        if (screen.width != world.screen().width || screen.height != world.screen().height) world.setScreen(screen);
        if (noticeLeft_ > 0 && (noticeLeft_ -= world.time().unscaledDelta) <= 0) renderer_.setNotice({});
        const bool first = world.time().frame == 1;
        if (first) startupMark("first frame updated");
        renderer_.drawFrame(world, screen, world.time().unscaledDelta);
        if (first) startupMark("first frame drawn");
        if (lastShot) shoot(world, options_.screenshot, screen, true);
        if (shotWanted_) {
            shotWanted_ = false;
            shoot(world, nextScreenshotFile(options_.dataDir), screen, false);
        }
        window_.swap();
        if (first) startupMark("first frame swapped");
        openSound(world);
    }

    System& renderStep() { return renderStep_; }
    bool screenshotWritten() const { return shotWritten_; }
    const std::string& screenshotError() const { return shotError_; }

private:
    // After the first frame is up: probing the device would hold that frame back.
    // Without one the game stays silent and the log says so in one line.
    void openSound(World& world) {
        if (soundAsked_) return;
        soundAsked_ = true;
        if (Audio* audio = world.service<Audio>()) audio->openDeviceInBackground();
    }

    // Either outcome is logged, but only the requested shot is remembered for runWindow(); a
    // failed F12 shot leaves the run's status alone.
    void shoot(World& world, const std::filesystem::path& file, Screen screen, bool requested) {
        std::string error;
        if (writePng(readDrawable(screen), file, error)) {
            world.log("screenshot: " + file.string());
            if (requested) shotWritten_ = true;
        } else {
            world.log(error);
            if (requested) shotError_ = error;
        }
    }

    // The world's system for step 11 alone. The host itself is none: a system's input
    // hook (step 3) has the run host's signature, and would poll the window a second
    // time each frame, ageing the touches the first poll fed before the game read them.
    struct RenderStep : System {
        WindowHost& host;
        explicit RenderStep(WindowHost& h) : host(h) {}
        void render(World& world) override { host.render(world); }
    };
    RenderStep renderStep_{*this};

    Window& window_;
    WindowRenderer& renderer_;
    const WindowRunOptions& options_;
    int64_t lastFrame_;
    InputMapper mapper_;
    std::vector<WindowEvent> events_;
    bool closed_ = false;
    bool shotWanted_ = false;
    bool soundAsked_ = false;
    static constexpr double kNoticeSeconds = 5;  // unscaled s the notice stays up
    double noticeLeft_ = 0;
    bool noticeShown_ = false;
    bool shotWritten_ = false;
    std::string shotError_;
};

HeadlessResult noWindow(std::string message) {
    HeadlessResult r;
    r.status = RunStatus::NoWindow;
    r.message = std::move(message);
    return r;
}

}  // namespace

bool checkWindowOptions(const HeadlessOptions& run, const WindowRunOptions& window, std::string& error) {
    if (window.screenshot.empty()) return true;
    if (run.frames < 1) {
        error = "--screenshot " + window.screenshot.string() + " needs --frames N (1 or more): the frame it shows";
        return false;
    }
    return screenshotPathOk(window.screenshot, error);
}

HeadlessResult runWindow(World& world, HeadlessOptions options, const WindowRunOptions& windowOptions) {
    std::string error;
    if (!checkWindowOptions(options, windowOptions, error)) {
        HeadlessResult r;
        r.status = RunStatus::Usage;
        r.message = error;
        return r;
    }
    std::vector<std::string> looked;
    const std::string font = findDefaultFont(&looked);
    if (font.empty()) {
        std::string where;
        for (auto& l : looked) where += (where.empty() ? "" : ", ") + l;
        return noWindow("no DejaVu Sans font for the UI (looked for " + where + "): apt install " +
                        kDefaultFontPackage + ", or run with --headless");
    }
    startupMark("font found");
    FontBake fonts(font);  // while the window opens
    std::unique_ptr<Window> window = Window::open(windowOptions.window, error);
    if (!window) return noWindow(error);
    startupMark("window opened");
    WindowRenderer renderer;
    const bool drawable = renderer.init(fonts, error);
    startupMark("renderer ready");
    if (!drawable)
        return noWindow("OpenGL 3.3 (" + window->glDescription() + ") cannot draw the game: " + error +
                        "; update the graphics driver, or run with --headless");

    options.screen = window->drawableSize();
    WindowHost host(*window, renderer, windowOptions, options.frames);
    options.host = &host;
    HeadlessResult result = runHeadless(world, options);
    world.removeSystem(&host.renderStep());  // the world outlives this window
    if (Audio* audio = world.service<Audio>()) audio->waitForDevice();  // a run shorter than the opening
    if (result.status == RunStatus::Ok && !windowOptions.screenshot.empty() && !host.screenshotWritten()) {
        result.status = RunStatus::Usage;
        result.message = host.screenshotError().empty()
                             ? "--screenshot " + windowOptions.screenshot.string() + ": the run ended in frame " +
                                   std::to_string(result.frames) + ", before the frame to show"
                             : host.screenshotError();
    }
    return result;
}

}  // namespace ph
