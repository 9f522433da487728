#pragma once
// The game's sounds, each a recipe for the synthesiser. make_sounds writes them to
// content/assets/sounds/NAME.wav; a test makes them again and compares the bytes.
#include <vector>

#include "platform/audio/pcm_clip.h"

namespace soundgen {

struct Recipe {
    const char* name;  // the asset "sounds/NAME"
    const char* what;
    ph::PcmClip (*make)();
};

const std::vector<Recipe>& recipes();

}  // namespace soundgen
