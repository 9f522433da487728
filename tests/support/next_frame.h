#pragma once
// Runs code at the input point of a world's next frame, as a script step or a button
// press would, then finishes that frame.
#include <functional>

#include "platform/core/world.h"

namespace ph::test {

inline void duringNextFrame(World& world, std::function<void()> fn, double frameDelta = 1.0 / 60) {
    world.setInputHandler([&world, fn] {
        fn();
        world.setInputHandler(nullptr);
    });
    world.step(frameDelta);
}

}  // namespace ph::test
