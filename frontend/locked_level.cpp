/*
 * Plays a sound and runs a fading side-to-side shake around the offset recorded at wake, with one
 * shake at a time because each tap stops the last.
 */
#include "frontend/locked_level.h"

#include <cmath>

#include "platform/content/class_check.h"
#include "platform/core/world.h"

namespace {
constexpr float kSwingsPerSecond = 22;
}

void LockedLevel::wake() {
    rect_ = object().getComponent<ph::UIRect>();
    if (rect_) rest_ = rect_->offset;
}

void LockedLevel::Tap() {
    if (AS) AS->playOneShot(Locked);
    // A second tap starts the shake afresh from the resting place.
    stopAllRoutines();
    if (rect_) rect_->setOffset(rest_);
    startRoutine(shake());
}

ph::Routine LockedLevel::shake() {
    for (float t = 0; t < shakeTime; t += time().delta) {
        if (rect_) {
            // The sine swings, the bracket shrinks it towards 0. With width 14 and time 0.3, the
            // first peak comes near t = 1/88 s and reaches 14 * 0.962, about 13.5 units.
            const float swing = shakeWidth * (1 - t / shakeTime) * std::sin(6.2831853f * kSwingsPerSecond * t);
            rect_->setOffset({rest_.x + swing, rest_.y});
        }
        co_await ph::nextFrame();
    }
    // Frames seldom land on shakeTime exactly, so the leftover swing is removed here.
    if (rect_) rect_->setOffset(rest_);
}

void LockedLevel::checkContent(ph::ClassCheck& check) const {
    if (check.object().findComponent(*ph::Registry::get().classFor(typeid(ph::UIRect))) < 0)
        check.fail("needs a UIRect on its object: the tile it shakes");
    if (!(shakeTime > 0)) check.fail("shakeTime must be > 0 s");
}

PH_COMPONENT(LockedLevel, PH_FIELD(Locked), PH_FIELD(AS), PH_FIELD(shakeWidth), PH_FIELD(shakeTime), PH_OP(Tap),
             PH_CHECK(checkContent));
