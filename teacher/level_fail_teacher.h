#pragma once
// The teacher shown when a walking teacher catches the player: inactive until the catch
// switches her on, she takes her place at the level's spot tagged "caught" at her
// first-frame start, and 3 s of game time later the level fails. She must sit outside
// anything a switch turns off, or the scene switch that hides the walking teacher would
// hide her too. Her placement runs once, on her first activation.
#include "platform/core/component.h"
#include "teacher/teacher_steps.h"

class LevelFailTeacher : public ph::Component {
public:
    // --- lifecycle ---------------------------------------------------------
    void start() override;  // to the "caught" spot; "OnFail" in 3 s

    // --- operations (delayed calls) ----------------------------------------
    void OnFail();  // the level controller fails the level

    void checkContent(ph::ClassCheck& check) const;

private:
    teacher::Reported reported_;
};
