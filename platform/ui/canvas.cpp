/*
 * Ties a canvas to the world's Ui service: waking registers it there, while the setters and the
 * later lifecycle hooks only invalidate the Ui, so no layout is worked out here. In a world
 * without that service both steps are skipped.
 */
#include "platform/ui/canvas.h"

#include "platform/content/class_check.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace ph {

PH_COMPONENT(Canvas, PH_FIELD(referenceResolution), PH_FIELD(match), PH_FIELD(sortOrder), PH_CHECK(checkContent));

void Canvas::checkContent(ClassCheck& check) const {
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    if (!(referenceResolution.x > 0 && referenceResolution.y > 0))
        check.fail("referenceResolution", "both sides must be above 0, as [1920, 1080]");
}

void Canvas::changed() {
    if (Ui* ui = world().service<Ui>()) ui->invalidate();
}

void Canvas::setReferenceResolution(Vec2 r) {
    referenceResolution = r;
    changed();
}
void Canvas::setMatch(float m) {
    match = m;
    changed();
}
void Canvas::setSortOrder(int order) {
    sortOrder = order;
    changed();
}

void Canvas::wake() {
    if (Ui* ui = world().service<Ui>()) ui->addCanvas(*this);
}
void Canvas::onEnable() { changed(); }
void Canvas::onDisable() { changed(); }
void Canvas::onDestroy() { changed(); }
void Canvas::onParentChanged() { changed(); }
void Canvas::onFieldsWritten() { changed(); }

}  // namespace ph
