#pragma once
// Checks of asset files by the service that reads them: the audio service registers
// its WAV decoder for sounds, and so on. Content::open runs the check of every asset
// file of a kind that has one, so `prankhouse check` lists a file that will not decode
// and a run stops before its first scene (exit 4) instead of failing at first use.
//
//   static const ph::AssetCheckRegistration materialCheck =
//       ph::registerAssetFileCheck(ph::AssetKind::Material, &checkMaterialFile);
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/asset.h"

namespace ph {

struct AssetCheckRegistration {};

// A check of one asset file; it may look up others (a material names its texture).
// It runs once every asset file is listed, with the asset (its `path` on disk) and a
// lookup of the others by name and kind (null with `error` naming the near misses when
// there is none). Its errors are whole lines, "FILE[:LINE]: problem".
using AssetResolver = std::function<const Asset*(std::string_view name, AssetKind kind, std::string& error)>;
using AssetFileCheck = void (*)(const Asset& asset, const AssetResolver& resolve, std::vector<std::string>& errors);
AssetCheckRegistration registerAssetFileCheck(AssetKind kind, AssetFileCheck check);
AssetFileCheck assetFileCheckFor(AssetKind kind);

// A check of all the asset files of one kind together, such as a budget over every
// texture; it runs after each file's own check, with the kind's assets in name order.
using AssetKindCheck = void (*)(const std::vector<const Asset*>& assets, std::vector<std::string>& errors);
AssetCheckRegistration registerAssetKindCheck(AssetKind kind, AssetKindCheck check);
AssetKindCheck assetKindCheckFor(AssetKind kind);

}  // namespace ph
