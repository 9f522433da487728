// An animation controller file, its clip names resolved to one stand-in clip.
#include "fuzz/fuzz_target.h"
#include "platform/anim/anim_assets.h"
#include "platform/anim/controller_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ph::Asset clip{"anims/Walk", ph::kAnimationClip, "fuzz", ""};
    const ph::AssetResolver resolve = ph::fuzz::resolverOf(clip);
    ph::ControllerData out;
    std::vector<std::string> errors;
    ph::parseController(ph::fuzz::text(data, size), "fuzz.controller.json", resolve, out, errors);
    return 0;
}
