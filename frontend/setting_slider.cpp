/*
 * Links a slider with a saved setting. At start the stored number goes into the slider; a change
 * travels the other way, to the volume, then the store, then the button.
 */
#include "frontend/setting_slider.h"

#include <climits>
#include <cmath>

#include "frontend/setting_button.h"
#include "platform/core/world.h"

int storedSetting(float value) {
    if (!(value == value)) return 0;  // NaN
    const double t = std::trunc(double(value));
    // The range is tested before the cast, because converting an out-of-range double to int is
    // undefined. 0.9 gives 0, 1.0 gives 1 and 3e9 gives INT_MAX.
    return t >= double(INT_MAX) ? INT_MAX : t <= double(INT_MIN) ? INT_MIN : int(t);
}

void startSettingSlider(ph::Component& self, const char* key, const char* buttonPath, ph::Ref<ph::Slider>& slider,
                        ph::ObjectRef& button) {
    slider = self.object().getComponent<ph::Slider>();
    if (slider) slider->setValue(float(self.world().getInt(key)));
    button = self.world().find(buttonPath);
}

void switchSetting(ph::Component& self, const char* key, const ph::Slider& slider, const ph::ObjectRef& button,
                   void (*setVolume)(ph::World&, float)) {
    setVolume(self.world(), slider.value);
    self.world().setInt(key, storedSetting(slider.value));
    // Asking for the base type lets the same code serve the music and the sound button.
    if (button)
        if (auto* b = button->getComponent<SettingButton>()) b->ToggleSprite();
}
