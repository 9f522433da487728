#pragma once
// Assets named by the scene content: sounds, textures, sprites, materials, fonts, and
// the kinds services add. An asset lives as long as the program, so a reference to one
// never dangles.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/unique_name.h"

namespace ph {

// A kind of asset, known by its name ("audio clip"). Kinds are open: a service declares
// its own as a constant and registers its file extensions beside it,
//
//   inline constexpr AssetKind kAnimationClip{"animation clip"};
//   using AnimationClipRef = AssetRef<kAnimationClip>;
//   PH_ASSET_KIND(kAnimationClip, ".anim");                 // in one .cpp file
//
// A plain value type, so it can name the kind of an AssetRef<K> field.
struct AssetKind {
    char name[24] = {};  // as messages show it; two kinds of one name are one kind

    constexpr AssetKind() = default;
    template <size_t N>
    consteval AssetKind(const char (&n)[N]) {
        static_assert(N > 1 && N <= sizeof(name), "an asset kind's name has 1 to 23 letters");
        for (size_t i = 0; i < N; ++i) name[i] = n[i];
    }
    constexpr bool operator==(const AssetKind&) const = default;
    constexpr bool empty() const { return name[0] == 0; }

    static const AssetKind AudioClip, Texture, Sprite, Material, Font;
};
inline constexpr AssetKind AssetKind::AudioClip{"audio clip"};
inline constexpr AssetKind AssetKind::Texture{"texture"};
inline constexpr AssetKind AssetKind::Sprite{"sprite"};
inline constexpr AssetKind AssetKind::Material{"material"};
inline constexpr AssetKind AssetKind::Font{"font"};

std::string assetKindName(const AssetKind& k);

// How the asset catalogue knows a kind's files.
struct AssetKindInfo {
    AssetKind kind;
    // File name endings, with the dot (".wav", ".material.json"); matched ignoring case,
    // the longest first. A kind with none has no files of its own.
    std::vector<std::string> extensions;
    // A field of this kind also takes an asset of that kind (empty: none). A sprite takes
    // a texture: the whole image is the sprite.
    AssetKind alsoTakes;
};

// From static initialisers (PH_ASSET_KIND). An extension claimed by two kinds is a
// programmer error, caught when the catalogue first asks.
bool registerAssetKind(AssetKindInfo info);
const AssetKindInfo* findAssetKind(const AssetKind& kind);
// The kind of an asset file by its ending, and the ending's length; false for files
// that are no asset (notes, sources).
bool assetKindOfFile(std::string_view fileName, AssetKind& kind, size_t& extension);

struct Asset {
    std::string name;  // content-relative path without extension: "sounds/Click"
    AssetKind kind;
    std::string file;  // the file it came from, for messages
    std::string path;  // that file on disk, for the service that decodes it; empty for assets made in code
};

template <AssetKind K>
class AssetRef {
public:
    static constexpr AssetKind kind = K;
    AssetRef() = default;
    explicit AssetRef(const Asset* a) : asset_(a) {}
    const Asset* get() const { return asset_; }
    const Asset* operator->() const { return asset_; }
    explicit operator bool() const { return asset_ != nullptr; }
    const std::string& name() const;
    bool operator==(const AssetRef&) const = default;

private:
    const Asset* asset_ = nullptr;
};

template <AssetKind K>
const std::string& AssetRef<K>::name() const {
    static const std::string none = "none";
    return asset_ ? asset_->name : none;
}

using AudioClipRef = AssetRef<AssetKind::AudioClip>;
using TextureRef = AssetRef<AssetKind::Texture>;
using SpriteRef = AssetRef<AssetKind::Sprite>;
using MaterialRef = AssetRef<AssetKind::Material>;
using FontRef = AssetRef<AssetKind::Font>;

// A wait of a set length kept in a field, read in scripts as its seconds.
struct WaitSeconds {
    float seconds = 0;  // s, >= 0
};

}  // namespace ph

// PH_ASSET_KIND(kind, ".ext", ...): the files of a kind, registered beside it.
#define PH_ASSET_KIND(KIND, ...) \
    static const bool PH_UNIQUE_NAME(ph_asset_kind_) = ::ph::registerAssetKind({KIND, {__VA_ARGS__}, {}})
