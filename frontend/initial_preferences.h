#pragma once
// The first run's audio settings: at its wake, "music_on" and then "sound_on" are
// written as 1 where they have never been written. It must come before
// BackgroundMusic in the scene file, so a first run plays the music at full volume.
#include "platform/core/component.h"

class InitialPreferences : public ph::Component {
public:
    void wake() override;
};
