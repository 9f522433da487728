/*
 * Forwards each enabling and disabling of a collider to the registered hooks, or does nothing
 * where a hook is null.
 */
#include "platform/core/collider.h"

namespace ph {

namespace {
Collider::Watcher gWatcher;
}  // namespace

void Collider::setWatcher(Watcher w) { gWatcher = w; }

void Collider::onEnable() {
    if (gWatcher.live) gWatcher.live(*this);
}

void Collider::onDisable() {
    if (gWatcher.gone) gWatcher.gone(*this);
}

PH_COMPONENT(Collider, PH_FIELD(isTrigger), PH_FIELD(center));
}  // namespace ph
