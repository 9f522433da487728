#include "platform/window/texture_cache.h"

#include <algorithm>
#include <vector>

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

namespace {

// The next smaller mip level of `src`: each side halved (at least 1), each texel the
// mean of the up to four it covers. Made here rather than by glGenerateMipmap, whose
// first call costs the software rasteriser about 50 ms of setting up, on the first frame.
void halve(const std::vector<uint8_t>& src, int w, int h, std::vector<uint8_t>& dst, int& dw, int& dh) {
    dw = w > 1 ? w / 2 : 1;
    dh = h > 1 ? h / 2 : 1;
    dst.resize(size_t(dw) * size_t(dh) * 4);
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
            const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (int c = 0; c < 4; ++c) {
                const unsigned sum = src[(size_t(y0) * w + x0) * 4 + c] + src[(size_t(y0) * w + x1) * 4 + c] +
                                     src[(size_t(y1) * w + x0) * 4 + c] + src[(size_t(y1) * w + x1) * 4 + c];
                dst[(size_t(y) * dw + x) * 4 + c] = uint8_t((sum + 2) / 4);
            }
        }
}

}  // namespace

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
    if (mipmaps) {
        std::vector<uint8_t> level = pixels.rgba, next;
        int w = pixels.width, h = pixels.height, levelIndex = 0;
        while (w > 1 || h > 1) {
            int nw = 0, nh = 0;
            halve(level, w, h, next, nw, nh);
            glTexImage2D(GL_TEXTURE_2D, ++levelIndex, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
            level.swap(next);
            w = nw;
            h = nh;
        }
    }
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
