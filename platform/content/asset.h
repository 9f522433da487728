#pragma once
// Assets named by the scene content: sounds, textures, sprites, materials. An asset
// lives as long as the program, so a reference to one never dangles.
#include <string>

namespace ph {

enum class AssetKind { AudioClip, Texture, Sprite, Material, Font };
const char* assetKindName(AssetKind k);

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
