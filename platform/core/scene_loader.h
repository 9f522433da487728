#pragma once
// A button's way to another scene: `Load()` asks for the scene named in `scene`, as
// any load does (at the end of the frame; an unknown name logs one line and the scene
// stays). For menus whose own class has no operation that reaches that scene.
#include <string>

#include "platform/core/component.h"

namespace ph {

class ClassCheck;

class SceneLoader : public Component {
public:
    // --- scene-set ---------------------------------------------------------
    std::string scene;  // required: a name of the build list ("MM")

    // --- operations (buttons) ------------------------------------------------
    void Load();

    void checkContent(ClassCheck& check) const;
};

}  // namespace ph
