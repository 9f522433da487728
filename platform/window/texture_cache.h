#pragma once
// The GPU copies of textures, made the first time something draws one and kept for the
// run (assets live as long as the program). Ids are OpenGL texture names.
#include <cstdint>
#include <unordered_map>

#include "platform/content/asset.h"

namespace ph {

struct TextureData;

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void init();  // with the context current: the white texture
    // The texture of an asset (a texture or a sprite), uploaded now if new; the plain
    // white one for none or for one that has no pixels (logged once by the texture code).
    uint32_t get(const Asset* texture);
    uint32_t white() const { return white_; }
    // Pixels made here (the font atlas): a texture of its own, not cached by asset.
    static uint32_t upload(const TextureData& pixels, bool mipmaps);
    static void release(uint32_t id);

private:
    std::unordered_map<const Asset*, uint32_t> byAsset_;
    uint32_t white_ = 0;
};

}  // namespace ph
