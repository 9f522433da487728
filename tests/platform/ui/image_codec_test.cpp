// Texture files read with libpng and libjpeg-turbo: hostile and damaged files are refused
// with a reason, never read out of bounds; the content reads headers only and keeps the
// textures within their budget.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/content/content.h"
#include "platform/ui/image_codec.h"
#include "platform/ui/texture.h"
#include "tests/support/temp_dir.h"

using namespace ph;

namespace {

const std::string kImages = std::string(PH_TEST_DIR) + "/platform/ui/fixtures/images/";

std::string bytesOf(const std::string& file) {
    std::ifstream in(kImages + file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ImageCodec, HeadersAndPixelsOfGoodAndHostileFiles) {
    struct Case {
        const char* file;
        const char* header;  // a part of the header's error; "" when it reads
        const char* decode;  // a part of the decode's error; "" when it decodes
        int width, height;   // px, of a header that reads
    } cases[] = {
        {"Good.png", "", "", 2, 2},
        {"RedBlue.jpg", "", "", 16, 8},
        // a 9-byte JPEG: the old decoder wrote past its Huffman table
        {"Nine.jpg", "not a readable JPEG", "not a readable JPEG", 0, 0},
        // an empty IDAT: the old decoder passed a null pointer to memcpy
        {"EmptyIdat.png", "", "the image data is damaged", 2, 2},
        {"Cut.jpg", "", "the image data is damaged (Premature end of JPEG file)", 16, 8},
        // sides past 4096 px are refused from the header, before anything is decoded
        {"Huge.png", "8192 × 8192 px; a texture's sides are 1 to 4096 px", "8192 × 8192 px", 0, 0},
        {"Wide.png", "4097 × 1 px; a texture's sides are 1 to 4096 px", "4097 × 1 px", 0, 0},
        {"Largest.png", "", "the image data is damaged", 4096, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = bytesOf(c.file);
        ASSERT_FALSE(bytes.empty());
        ImageHeader h;
        std::string error;
        EXPECT_EQ(readImageHeader(bytes, h, error), !*c.header) << error;
        if (*c.header) EXPECT_NE(error.find(c.header), std::string::npos) << error;
        else EXPECT_EQ(std::make_pair(h.width, h.height), std::make_pair(c.width, c.height));
        std::vector<uint8_t> rgba;
        error.clear();
        EXPECT_EQ(decodeImageRgba(bytes, h, rgba, error), !*c.decode) << error;
        if (*c.decode) {
            EXPECT_NE(error.find(c.decode), std::string::npos) << error;
            EXPECT_TRUE(rgba.empty());
        } else {
            EXPECT_EQ(rgba.size(), size_t(c.width) * size_t(c.height) * 4);
        }
    }
    for (const char* bytes : {"", "GIF89a", "\x89PNG\r\n\x1a\n", "\xff\xd8\xff"}) {
        ImageHeader h;
        std::string error;
        EXPECT_FALSE(readImageHeader(bytes, h, error)) << bytes;
    }
}

TEST(ImageCodec, PixelsComeOutRgbaFromTheTopLeft) {
    TextureData png, jpeg;
    std::string error;
    ASSERT_TRUE(decodeImage(bytesOf("Good.png"), png, error)) << error;
    EXPECT_EQ(std::vector<uint8_t>(png.rgba.begin(), png.rgba.begin() + 8), (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255}));
    ASSERT_TRUE(decodeImage(bytesOf("RedBlue.jpg"), jpeg, error)) << error;
    // The left half red, the right half blue (JPEG is lossy: near enough).
    const uint8_t* left = &jpeg.rgba[(4 * 16 + 2) * 4];
    const uint8_t* right = &jpeg.rgba[(4 * 16 + 13) * 4];
    EXPECT_GT(left[0], 200);
    EXPECT_LT(left[2], 60);
    EXPECT_GT(right[2], 200);
    EXPECT_LT(right[0], 60);
    EXPECT_EQ(left[3], 255);
}

// Headers only at open: a file whose pixels are damaged opens, and fails when first
// needed; textures past their budget together are refused at open.
TEST(ImageCodec, TheContentReadsHeadersAndKeepsTexturesWithinTheirBudget) {
    namespace fs = std::filesystem;
    for (int count : {8, 9}) {
        SCOPED_TRACE(count);
        test::TempDir dir;
        fs::create_directories(dir.path() / "scenes");
        fs::create_directories(dir.path() / "assets" / "textures");
        std::ofstream(dir.path() / "build.json") << R"({ "scenes": ["A"] })";
        std::ofstream(dir.path() / "scenes" / "A.json") << R"({ "objects": [] })";
        for (int i = 0; i < count; ++i)
            fs::copy_file(kImages + "Largest.png", dir.path() / "assets" / "textures" / ("T" + std::to_string(i) + ".png"));
        std::vector<std::string> errors;
        auto content = Content::open(dir.path(), errors);
        const std::string root = dir.path().filename().string();
        if (count == 8) {
            EXPECT_EQ(errors, std::vector<std::string>{});
            std::string error;
            EXPECT_EQ(texturePixels(content->findAsset("textures/T3"), &error), nullptr);
            EXPECT_NE(error.find("the image data is damaged"), std::string::npos) << error;
        } else {
            EXPECT_EQ(errors, std::vector<std::string>{root + "/assets/textures/T0.png: the 9 texture files take 576 MiB "
                                                              "decoded, more than the 512 MiB they may; this one, the "
                                                              "largest, takes 64 MiB"});
        }
    }
}

}  // namespace
