#pragma once
// A teacher crying from the moment her object is switched on: for a cut-scene's
// teacher (levels 1, 6, 8 and 11 have no class of their own) or one crying during play.
#include "platform/anim/clip_player.h"
#include "platform/core/component.h"

class TeacherControllerLevel4 : public ph::Component {
public:
    ph::Ref<ph::ClipPlayer> anim;  // the clip player on this object, taken at wake and start

    // --- lifecycle ---------------------------------------------------------
    void wake() override;
    void start() override;  // "Cry"

    void checkContent(ph::ClassCheck& check) const;
};
