/*
 * Converts between WAV bytes and float clips. The decoder first walks the chunks, only noting the
 * format fields and where the data lies, then checks what it noted, and sizes and fills the clip
 * last. Numbers are read and written byte by byte, low byte first, so neither the machine's byte
 * order nor the alignment of the input matters.
 */
#include "platform/audio/wav.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace ph {

namespace {

uint32_t le32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// Lowest byte first: 0x01020304 is appended as 04 03 02 01.
void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xff);
}
void put16(std::string& s, uint16_t v) {
    s += char(v & 0xff);
    s += char(v >> 8);
}

constexpr int kFormatPcm = 1, kFormatFloat = 3, kFormatExtensible = 0xfffe;
constexpr int kMaxRate = 192000;  // frames per s

}  // namespace

bool decodeWav(std::string_view bytes, PcmClip& out, std::string& error) {
    // Cleared before the first check, and written again only after the last one, so every failing
    // return leaves it empty.
    out = PcmClip{};
    auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        error = "not a WAV file (no RIFF WAVE header)";
        return false;
    }
    int format = -1, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    for (size_t at = 12; at + 8 <= n;) {
        uint32_t size = le32(b + at + 4);
        const unsigned char* body = b + at + 8;
        size_t room = n - at - 8;
        if (std::memcmp(b + at, "fmt ", 4) == 0) {
            if (size < 16 || size > room) {
                error = "its format chunk is cut short";
                return false;
            }
            format = le16(body);
            channels = le16(body + 2);
            rate = le32(body + 4);
            blockAlign = le16(body + 12);
            bits = le16(body + 14);
            // The sub-format sits at offset 24, so the chunk needs 24 + 2 = 26 bytes. A shorter
            // one keeps 0xfffe and is refused below as an unknown encoding.
            if (format == kFormatExtensible && size >= 26) format = le16(body + 24);  // the sub-format GUID's first two bytes
        } else if (std::memcmp(b + at, "data", 4) == 0) {
            if (size > room) {
                error = "its data chunk is cut short (" + std::to_string(room) + " of " + std::to_string(size) + " bytes)";
                return false;
            }
            data = body;
            dataSize = size;
            // The walk ends at the samples, so a format chunk has to come before them to be seen.
            break;
        }
        // Must come before the step below, whose 8 + size is 32-bit arithmetic: a size of
        // 0xfffffff8 would wrap to a step of 0 and loop for ever.
        if (size > room) break;
        at += 8 + size + (size & 1);  // chunks are padded to an even length
    }
    if (format < 0) {
        error = "it has no format chunk";
        return false;
    }
    if (!data) {
        error = "it has no data chunk";
        return false;
    }
    bool pcm = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool flt = format == kFormatFloat && bits == 32;
    if (!pcm && !flt) {
        error = "its encoding (format " + std::to_string(format) + ", " + std::to_string(bits) +
                " bits) is not one this game plays: 8/16/24/32-bit PCM or 32-bit float";
        return false;
    }
    if (channels != 1 && channels != 2) {
        error = std::to_string(channels) + " channels: the game plays mono and stereo sounds";
        return false;
    }
    if (rate == 0 || rate > kMaxRate) {
        error = "a rate of " + std::to_string(rate) + " Hz (1 to 192000 Hz)";
        return false;
    }
    const int bytesPerSample = bits / 8;
    // Channels and bits are already known to be good, so a match puts blockAlign between 1 and 8
    // and the division below is never by zero.
    if (blockAlign != channels * bytesPerSample) {
        error = "its block size " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
                " channel(s) of " + std::to_string(bits) + " bits";
        return false;
    }
    // Rounds down, so a partial last frame is dropped: 10 bytes of 16-bit stereo give 2 frames and
    // leave 2 bytes unread.
    const size_t frames = dataSize / size_t(blockAlign);
    out.rate = int(rate);
    out.channels = channels;
    out.samples.resize(frames * size_t(channels));
    // One loop per encoding, the encoding tested once rather than for every sample: a
    // scene's sounds decode as it loads.
    const unsigned char* p = data;
    float* s = out.samples.data();
    const size_t count = out.samples.size();
    if (flt) {
        for (size_t i = 0; i < count; ++i, p += 4) {
            uint32_t u = le32(p);
            float f;
            std::memcpy(&f, &u, 4);
            // A NaN or infinity becomes silence, as it would otherwise spread through every sum it
            // enters.
            s[i] = std::isfinite(f) ? f : 0.0f;
        }
    } else if (bits == 8) {
        // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives
        // about 0.992.
        for (size_t i = 0; i < count; ++i) s[i] = float(int(p[i]) - 128) / 128.0f;
    } else if (bits == 16) {
        for (size_t i = 0; i < count; ++i, p += 2) s[i] = float(int16_t(le16(p))) / 32768.0f;
    } else if (bits == 24) {
        // The three bytes fill the top of a 32-bit word, so shifting back down by 8 carries the
        // sign along: ff ff ff becomes 0xffffff00, then -1.
        for (size_t i = 0; i < count; ++i, p += 3)
            s[i] = float(int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8) / 8388608.0f;
    } else {
        for (size_t i = 0; i < count; ++i, p += 4) s[i] = float(double(int32_t(le32(p))) / 2147483648.0);
    }
    return true;
}

std::string encodeWav16(const PcmClip& clip) {
    const uint32_t dataBytes = uint32_t(clip.samples.size() * 2);
    std::string s;
    s.reserve(44 + dataBytes);
    s += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 44 bytes of headers less 8 is 36.
    put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, kFormatPcm);
    put16(s, uint16_t(clip.channels));
    put32(s, uint32_t(clip.rate));
    put32(s, uint32_t(clip.rate * clip.channels * 2));
    put16(s, uint16_t(clip.channels * 2));
    put16(s, 16);
    s += "data";
    put32(s, dataBytes);
    for (float f : clip.samples) {
        // Clamped before scaling so the result fits 16 bits: 1 gives 32767 and -1 gives -32767.
        double v = f > 1 ? 1 : f < -1 ? -1 : double(f);
        long q = std::lround(v * 32767.0);
        put16(s, uint16_t(int16_t(q)));
    }
    return s;
}

}  // namespace ph
