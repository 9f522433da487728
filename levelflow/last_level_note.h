#pragma once
// The complete panel of the last level: Next does nothing there (no level follows), so
// while "Level" is past 13 the panel shows its "all levels done" note in Next's place
// and hides the button; Home and Restart stay. Read each time the panel comes up.
#include "platform/core/component.h"

class LastLevelNote : public ph::Component {
public:
    // --- scene-set ---------------------------------------------------------
    ph::ObjectRef Next;     // the Next button; required
    ph::ObjectRef AllDone;  // the note shown instead; required

    void onEnable() override;

    void checkContent(ph::ClassCheck& check) const;
};
