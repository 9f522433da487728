/*
 * Turns PNG or JPEG bytes into a checked size or into RGBA pixels, telling the format by the
 * leading bytes. Decoding reads the header first, so the side limit holds before the pixel buffer
 * is allocated, then opens the same bytes again for the pixels. Failures in either library come
 * back as false with a reason in `error`, and no state is kept between calls.
 */
#include "platform/ui/image_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

// clang-format off
#include <jpeglib.h>  // after <cstdio>: it needs FILE
#include <png.h>
// clang-format on

namespace ph {

namespace {

// The signature is 8 bytes; the size test comes first so that shorter input is not read past its
// end.
bool isPng(std::string_view b) { return b.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(b.data()), 0, 8) == 0; }
bool isJpeg(std::string_view b) {
    return b.size() >= 3 && (unsigned char)b[0] == 0xff && (unsigned char)b[1] == 0xd8 && (unsigned char)b[2] == 0xff;
}

bool sidesFit(int w, int h, std::string& error) {
    // Both limits are inclusive: 4096 × 1 passes, 4097 × 1 and 0 × 10 are refused.
    if (w >= 1 && h >= 1 && w <= kMaxTextureSide && h <= kMaxTextureSide) return true;
    error = std::to_string(w) + " × " + std::to_string(h) + " px; a texture's sides are 1 to " +
            std::to_string(kMaxTextureSide) + " px";
    return false;
}

// --- PNG: libpng's simplified API, which keeps its own error jumps inside ----------

bool pngBegin(std::string_view bytes, png_image& img, std::string& error) {
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    // On success the caller must release `img` with png_image_free; on failure it is released
    // here, once the message has been copied.
    if (png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return true;
    error = std::string("not a readable PNG (") + img.message + ")";
    png_image_free(&img);
    return false;
}

// --- JPEG: libjpeg's errors jump back here; these functions hold nothing with a
// destructor, so the jump skips no C++ clean-up. Warnings (a cut file, a bad Huffman
// code) count as errors: libjpeg would fill the rest with grey and carry on.

struct JpegErrors {
    // Must stay the first member: jpegFail gets a pointer to it and casts that back to the whole
    // struct.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg needs its error_exit never to return. The text is stored before the jump, in the
// caller's struct, so it outlives jpegRead.
[[noreturn]] void jpegFail(j_common_ptr c) {
    auto* e = reinterpret_cast<JpegErrors*>(c->err);
    (*c->err->format_message)(c, e->message);
    std::longjmp(e->jump, 1);
}

void jpegMessage(j_common_ptr c, int level) {
    if (level < 0) jpegFail(c);  // a warning: the data is damaged
}

// 0 when read; else the message is in `errors.message`.
int jpegRead(const unsigned char* data, size_t size, int* w, int* h, unsigned char* out, JpegErrors& errors) {
    jpeg_decompress_struct cinfo;
    cinfo.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = jpegFail;
    errors.mgr.emit_message = jpegMessage;
    errors.message[0] = '\0';
    // Set before jpeg_create_decompress, since that call can fail too. An error in any libjpeg
    // call below resumes here with 1, and the decoder's memory is freed on this one path.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return 1;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = 128L << 20;  // bytes: past it a hostile file fails, not the machine
    jpeg_mem_src(&cinfo, data, (unsigned long)size);
    jpeg_read_header(&cinfo, TRUE);
    // Without `out`, `w` and `h` are results; with it they are inputs, the size the buffer was
    // made for.
    if (!out) {
        *w = int(cinfo.image_width);
        *h = int(cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return 0;
    }
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    // Rows are placed by the caller's width and counted by the decoder's height, so any mismatch
    // must stop here or the writes could leave the buffer.
    if (int(cinfo.output_width) != *w || int(cinfo.output_height) != *h || cinfo.output_components != 4) {
        std::snprintf(errors.message, sizeof errors.message, "the decoder's size differs from the header's");
        jpeg_destroy_decompress(&cinfo);
        return 1;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        // Rows are packed from the top: at 100 px wide, row 2 starts at byte 2 × 100 × 4 = 800.
        JSAMPROW row = out + size_t(cinfo.output_scanline) * size_t(*w) * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return 0;
}

const unsigned char* bytesOf(std::string_view b) { return reinterpret_cast<const unsigned char*>(b.data()); }

}  // namespace

bool readImageHeader(std::string_view bytes, ImageHeader& out, std::string& error) {
    if (bytes.empty()) {
        error = "the file is empty";
        return false;
    }
    if (isPng(bytes)) {
        png_image img;
        if (!pngBegin(bytes, img, error)) return false;
        out.format = ImageFormat::Png;
        out.width = int(img.width);
        out.height = int(img.height);
        png_image_free(&img);
        // `out` is already filled when the sides are refused, so callers must go by the result.
        return sidesFit(out.width, out.height, error);
    }
    if (isJpeg(bytes)) {
        JpegErrors errors;
        int w = 0, h = 0;
        if (jpegRead(bytesOf(bytes), bytes.size(), &w, &h, nullptr, errors) != 0) {
            error = std::string("not a readable JPEG (") + errors.message + ")";
            return false;
        }
        out.format = ImageFormat::Jpeg;
        out.width = w;
        out.height = h;
        return sidesFit(w, h, error);
    }
    error = "not a PNG or JPEG image";
    return false;
}

bool decodeImageRgba(std::string_view bytes, ImageHeader& header, std::vector<uint8_t>& rgba, std::string& error) {
    rgba.clear();
    if (!readImageHeader(bytes, header, error)) return false;
    rgba.resize(header.decodedBytes());
    if (header.format == ImageFormat::Png) {
        png_image img;
        if (!pngBegin(bytes, img, error)) return rgba.clear(), false;
        img.format = PNG_FORMAT_RGBA;
        // The row stride of 0 asks for tightly packed rows, matching the width × height × 4 bytes
        // allocated above.
        if (!png_image_finish_read(&img, nullptr, rgba.data(), 0, nullptr)) {
            error = std::string("the image data is damaged (") + img.message + ")";
            png_image_free(&img);
            rgba.clear();
            return false;
        }
        png_image_free(&img);
        return true;
    }
    JpegErrors errors;
    int w = header.width, h = header.height;
    if (jpegRead(bytesOf(bytes), bytes.size(), &w, &h, rgba.data(), errors) != 0) {
        error = std::string("the image data is damaged (") + errors.message + ")";
        rgba.clear();
        return false;
    }
    return true;
}

}  // namespace ph
