/*
 * Supplies texture pixels from two sources, image files and pictures drawn in code, and registers
 * the content checks for the files. texturePixels is the common way in: it picks the source by the
 * asset's file name and returns a pointer into one of two caches that live for the whole run. File
 * headers and pixels are loaded separately, so the checks can judge size and format without
 * decoding. The drawn pictures come from small functions that layer distance shapes on a Painter,
 * with later shapes covering earlier ones.
 */
#include "platform/ui/texture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "platform/content/asset_check.h"
#include "platform/content/asset_hooks.h"
#include "platform/content/files.h"
#include "platform/core/world.h"

namespace ph {

// The size is set only on success, so on failure out must not be used: the decoder writes straight
// into its rgba.
bool decodeImage(std::string_view bytes, TextureData& out, std::string& error) {
    ImageHeader header;
    if (!decodeImageRgba(bytes, header, out.rgba, error)) return false;
    out.width = header.width;
    out.height = header.height;
    return true;
}

// --- files -------------------------------------------------------------------------

namespace {

// A texture file as far as it has been read: its header at open, its pixels at first use.
struct TextureFile {
    // The first flag of each pair says the work was tried, the second that it succeeded. A failure
    // is therefore remembered along with its error.
    bool headerRead = false, headerOk = false;
    ImageHeader header;
    bool decoded = false, pixelsOk = false;
    TextureData data;
    std::string error;
};

// By path, for the whole run (textures are immutable content).
std::map<std::string, std::unique_ptr<TextureFile>>& fileCache() {
    static auto* cache = new std::map<std::string, std::unique_ptr<TextureFile>>();  // never destroyed: assets outlive worlds
    return *cache;
}

TextureFile& fileAt(const std::filesystem::path& disk) {
    // Normalising the path lets "a/../b.png" and "b.png" share one entry. This works on the text
    // alone and does not follow symbolic links. Entries are never removed, so the reference
    // returned stays valid.
    auto& slot = fileCache()[disk.lexically_normal().string()];
    if (!slot) slot = std::make_unique<TextureFile>();
    return *slot;
}

bool readBytes(const std::filesystem::path& disk, std::string& bytes, std::string& error) {
    std::string why;
    if (readFileWithin(disk, kMaxTextureFileBytes, "a texture file", bytes, why)) return true;
    // The reason is worded to follow "the file", so that callers can put the asset's name in
    // front.
    error = "the file " + why;
    return false;
}

}  // namespace

const ImageHeader* textureFileHeader(const std::filesystem::path& disk, std::string* error) {
    TextureFile& f = fileAt(disk);
    if (!f.headerRead) {
        // Set before the read, so a file that fails is not read again on the next call; later
        // callers get the stored error.
        f.headerRead = true;
        std::string bytes;
        f.headerOk = readBytes(disk, bytes, f.error) && readImageHeader(bytes, f.header, f.error);
    }
    if (!f.headerOk) {
        if (error) *error = f.error;
        return nullptr;
    }
    return &f.header;
}

const TextureData* textureFile(const std::filesystem::path& disk, std::string* error) {
    TextureFile& f = fileAt(disk);
    if (!f.decoded) {
        f.decoded = true;
        std::string bytes;
        f.pixelsOk = readBytes(disk, bytes, f.error) && decodeImage(bytes, f.data, f.error);
        // Pixels asked for first also settle the header, which saves a second read of the file. A
        // header read earlier is left as it is.
        if (!f.headerRead) {
            f.headerRead = true;
            f.headerOk = f.pixelsOk;
            f.header.width = f.data.width;
            f.header.height = f.data.height;
        }
    }
    if (!f.pixelsOk) {
        if (error) *error = f.error;
        return nullptr;
    }
    return &f.data;
}

// --- textures made in code ---------------------------------------------------------

namespace {

// A small RGBA canvas drawn with signed distances: coverage = 0.5 - distance (px),
// so edges come out anti-aliased.
struct Painter {
    TextureData t;
    Painter(int w, int h) {
        t.width = w;
        t.height = h;
        // Starts fully transparent, so whatever no shape covers stays see-through.
        t.rgba.assign(size_t(w) * size_t(h) * 4, 0);
    }
    // dist gives the distance from a point to the shape's edge in pixels, negative inside. Colours
    // are kept unmultiplied by alpha, so a half-covered edge pixel on an empty canvas is full
    // white at alpha 128, not grey.
    template <class Dist>
    void fill(Dist dist, uint8_t r, uint8_t g, uint8_t b) {
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x) {
                // Measured at the pixel's centre, hence the half.
                float d = dist(float(x) + 0.5f, float(y) + 0.5f);
                // A centre 0.5 px or more inside is fully covered, one on the edge is half
                // covered, and one 0.5 px outside is untouched.
                float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (cover <= 0) continue;
                uint8_t* p = &t.rgba[(size_t(y) * size_t(t.width) + size_t(x)) * 4];
                // "Over" onto what is there.
                float a = cover, under = p[3] / 255.0f;
                // White at cover 0.5 over opaque black gives alpha 0.5 + 1 × 0.5 = 1 and a colour
                // of 127.5, rounded to 128.
                float outA = a + under * (1 - a);
                auto mix = [&](uint8_t src, uint8_t dst) {
                    return uint8_t(std::lround((src * a + dst * under * (1 - a)) / std::max(outA, 1e-6f)));
                };
                p[0] = mix(r, p[0]);
                p[1] = mix(g, p[1]);
                p[2] = mix(b, p[2]);
                p[3] = uint8_t(std::lround(outA * 255));
            }
    }
};

float circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
// half is half the band's thickness: radius 24 with half 4 covers distances from 20 to 28 from the
// centre.
float ring(float x, float y, float cx, float cy, float r, float half) {
    return std::abs(std::hypot(x - cx, y - cy) - r) - half;
}
// The larger of the four side distances, negative only when the point is within all of them.
// Beyond a corner it is less than the true distance.
float box(float x, float y, float x0, float y0, float x1, float y1) {
    float dx = std::max(x0 - x, x - x1), dy = std::max(y0 - y, y - y1);
    return std::max(dx, dy);
}
float segment(float x, float y, float ax, float ay, float bx, float by, float half) {
    float px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
    // Finds the nearest point along the line, 0 at one end and 1 at the other; the clamp is what
    // rounds the ends. The two ends must differ, or this divides zero by zero.
    float t = std::clamp((px * vx + py * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return std::hypot(px - vx * t, py - vy * t) - half;
}

TextureData white() {
    Painter p(4, 4);
    // A constant distance of -1 covers every pixel in full.
    p.fill([](float, float) { return -1.0f; }, 255, 255, 255);
    return p.t;
}

// A white dot in a dark ring: readable on light and dark walls.
TextureData reticle() {
    Painter p(32, 32);
    // The dark disc goes first and is 2 px larger, so its rim still shows around the white one.
    p.fill([](float x, float y) { return circle(x, y, 16, 16, 6); }, 0, 0, 0);
    p.fill([](float x, float y) { return circle(x, y, 16, 16, 4); }, 255, 255, 255);
    return p.t;
}

// A wide ring with a centre dot: "this can be used".
TextureData useReticle() {
    Painter p(64, 64);
    p.fill([](float x, float y) { return ring(x, y, 32, 32, 24, 4); }, 0, 0, 0);
    // Spans 21.5 to 26.5 px from the centre within the dark 20 to 28, leaving 1.5 px of dark on
    // either side.
    p.fill([](float x, float y) { return ring(x, y, 32, 32, 24, 2.5f); }, 255, 255, 255);
    p.fill([](float x, float y) { return circle(x, y, 32, 32, 4); }, 255, 255, 255);
    return p.t;
}

TextureData disc() {
    Painter p(64, 64);
    p.fill([](float x, float y) { return circle(x, y, 32, 32, 30); }, 255, 255, 255);
    return p.t;
}

void speaker(Painter& p) {
    p.fill([](float x, float y) { return box(x, y, 10, 24, 22, 40); }, 255, 255, 255);
    p.fill([](float x, float y) {
        // The cone: a trapezoid widening to the right.
        float t = std::clamp((x - 20) / 14, 0.0f, 1.0f);
        // Half the cone's height: 8 at x = 20, matching the box behind it (y 24 to 40), and 20 at
        // x = 34 (y 12 to 52). Taking the larger of two distances, as below, keeps only where both
        // shapes overlap.
        float half = 8 + 12 * t;
        return std::max(box(x, y, 20, 12, 34, 52), std::abs(y - 32) - half);
    }, 255, 255, 255);
}

void cross(Painter& p) {
    // Starts at x = 40 to stay clear of the speaker's cone, which ends at 34.
    p.fill([](float x, float y) { return segment(x, y, 40, 20, 56, 44, 2.5f); }, 255, 255, 255);
    p.fill([](float x, float y) { return segment(x, y, 40, 44, 56, 20, 2.5f); }, 255, 255, 255);
}

void waves(Painter& p) {
    speaker(p);
    // The second distance is negative only right of x = 36, which cuts the ring down to an arc
    // beside the cone.
    p.fill([](float x, float y) { return std::max(ring(x, y, 30, 32, 12, 2), 36 - x); }, 255, 255, 255);
    p.fill([](float x, float y) { return std::max(ring(x, y, 30, 32, 20, 2), 40 - x); }, 255, 255, 255);
}

void note(Painter& p) {
    p.fill([](float x, float y) { return circle(x, y, 20, 46, 7); }, 255, 255, 255);
    p.fill([](float x, float y) { return box(x, y, 25, 12, 29, 46); }, 255, 255, 255);
    p.fill([](float x, float y) { return segment(x, y, 27, 13, 40, 22, 3); }, 255, 255, 255);
}

// A 64 × 64 icon, crossed out for its "off" look.
template <void (*Draw)(Painter&), bool Crossed>
TextureData icon() {
    Painter p(64, 64);
    Draw(p);
    if (Crossed) cross(p);
    return p.t;
}

// Two upright bars with rounded ends: the pause button's icon.
TextureData pause() {
    Painter p(64, 64);
    p.fill([](float x, float y) { return segment(x, y, 23, 16, 23, 48, 6); }, 255, 255, 255);
    p.fill([](float x, float y) { return segment(x, y, 41, 16, 41, 48, 6); }, 255, 255, 255);
    return p.t;
}

TextureData lock() {
    Painter p(64, 64);
    // Keeps the part of the ring with y under 28, where the body drawn next begins.
    p.fill([](float x, float y) { return std::max(ring(x, y, 32, 26, 12, 3), y - 28); }, 255, 255, 255);
    p.fill([](float x, float y) { return box(x, y, 14, 28, 50, 56); }, 255, 255, 255);
    // Opaque black painted over the body, not a hole through it.
    p.fill([](float x, float y) { return circle(x, y, 32, 40, 4); }, 0, 0, 0);
    return p.t;
}

// Floor tiles: 2 × 2 squares of two light greys with a thin darker grout, to tint with a
// material's colour and tile with a mesh's tiling.
TextureData checker() {
    Painter p(64, 64);
    p.fill([](float, float) { return -1.0f; }, 150, 150, 150);  // the grout
    for (int ty = 0; ty < 2; ++ty)
        for (int tx = 0; tx < 2; ++tx) {
            const uint8_t v = (tx + ty) % 2 ? 200 : 236;
            // Squares cover 1 to 31 and 33 to 63, so 2 px of grout lie between them. The 1 px left
            // at each border meets its opposite when the texture repeats, making the same 2 px.
            const float x0 = float(tx * 32) + 1, y0 = float(ty * 32) + 1;
            p.fill([=](float x, float y) { return box(x, y, x0, y0, x0 + 30, y0 + 30); }, v, v, v);
        }
    return p.t;
}

}  // namespace

const std::vector<BuiltinTexture>& builtinTextures() {
    // Built on first call, so the registration below can use it during static initialisation. Each
    // icon variant is its own template instance, which gives it the plain argument-free function
    // the table needs.
    static const std::vector<BuiltinTexture> list{
        {"builtin/White", &white},        {"builtin/Reticle", &reticle},   {"builtin/UseReticle", &useReticle},
        {"builtin/Disc", &disc},          {"builtin/SoundOn", &icon<waves, false>}, {"builtin/SoundOff", &icon<speaker, true>},
        {"builtin/MusicOn", &icon<note, false>},   {"builtin/MusicOff", &icon<note, true>},   {"builtin/Lock", &lock},
        {"builtin/Checker", &checker},    {"builtin/Pause", &pause},
    };
    return list;
}

namespace {

const TextureData* builtinPixels(std::string_view name) {
    static auto* made = new std::map<std::string, TextureData, std::less<>>();  // never destroyed: see fileCache
    // Each picture is drawn once, on first request. std::less<> lets the map be searched with a
    // string_view without building a string, and map entries keep their address as others are
    // added.
    if (auto it = made->find(name); it != made->end()) return &it->second;
    for (const BuiltinTexture& b : builtinTextures())
        if (name == b.name) return &made->emplace(b.name, b.make()).first->second;
    return nullptr;
}

bool registerBuiltins() {
    for (const BuiltinTexture& b : builtinTextures()) registerCodeAsset({b.name, AssetKind::Texture});
    return true;
}
// Exists only for its initialiser, which lists the textures before any code asks for them by name.
const bool kBuiltinsListed = registerBuiltins();

// Each texture file's header is read when the content opens: a file that is not an
// image a texture can be is a content error then, not a blank in the middle of a level.
// Its pixels wait until a scene needs them.
void checkTextureFile(const Asset& asset, const AssetResolver&, std::vector<std::string>& errors) {
    std::string error;
    if (!textureFileHeader(asset.path, &error)) errors.push_back(asset.file + ": does not decode as a texture: " + error);
}
const AssetCheckRegistration kTextureCheck = registerAssetFileCheck(AssetKind::Texture, &checkTextureFile);

// All the textures decoded together stay within the budget.
void checkTextureBudget(const std::vector<const Asset*>& textures, std::vector<std::string>& errors) {
    size_t total = 0;
    const Asset* largest = nullptr;
    size_t largestBytes = 0;
    for (const Asset* t : textures)
        if (const ImageHeader* h = textureFileHeader(t->path)) {
            // Uses headers alone, so nothing is decoded to find the total. A file with an
            // unreadable header is left out here; the check above reports it.
            total += h->decodedBytes();
            if (h->decodedBytes() > largestBytes) largest = t, largestBytes = h->decodedBytes();
        }
    // Past this line the total is above zero, so at least one file had a size and largest is not
    // null.
    if (total <= kTextureBudgetBytes) return;
    // Rounds up to whole MiB: one byte over 1 MiB shows as 2.
    const auto mib = [](size_t b) { return std::to_string((b + (size_t(1) << 20) - 1) >> 20); };
    errors.push_back(largest->file + ": the " + std::to_string(textures.size()) + " texture files take " + mib(total) +
                     " MiB decoded, more than the " + mib(kTextureBudgetBytes) + " MiB they may; this one, the largest, takes " +
                     mib(largestBytes) + " MiB");
}
const AssetCheckRegistration kTextureBudget = registerAssetKindCheck(AssetKind::Texture, &checkTextureBudget);

}  // namespace

// Returns null with a reason when there are no pixels; error may be null and is left alone on
// success. The caller must not free the result, which belongs to the cache.
const TextureData* texturePixels(const Asset* texture, std::string* error) {
    auto fail = [&](std::string text) -> const TextureData* {
        if (error) *error = std::move(text);
        return nullptr;
    };
    if (!texture) return fail("no texture");
    // Assets made in code have no file to read, so they are looked up by name before the path is
    // considered.
    if (texture->file == kCodeAssetFile) {
        if (const TextureData* t = builtinPixels(texture->name)) return t;
        return fail("no texture \"" + texture->name + "\" is made in code");
    }
    if (texture->path.empty()) return fail("texture \"" + texture->name + "\" has no file");
    return textureFile(texture->path, error);
}

}  // namespace ph
