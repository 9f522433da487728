/*
 * Checks a target path, copies the back buffer into memory and encodes it as a PNG. Pixels travel
 * as a TextureData of 4-byte RGBA, top row first: readDrawable fills it and writePng encodes it as
 * it stands. Reading needs a current OpenGL context, while the path check, the naming and the
 * writing touch only the file system. The path check and the writer report failure as false, with
 * a message in `error`.
 */
#include "platform/window/screenshot.h"

#include <stb_image_write.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>

#include "platform/window/gl_program.h"

namespace ph {

namespace fs = std::filesystem;

bool screenshotPathOk(const fs::path& file, std::string& error) {
    std::error_code ec;
    if (file.empty() || file.filename().empty()) {
        error = "--screenshot needs a file name, as shot.png";
        return false;
    }
    if (fs::is_directory(file, ec)) {
        error = "--screenshot " + file.string() + " is a folder; give a file name in it, as " +
                (file / "shot.png").string();
        return false;
    }
    // A bare name such as shot.png has an empty parent path, so the current folder stands in for
    // it.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) {
        error = "--screenshot " + file.string() + ": the folder " + folder.string() + " does not exist";
        return false;
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        error = "--screenshot " + file.string() + ": the folder " + folder.string() + " cannot be written (" +
                std::strerror(errno) + ")";
        return false;
    }
    // Opening for writing truncates a file already there, so that file must be writable too, not
    // just its folder.
    if (fs::exists(file, ec) && ::access(file.c_str(), W_OK) != 0) {
        error = "--screenshot " + file.string() + " cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

TextureData readDrawable(Screen size) {
    TextureData t;
    t.width = size.width;
    t.height = size.height;
    t.rgba.resize(size_t(size.width) * size_t(size.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
    // OpenGL gives the bottom row first; a PNG starts at the top.
    const size_t row = size_t(size.width) * 4;
    std::vector<uint8_t> swap(row);
    // Swaps rows from both ends towards the middle: with 5 rows, 0 trades with 4, 1 with 3, and
    // row 2 stays.
    for (int y = 0; y < size.height / 2; ++y) {
        uint8_t* a = t.rgba.data() + size_t(y) * row;
        uint8_t* b = t.rgba.data() + size_t(size.height - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    for (size_t i = 3; i < t.rgba.size(); i += 4) t.rgba[i] = 255;  // the window is opaque
    return t;
}

bool writePng(const TextureData& pixels, const fs::path& file, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write the screenshot " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    // The callback cannot return a failure to stb; a failed write stays in the stream's state, and
    // testing the flush below brings it out.
    auto sink = [](void* context, void* data, int size) {
        static_cast<std::ofstream*>(context)->write(static_cast<const char*>(data), size);
    };
    if (!stbi_write_png_to_func(sink, &out, pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4) ||
        !out.flush()) {
        error = "cannot write the screenshot " + file.string() + ": the PNG did not write whole";
        return false;
    }
    return true;
}

fs::path nextScreenshotFile(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path file = folder / ("screenshot-" + std::string(stamp) + ".png");
    // A second shot within the same second gets "-2". A lookup that fails counts as absent, which
    // ends the loop.
    for (int n = 2; fs::exists(file, ec); ++n) file = folder / ("screenshot-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
    return file;
}

}  // namespace ph
