// Screenshots as files: the PNG holds the pixels as given, and F12's names never
// overwrite an earlier shot.
#include "platform/window/screenshot.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

using namespace ph;

namespace {

TEST(Screenshot, APngHoldsThePixelsRowsFromTheTop) {
    test::TempDir dir{"ph_shot"};
    TextureData t;
    t.width = 3;
    t.height = 2;
    t.rgba = {255, 0, 0, 255,  0, 255, 0, 255,  0, 0, 255, 255,     // the top row
              10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255};   // the bottom row
    std::string error;
    const auto file = dir.path() / "shot.png";
    ASSERT_TRUE(writePng(t, file, error)) << error;
    TextureData back;
    ASSERT_TRUE(decodeImage(test::readBytes(file), back, error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, t.rgba);
    // A folder that is not there: false, naming the file.
    EXPECT_FALSE(writePng(t, dir.path() / "gone" / "shot.png", error));
    EXPECT_NE(error.find("gone/shot.png"), std::string::npos) << error;
}

TEST(Screenshot, F12NamesNeverOverwriteAndMakeTheFolder) {
    test::TempDir dir{"ph_shot"};
    const auto folder = dir.path() / "data";
    const auto first = nextScreenshotFile(folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(first.parent_path(), folder);
    EXPECT_TRUE(first.filename().string().starts_with("screenshot-")) << first;
    EXPECT_EQ(first.extension(), ".png");
    std::ofstream(first) << "taken";
    const auto second = nextScreenshotFile(folder);
    EXPECT_NE(second, first);
    EXPECT_FALSE(std::filesystem::exists(second));
}

}  // namespace
