// WAV decoding: the encodings the game plays, and files it refuses with a reason.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/audio/wav.h"

namespace {

// Builds WAV files byte by byte to see what decodeWav makes of them, and sends encodeWav16's
// output back through it. Integers go in lowest byte first, so 0x4000 in two bytes becomes 00 40.
// Sample values are strung together the same way and wrapped in a header made from Fmt, whose
// fields may contradict each other so that a case can break just one. Accepted files are compared
// by exact floats; refused ones by a phrase in the error, with the clip left empty.
void put(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xff);
}

struct Fmt {
    // The defaults describe a valid 16-bit mono file, so a case names just what it changes.
    // Designated initializers must follow the order of these members.
    int format = 1, channels = 1;
    uint32_t rate = 22050;
    int bits = 16;
    int blockAlign = -1;  // -1: channels × bits / 8
};

// A RIFF file: a chunk before "fmt " (of odd length, padded), "fmt ", then "data".
std::string wavFile(const Fmt& f, const std::string& data, bool extensible = false) {
    std::string fmt;
    put(fmt, uint32_t(extensible ? 0xfffe : f.format), 2);
    put(fmt, uint32_t(f.channels), 2);
    put(fmt, f.rate, 4);
    put(fmt, f.rate * uint32_t(f.channels * f.bits / 8), 4);
    // The division rounds down: 12 bits would give 1 byte and 4 bits 0, so those cases set
    // blockAlign themselves.
    put(fmt, uint32_t(f.blockAlign >= 0 ? f.blockAlign : f.channels * f.bits / 8), 2);
    put(fmt, uint32_t(f.bits), 2);
    if (extensible) {
        // The 22 bytes that follow are 2 of valid bits, 4 of channel mask and 16 of GUID. The real
        // format number sits in the first two bytes of the GUID.
        put(fmt, 22, 2);
        put(fmt, uint32_t(f.bits), 2);
        put(fmt, 3, 4);
        put(fmt, uint32_t(f.format), 2);
        fmt += std::string(14, '\x01');  // rest of the GUID
    }
    std::string body = "WAVE";
    body += "LIST";
    // The length leaves out the padding byte. A reader that does not round 3 up to 4 would look
    // for the next chunk one byte early.
    put(body, 3, 4);
    body += "abc";
    body += '\0';
    body += "fmt ";
    put(body, uint32_t(fmt.size()), 4);
    body += fmt;
    body += "data";
    put(body, uint32_t(data.size()), 4);
    body += data;
    std::string s = "RIFF";
    // The RIFF size counts "WAVE" and all that follows it, but not the 8 bytes in front.
    put(s, uint32_t(body.size()), 4);
    return s + body;
}

std::string samples(std::initializer_list<uint32_t> values, int bytes) {
    std::string s;
    for (uint32_t v : values) put(s, v, bytes);
    return s;
}

