/*
 * Decides day or night once, in start, from the saved level, then switches the lamps and, at
 * night, overwrites the sun's light.
 */
#include "levelflow/night_lamps.h"

#include "levelflow/run_time_changes.h"
#include "levelflow/saved_keys.h"
#include "platform/content/class_check.h"
#include "platform/content/json.h"
#include "platform/core/world.h"
#include "platform/ui/light.h"

PH_COMPONENT(NightLamps, PH_FIELD(Lamps), PH_FIELD(Sun), PH_FIELD(nightIntensity), PH_FIELD(nightAmbient),
             PH_CHECK(checkContent));

void NightLamps::start() {
    // A level never saved reads 0, so it is day; 9 is still day, 10 is night.
    const bool night = world().getInt(saved::Level) >= RunTimeChanges::kFirstNightLevel;
    Lamps->setActive(night);
    if (!night || !Sun) return;
    // Reached only at night, so by day the scene's own light values stand.
    if (ph::Light* sun = Sun->getComponent<ph::Light>()) {
        sun->intensity = nightIntensity;
        sun->ambient = nightAmbient;
    }
}

void NightLamps::checkContent(ph::ClassCheck& check) const {
    if (!check.target("Lamps")) check.fail("Lamps", "is required: the lamps' lights switched on at night");
    // Negated so that a NaN fails as well.
    if (!(nightIntensity >= 0))
        check.fail("nightIntensity",
                   "must be 0 or more, got " + ph::formatNumber(nightIntensity, ph::JsonValue::Precision::Float));
}
