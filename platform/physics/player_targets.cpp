/*
 * Resolves the target text of a script step in two stages: a syntax check when the step is parsed,
 * then a fresh search of the world's objects when it runs.
 */
#include "platform/physics/player_targets.h"

#include <string_view>
#include <vector>

#include "platform/core/world.h"
#include "platform/physics/first_person_controller.h"
#include "platform/physics/physics.h"

namespace ph {

bool isTargetText(const JsonValue& v) {
    if (!v.isString()) return false;
    const std::string& s = v.asString();
    return (s.rfind("tag:", 0) == 0 && s.size() > 4) || (s.rfind("path:", 0) == 0 && s.size() > 5);
}

std::string oneObject(World& w, const std::string& text, Object*& out) {
    const bool byTag = text.rfind("tag:", 0) == 0;
    // Whatever lacks the "tag:" prefix is cut as a path, so the text must have passed
    // isTargetText; substr throws on fewer than five characters.
    const std::string_view key = std::string_view(text).substr(byTag ? 4 : 5);
    auto matches = [&](const Object& o) { return byTag ? o.compareTag(key) : o.matchesPath(key); };
    std::vector<Object*> active, all;
    w.forEachObject([&](Object& o) {
        if (!matches(o)) return;
        all.push_back(&o);
        if (o.activeInHierarchy()) active.push_back(&o);
    });
    // Inactive matches count only when no active one exists: one active and two inactive resolve
    // to the active one, not to an ambiguity.
    const std::vector<Object*>& found = active.empty() ? all : active;
    if (found.empty()) return "\"" + text + "\" names no object in the loaded scenes";
    if (found.size() > 1) {
        std::string paths;
        for (size_t i = 0; i < found.size() && i < 6; ++i) paths += (i ? ", " : "") + found[i]->path();
        return "\"" + text + "\" names " + std::to_string(found.size()) + " objects (" + paths +
               (found.size() > 6 ? ", ..." : "") + "); name one by its path";
    }
    out = found[0];
    return {};
}

FirstPersonController* scriptPlayer(World& w) {
    if (Physics* p = w.service<Physics>(); p && !p->controllers().empty()) return p->controllers().front();
    return w.findComponent<FirstPersonController>();
}

Vec3 aimPoint(const Object& target) {
    // A controller is itself a Collider, so the lookup can return it; the object's position is
    // then used.
    if (const Collider* c = target.getComponent<Collider>(); c && !dynamic_cast<const FirstPersonController*>(c))
        return target.transformPoint(c->center);
    return target.position();
}

}  // namespace ph
