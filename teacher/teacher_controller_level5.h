#pragma once
// Level 2's closing cut-scene (root `SceneLevel5`): the teacher walks in, and exactly
// 7 s after her start breaks into tears, wherever her walk has brought her by then.
#include "platform/anim/clip_player.h"
#include "platform/core/component.h"

class TeacherControllerLevel5 : public ph::Component {
public:
    ph::Ref<ph::ClipPlayer> anim;  // the clip player on this object, taken at wake and start

    // --- lifecycle ---------------------------------------------------------
    void wake() override;
    void start() override;  // "Walking", "CryAnim" in 7 s

    // --- operations (delayed calls) ----------------------------------------
    void CryAnim();  // "Cry"

    void checkContent(ph::ClassCheck& check) const;
};
