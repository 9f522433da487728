#pragma once
// Fades the music out while its own object exists: out when it wakes, back in when it
// is destroyed (its scene unloading).
#include "frontend/background_music.h"
#include "platform/core/component.h"

class MuteBackgroundMusic : public ph::Component {
public:
    ph::Ref<BackgroundMusic> m_bgMusic;  // the player found at wake; may be absent

    void wake() override;
    void onDestroy() override;
};
