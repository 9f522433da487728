/*
 * Holds the table of asset kinds and finds a kind by its value or by a file's ending.
 * Registrations fill the table during static initialisation; the first lookup checks it for
 * clashes and closes it. Pointers from findAssetKind() point into the table, so they rely on
 * nothing being added afterwards.
 */
#include "platform/content/asset.h"

#include <cctype>

#include "platform/core/assert.h"

namespace ph {

namespace {

struct KindTable {
    std::vector<AssetKindInfo> kinds;
    bool checked = false;
};

KindTable& table() {
    static KindTable t;  // filled from static initialisers, in any order
    return t;
}

bool endsWithIgnoringCase(std::string_view s, std::string_view end) {
    if (s.size() <= end.size()) return false;  // a bare ".wav" names nothing
    // The casts matter: tolower is undefined for negative values, which a plain char above 127 can
    // be.
    for (size_t i = 0; i < end.size(); ++i)
        if (std::tolower((unsigned char)s[s.size() - end.size() + i]) != std::tolower((unsigned char)end[i])) return false;
    return true;
}

void checkOnce() {
    KindTable& t = table();
    if (t.checked) return;
    // Set before the checks, and it is also what registerAssetKind() tests, so the first lookup
    // ends registration.
    t.checked = true;
    for (size_t i = 0; i < t.kinds.size(); ++i)
        for (size_t j = i + 1; j < t.kinds.size(); ++j) {
            PH_ASSERT(!(t.kinds[i].kind == t.kinds[j].kind), "an asset kind is registered twice; keep one PH_ASSET_KIND");
            for (auto& a : t.kinds[i].extensions)
                for (auto& b : t.kinds[j].extensions)
                    PH_ASSERT(a != b, "two asset kinds claim one file extension; give one kind another");
        }
}

}  // namespace

std::string assetKindName(const AssetKind& k) { return k.empty() ? std::string("asset") : std::string(k.name); }

bool registerAssetKind(AssetKindInfo info) {
    PH_ASSERT(!table().checked, "an asset kind registered after the catalogue was first used; use PH_ASSET_KIND at namespace scope");
    table().kinds.push_back(std::move(info));
    return true;
}

const AssetKindInfo* findAssetKind(const AssetKind& kind) {
    checkOnce();
    for (auto& k : table().kinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

bool assetKindOfFile(std::string_view fileName, AssetKind& kind, size_t& extension) {
    checkOnce();
    // The longest ending wins whatever the order of registration: "Grass.material.json" yields 14,
    // the length of ".material.json", even if a kind claimed ".json". Without a match `kind` is
    // left untouched and `extension` is 0.
    size_t best = 0;
    for (auto& k : table().kinds)
        for (auto& e : k.extensions)
            if (e.size() > best && endsWithIgnoringCase(fileName, e)) {
                best = e.size();
                kind = k.kind;
            }
    extension = best;
    return best > 0;
}

// The engine's own kinds register like any service's.
PH_ASSET_KIND(AssetKind::AudioClip, ".wav", ".ogg", ".mp3");
PH_ASSET_KIND(AssetKind::Texture, ".png", ".jpg", ".jpeg");
PH_ASSET_KIND(AssetKind::Material, ".mat", ".material.json");
PH_ASSET_KIND(AssetKind::Font, ".ttf", ".otf");
// Registered by a direct call because PH_ASSET_KIND leaves alsoTakes empty. With no extensions, a
// sprite is never the answer of assetKindOfFile().
static const bool kSpriteKind = registerAssetKind({AssetKind::Sprite, {}, AssetKind::Texture});

}  // namespace ph
