/*
 * Forwards a button's Load() to the world with the scene name unexamined; an empty name is caught
 * by the content check registered here.
 */
#include "platform/core/scene_loader.h"

#include "platform/content/class_check.h"
#include "platform/core/world.h"

namespace ph {

PH_COMPONENT(SceneLoader, PH_FIELD(scene), PH_OP(Load), PH_CHECK(checkContent));

void SceneLoader::Load() { world().loadScene(scene); }

void SceneLoader::checkContent(ClassCheck& check) const {
    if (scene.empty()) check.fail("scene", "is required: the name of the scene to load, as the build list writes it");
}

}  // namespace ph
