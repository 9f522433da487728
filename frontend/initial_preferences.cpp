/*
 * Gives missing audio settings the value 1 at wake; the key test preserves a saved 0.
 */
#include "frontend/initial_preferences.h"

#include "levelflow/saved_keys.h"
#include "platform/core/world.h"

void InitialPreferences::wake() {
    if (!world().hasKey(saved::music_on)) world().setInt(saved::music_on, 1);
    if (!world().hasKey(saved::sound_on)) world().setInt(saved::sound_on, 1);
}

PH_COMPONENT(InitialPreferences);
