#pragma once
// Screenshots: the drawable's pixels as a PNG (stb_image_write), for --screenshot and F12.
#include <filesystem>
#include <string>

#include "platform/core/screen.h"
#include "platform/ui/texture.h"

namespace ph {

// Whether a PNG can be written at `file`: its folder exists and may be written, and it
// is no folder itself. Checked before the window opens; `error` names the path.
bool screenshotPathOk(const std::filesystem::path& file, std::string& error);

// The drawable's pixels now (after the frame is drawn, before the swap), rows from the top.
TextureData readDrawable(Screen size);

// Writes `pixels` as a PNG; false with `error` naming the file.
bool writePng(const TextureData& pixels, const std::filesystem::path& file, std::string& error);

// A new file name in `folder` for F12: "screenshot-YYYYMMDD-HHMMSS.png", "-2" and on when
// taken. The folder is made when missing.
std::filesystem::path nextScreenshotFile(const std::filesystem::path& folder);

}  // namespace ph
