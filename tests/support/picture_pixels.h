#pragma once
// A decoded picture's colour at a pixel (rows from the top, as a PNG has them).
#include <cstddef>

#include "platform/ui/texture.h"

namespace ph::test {

struct PictureRgb {
    int r, g, b;
};

inline PictureRgb pixelAt(const TextureData& t, int x, int y) {
    const size_t i = (size_t(y) * size_t(t.width) + size_t(x)) * 4;
    return {t.rgba[i], t.rgba[i + 1], t.rgba[i + 2]};
}

}  // namespace ph::test
