#pragma once
// A fired slingshot stone: a copy of the template launches itself when it starts,
// spends one stone of the supply, and is gone 1 s later. Every trigger contact with a
// collider on the teacher's layer knocks the teacher down; the hit does not end the
// stone.
#include "escape/missing_log.h"
#include "platform/core/component.h"

class stone : public ph::Component {
public:
    static constexpr int kTeacherLayer = 7;
    static constexpr float kLaunchImpulse = 40;  // N·s along its own forward
    static constexpr float kLifeSeconds = 1;     // s of game time

    // --- lifecycle ---------------------------------------------------------
    void start() override;  // the launch
    void onTriggerEnter(ph::Collider& other) override;

    // --- operations ----------------------------------------------------------
    ph::Routine Explode();

private:
    MissingLog missing_;
};
