#pragma once
// What the sound and the music sliders (SoundManager, MusicManager) share: at start the
// slider shows the saved setting (set from code, which calls no one) and the button is
// looked for; a drag sets the volume to the value, saves the value truncated to a whole
// number and flips the button's flag and icon.
#include "platform/core/component.h"
#include "platform/ui/slider.h"

// A slider value as the store keeps it: truncated toward zero, within the int range
// (so only a slider's right end, 1.0, saves "on").
int storedSetting(float value);

// The slider on `self`'s object, showing `key`'s value; the button found by `buttonPath`
// (active objects only: none when it is off at the slider's start).
void startSettingSlider(ph::Component& self, const char* key, const char* buttonPath, ph::Ref<ph::Slider>& slider,
                        ph::ObjectRef& button);

// The slider's value changed: `setVolume(value)`, `key` := the value truncated, the
// button's ToggleSprite.
void switchSetting(ph::Component& self, const char* key, const ph::Slider& slider, const ph::ObjectRef& button,
                   void (*setVolume)(ph::World&, float));
