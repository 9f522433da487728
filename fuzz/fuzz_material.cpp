// A material file, its texture names resolved to one stand-in texture.
#include "fuzz/fuzz_target.h"
#include "platform/ui/material.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ph::Asset texture{"textures/Grass", ph::AssetKind::Texture, "fuzz", ""};
    const ph::AssetResolver resolve = ph::fuzz::resolverOf(texture);
    ph::MaterialData out;
    std::vector<std::string> errors;
    ph::parseMaterial(ph::fuzz::text(data, size), "fuzz.material.json", resolve, out, errors);
    return 0;
}
