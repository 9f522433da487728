#pragma once
// Texture pixels: PNG and JPEG files (image_codec.h), and small textures made in code
// at load ("builtin/Reticle", "builtin/White", ...). Both exist headless; the window
// uploads them. When the content opens, each file's header is read: a file that is not
// an image, is larger than 4096 px a side, or takes the textures past their budget is a
// content error then. A file is decoded once per run, when something first needs its
// pixels, and kept.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/asset.h"
#include "platform/ui/image_codec.h"

namespace ph {


struct TextureData {
    int width = 0, height = 0;   // px, > 0 once decoded
    std::vector<uint8_t> rgba;   // width × height × 4 bytes, rows from the top
};

// The most bytes all texture files of the content may take decoded (RGBA): eight
// 4096 × 4096 textures. Past it `check` refuses the content.
inline constexpr size_t kTextureBudgetBytes = size_t(512) << 20;
// The most bytes one texture file may hold on disk.
inline constexpr size_t kMaxTextureFileBytes = size_t(64) << 20;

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
// The header of the file at `disk` (read once per run, nothing decoded); null with
// `error` when it is not an image a texture can be.
const ImageHeader* textureFileHeader(const std::filesystem::path& disk, std::string* error = nullptr);

}  // namespace ph
