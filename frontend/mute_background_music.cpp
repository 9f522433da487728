/*
 * Looks the player up once at wake and keeps the reference, so the fade in at destruction reaches
 * the same player.
 */
#include "frontend/mute_background_music.h"

#include "platform/core/world.h"

void MuteBackgroundMusic::wake() {
    if (ph::Object* o = world().find("BackgroundMusic")) m_bgMusic = o->getComponent<BackgroundMusic>();
    if (m_bgMusic) m_bgMusic->FadeOut();
}

void MuteBackgroundMusic::onDestroy() {
    if (m_bgMusic) m_bgMusic->FadeIn();
}

PH_COMPONENT(MuteBackgroundMusic, PH_FIELD(m_bgMusic));
