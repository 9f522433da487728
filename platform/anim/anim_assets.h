#pragma once
// The animation service's asset kinds, and what their files hold.
//
//   content/assets/anim/Door.clip.json         an animation clip ("anim/Door")
//   content/assets/anim/Door.controller.json   an animation controller ("anim/Door")
//
// Both are read and checked when the content opens (a file check, asset_check.h): a
// file that does not parse or breaks a rule is an error with its file and line,
// listed by `prankhouse check`, and a run stops before its first scene. What they
// hold is kept for the whole program by the file's path, so components, the class
// checks and every world read the same data.
#include <memory>

#include "platform/anim/clip.h"
#include "platform/anim/controller_data.h"
#include "platform/content/asset.h"

namespace ph {

inline constexpr AssetKind kAnimationClip{"animation clip"};
inline constexpr AssetKind kAnimationController{"animation controller"};
using AnimationClipRef = AssetRef<kAnimationClip>;
using AnimationControllerRef = AssetRef<kAnimationController>;

// What an asset of these kinds holds: its file's data as read when the content opened,
// or data given in code. Null when there is none (the file had faults, or nothing was
// given for an asset made in code).
std::shared_ptr<const ClipData> clipData(const Asset* clip);
std::shared_ptr<const ControllerData> controllerData(const Asset* controller);

// Gives an asset its data outright (tests, benchmarks, clips made in code), over what
// its file held. A component reads its data once, when it first needs it. A clip given
// here must pass validateClip.
void provideClip(const Asset* clip, ClipData data);
void provideController(const Asset* controller, ControllerData data);

}  // namespace ph
