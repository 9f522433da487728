#include "frontend/one_per_scene.h"

#include <string>
#include <vector>

#include "platform/core/reflection.h"

namespace frontend {

void checkOnePerScene(ph::ClassCheck& check) {
    const ph::ClassInfo& cls = check.placedClass();
    const std::vector<ph::PlacedObject> all = check.objectsWith(cls);
    if (all.empty()) return;
    const ph::PlacedObject first = all.front();
    if (first == check.object()) {
        // The first object: only a second copy on it, later in its list, is one too many.
        int earlier = 0;
        for (int k = 0; k < check.componentIndex(); ++k) earlier += first.componentClass(k).derivesFrom(cls);
        if (earlier == 0) return;
    }
    check.fail("is already on " + first.path() + ": one per scene, or the later one takes the place of the first");
}

}  // namespace frontend
