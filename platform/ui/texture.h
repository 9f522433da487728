#pragma once
// Texture pixels: PNG and JPEG files decoded with stb_image, and small textures made in
// code at load ("builtin/Reticle", "builtin/White", ...). Both exist headless; the
// window uploads them. Files are decoded once per run, when the content opens (that is
// also where a file that does not decode becomes a content error).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/asset.h"

namespace ph {


struct TextureData {
    int width = 0, height = 0;   // px, > 0 once decoded
    std::vector<uint8_t> rgba;   // width × height × 4 bytes, rows from the top
};

// Largest side a texture file may have: a bigger one is refused, not decoded.
inline constexpr int kMaxTextureSide = 8192;  // px

// Decodes PNG or JPEG bytes. False with the reason in `error`.
bool decodeImage(std::string_view bytes, TextureData& out, std::string& error);

// A texture made in code, named "builtin/NAME" in scenes.
struct BuiltinTexture {
    const char* name;
    TextureData (*make)();
};
const std::vector<BuiltinTexture>& builtinTextures();

// The pixels of a texture (or sprite) asset: made in code, or the file as decoded when
// the content opened (decoded now if it was not). Null with `error` for no texture, a
// file that does not decode, or an asset with neither (one a test added by name).
const TextureData* texturePixels(const Asset* texture, std::string* error = nullptr);

// The decoded file at `disk`, once per run; null with `error` when it does not decode.
const TextureData* textureFile(const std::filesystem::path& disk, std::string* error = nullptr);

}  // namespace ph
