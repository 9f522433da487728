#pragma once
// `prankhouse` with a window: the headless runner's start-up, script, trace and exit
// statuses (runHeadless with a RunHost), on a measured clock paced to the game's target
// frame rate (vsync where there is one), the window's events at the Input point, the
// picture at the render step, the sound device open. The window's drawable size is the
// screen, set before the first scene loads and again at every resize; nothing is drawn
// while the window is minimised.
#include <filesystem>
#include <string>

#include "platform/headless/headless.h"
#include "platform/window/window.h"

namespace ph {

class World;

struct WindowRunOptions {
    WindowOptions window;
    std::filesystem::path screenshot;  // --screenshot: the run's last frame as a PNG; empty: none
    std::filesystem::path dataDir;     // F12 saves screenshots here
};

// Checked before the window opens: a --screenshot that cannot be written, or without
// --frames, is a usage error naming the path. True when fine.
bool checkWindowOptions(const HeadlessOptions& run, const WindowRunOptions& window, std::string& error);

// Runs `world` (its scene source, store, settings and trace set) in a window. No
// display, no OpenGL 3.3 core context or no DejaVu font: RunStatus::NoWindow, with one
// message saying what is missing and how to get it (or --headless).
HeadlessResult runWindow(World& world, HeadlessOptions options, const WindowRunOptions& window);

}  // namespace ph
