#include "platform/window/texture_cache.h"

#include "platform/ui/texture.h"
#include "platform/window/gl_program.h"

namespace ph {

TextureCache::~TextureCache() {
    for (auto& [asset, id] : byAsset_)
        if (id != white_) release(id);
    release(white_);
}

void TextureCache::init() {
    TextureData w;
    w.width = w.height = 1;
    w.rgba = {255, 255, 255, 255};
    white_ = upload(w, false);
}

uint32_t TextureCache::upload(const TextureData& pixels, bool mipmaps) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows go in as the file has them, top first: t = 0 is the image's top. The UI's
    // coordinates run that way; the mesh shader turns its v round.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.width, pixels.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Bilinear within the nearest mip level: trilinear costs the software rasteriser
    // more per textured pixel for a difference hard to see at these sizes.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return id;
}

void TextureCache::release(uint32_t id) {
    if (!id) return;
    GLuint t = id;
    glDeleteTextures(1, &t);
}

uint32_t TextureCache::get(const Asset* texture) {
    if (!texture) return white_;
    auto it = byAsset_.find(texture);
    if (it != byAsset_.end()) return it->second;
    const TextureData* pixels = texturePixels(texture);
    const uint32_t id = pixels && pixels->width > 0 ? upload(*pixels, true) : white_;
    byAsset_.emplace(texture, id);
    return id;
}

}  // namespace ph
