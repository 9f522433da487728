// A PNG or JPEG texture file: its header, then the whole image, with libpng and
// libjpeg-turbo.
#include <cstdlib>

#include "fuzz/fuzz_target.h"
#include "platform/ui/image_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = ph::fuzz::text(data, size);
    ph::ImageHeader header, decoded;
    std::string error;
    const bool headerOk = ph::readImageHeader(bytes, header, error);
    std::vector<uint8_t> rgba;
    if (ph::decodeImageRgba(bytes, decoded, rgba, error)) {
        // What decodes had a header that read, of the same size.
        if (!headerOk || decoded.width != header.width || decoded.height != header.height ||
            rgba.size() != decoded.decodedBytes())
            std::abort();
    }
    return 0;
}
