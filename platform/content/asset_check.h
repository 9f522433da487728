#pragma once
// Checks of asset files by the service that reads them: the audio service registers
// its WAV decoder for sounds, and so on. Content::open runs the check of every asset
// file of a kind that has one, so `prankhouse check` lists a file that will not decode
// and a run stops before its first scene (exit 4) instead of failing at first use.
//
//   static const ph::AssetCheckRegistration wavCheck =
//       ph::registerAssetCheck(ph::AssetKind::AudioClip, &checkSoundFile);
#include <string>
#include <string_view>

#include "platform/content/asset.h"

namespace ph {

// False with `error` (what is wrong, in a few words) when the file's bytes will not do.
// `file` is the file's name for the check's own use (its extension).
using AssetCheck = bool (*)(std::string_view bytes, const std::string& file, std::string& error);

struct AssetCheckRegistration {};
AssetCheckRegistration registerAssetCheck(AssetKind kind, AssetCheck check);

// The check registered for `kind`, or null.
AssetCheck assetCheckFor(AssetKind kind);

}  // namespace ph
