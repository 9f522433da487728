#pragma once
// Shows or hides its own object from a binding: a Play button that also brings up the
// play screen. The component may sit on an inactive object; its operations still run.
#include "platform/core/component.h"

namespace ph {

class ObjectSwitch : public Component {
public:
    // --- operations (bindings) ---------------------------------------------
    void Show();  // its object active
    void Hide();  // its object inactive
};

}  // namespace ph
