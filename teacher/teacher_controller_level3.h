#pragma once
// Level 4's crying teacher (`TeacherCry`, shown by the look-at's `CryTeacherBathroom`):
// the bathroom burns and the teacher who was in the tub now stands crying.
#include "platform/anim/clip_player.h"
#include "platform/core/component.h"

class TeacherControllerLevel3 : public ph::Component {
public:
    ph::Ref<ph::ClipPlayer> anim;  // the clip player on this object, taken at wake and start
    // --- scene-set ---------------------------------------------------------
    ph::ObjectRef Fire;            // the fire in the bathroom, switched on
    ph::ObjectRef TeacherInTab;    // the teacher in the bath tub, switched off

    // --- lifecycle ---------------------------------------------------------
    void wake() override;
    void start() override;  // "Cry", Fire on, TeacherInTab off

    void checkContent(ph::ClassCheck& check) const;
};
