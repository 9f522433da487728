/*
 * Plays a one-shot click on the AudioSource that wake finds on the same object, so wake must run
 * before Play.
 */
#include "levelflow/button_click.h"

#include "platform/content/class_check.h"
#include "platform/core/world.h"

void ButtonClick::wake() { AS = object().getComponent<ph::AudioSource>(); }

void ButtonClick::Play() {
    // With no source found, a press is simply silent.
    if (AS) AS->playOneShot(Click);
}

void ButtonClick::checkContent(ph::ClassCheck& check) const {
    if (check.object().findComponent(*ph::Registry::get().classFor(typeid(ph::AudioSource))) < 0)
        check.fail("needs an AudioSource on its object: the source the click plays on");
}

PH_COMPONENT(ButtonClick, PH_FIELD(Click), PH_FIELD(AS), PH_OP(Play), PH_CHECK(checkContent));
