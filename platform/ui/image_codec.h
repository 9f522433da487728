#pragma once
// PNG and JPEG files read with libpng and libjpeg-turbo: the header alone (format and
// size, for the content check), or the whole image as RGBA.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ph {

// Largest side a texture file may have: a bigger one is refused before it is decoded.
// 4096 × 4096 RGBA is 64 MiB.
inline constexpr int kMaxTextureSide = 4096;  // px

enum class ImageFormat : uint8_t { Png, Jpeg };

struct ImageHeader {
    ImageFormat format = ImageFormat::Png;
    int width = 0, height = 0;  // px, 1..kMaxTextureSide
    // Bytes once decoded: width × height × 4.
    size_t decodedBytes() const { return size_t(width) * size_t(height) * 4; }
};

// Reads the format and size from the first bytes. False with the reason for bytes that
// are not a PNG or JPEG header, or sides outside 1..kMaxTextureSide.
bool readImageHeader(std::string_view bytes, ImageHeader& out, std::string& error);

// Decodes the whole image to RGBA, rows from the top (`rgba` is resized to
// width × height × 4). False with the reason for anything readImageHeader refuses and
// for damaged or cut image data; `rgba` is then empty.
bool decodeImageRgba(std::string_view bytes, ImageHeader& header, std::vector<uint8_t>& rgba, std::string& error);

}  // namespace ph