TEST(Wav, DecodesPcmAndFloatInMonoAndStereo) {
    const uint32_t half = 0x3f000000;  // 0.5f
    // Half of full scale looks different in each encoding: 0x4000 / 32768 = 0.5 in 16 bits, while
    // 8-bit samples centre on 128, so (192 - 128) / 128 = 0.5. In 24 bits, 0xc00000 has its sign
    // bit set and must come out as -0.5.
    struct Case {
        const char* what;
        std::string bytes;
        int channels;
        std::vector<float> expect;
    } cases[] = {
        {"16-bit mono", wavFile({}, samples({0x4000, 0xc000, 0x7fff}, 2)), 1, {0.5f, -0.5f, 32767.0f / 32768}},
        {"8-bit unsigned", wavFile({.bits = 8}, samples({192, 64, 128}, 1)), 1, {0.5f, -0.5f, 0}},
        {"24-bit", wavFile({.bits = 24}, samples({0x400000, 0xc00000}, 3)), 1, {0.5f, -0.5f}},
        {"32-bit PCM", wavFile({.bits = 32}, samples({0x40000000, 0xc0000000}, 4)), 1, {0.5f, -0.5f}},
        {"32-bit float", wavFile({.format = 3, .bits = 32}, samples({half, 0xbf000000, 0x7fc00000}, 4)), 1,
         {0.5f, -0.5f, 0}},  // NaN reads as silence
        {"stereo", wavFile({.channels = 2}, samples({0x4000, 0xc000, 0, 0x4000}, 2)), 2, {0.5f, -0.5f, 0, 0.5f}},
        {"extensible", wavFile({.channels = 2}, samples({0x4000, 0xc000}, 2), true), 2, {0.5f, -0.5f}},
        {"a partial last frame is left out", wavFile({.channels = 2}, samples({0x4000, 0xc000, 0x1000}, 2)), 2,
         {0.5f, -0.5f}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        ph::PcmClip clip;
        std::string error;
        ASSERT_TRUE(ph::decodeWav(c.bytes, clip, error)) << error;
        EXPECT_EQ(clip.channels, c.channels);
        EXPECT_EQ(clip.rate, 22050);
        EXPECT_EQ(clip.samples, c.expect);
    }
}

TEST(Wav, RefusesWhatItCannotPlayAndSaysWhy) {
    // This is 60 bytes: 12 up to "WAVE", 12 of LIST, 24 of format and 12 of data. Cutting 12
    // removes the whole data chunk, cutting 1 leaves 3 of 4 sample bytes, and keeping 40 leaves 8
    // of the 16 format bytes.
    std::string ok = wavFile({}, samples({1, 2}, 2));
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"empty", "", "not a WAV file"},
        {"another RIFF file", std::string("RIFF\x04\0\0\0AVI ", 12), "not a WAV file"},
        {"a text file", "hello, this is not a sound at all", "not a WAV file"},
        {"no format chunk", std::string("RIFF\x0c\0\0\0WAVEdata\0\0\0\0", 20), "no format chunk"},
        {"no data chunk", ok.substr(0, ok.size() - 12), "no data chunk"},
        {"data cut short", ok.substr(0, ok.size() - 1), "data chunk is cut short (3 of 4 bytes)"},
        {"format cut short", ok.substr(0, 40), "format chunk is cut short"},
        {"ADPCM", wavFile({.format = 2, .bits = 4, .blockAlign = 1}, "xx"), "format 2, 4 bits"},
        {"12-bit PCM", wavFile({.bits = 12, .blockAlign = 2}, "xx"), "format 1, 12 bits"},
        {"64-bit float", wavFile({.format = 3, .bits = 64}, std::string(8, '\0')), "format 3, 64 bits"},
        {"three channels", wavFile({.channels = 3}, std::string(6, '\0')), "3 channels"},
        {"no channels", wavFile({.channels = 0}, ""), "0 channels"},
        {"rate 0", wavFile({.rate = 0}, "xx"), "a rate of 0 Hz"},
        {"rate too high", wavFile({.rate = 400000}, "xx"), "a rate of 400000 Hz"},
        {"block size", wavFile({.blockAlign = 3}, "xxx"), "block size 3 does not match 1 channel(s) of 16 bits"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        ph::PcmClip clip;
        std::string error;
        EXPECT_FALSE(ph::decodeWav(c.bytes, clip, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(clip.samples.empty());
    }
}

TEST(Wav, EncodesSixteenBitsThatDecodeBack) {
    ph::PcmClip clip;
    clip.rate = 44100;
    clip.channels = 2;
    clip.samples = {0, 0.5f, -0.5f, 1, -1, 2, -2, 1e-6f};
    std::string bytes = ph::encodeWav16(clip);
    EXPECT_EQ(bytes.size(), 44u + 16);
    ph::PcmClip back;
    std::string error;
    ASSERT_TRUE(ph::decodeWav(bytes, back, error)) << error;
    EXPECT_EQ(back.rate, 44100);
    EXPECT_EQ(back.channels, 2);
    const float q = 1.0f / 32768;
    // Full scale is 32767 on both sides, so -1 does not become -32768, and 2 is clamped to the
    // same value as 1. 1e-6 is less than half a step and becomes 0.
    EXPECT_EQ(back.samples, (std::vector<float>{0, 16384 * q, -16384 * q, 32767 * q, -32767 * q, 32767 * q, -32767 * q, 0}));
    EXPECT_EQ(ph::encodeWav16(clip), bytes);
}

}  // namespace
