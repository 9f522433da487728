/*
 * Holds a figure's look and the clock of its pose. The name comes from a PoseSource on the same
 * object and is compared with shown_; advance and takeName act on a difference by restarting
 * time_, while poseTime only reports it. worldParts turns name and time into joints, places the
 * parts and carries them into world space.
 */
#include "platform/core/figure.h"

#include "platform/content/class_check.h"
#include "platform/content/scene_check.h"
#include "platform/core/effects.h"
#include "platform/core/pose_source.h"
#include "platform/core/world.h"

namespace ph {

PH_RECORD(FigurePartStyle, PH_FIELD(part), PH_FIELD(colour), PH_FIELD(visible));
PH_COMPONENT(Figure, PH_FIELD(parts), PH_PROPERTY(pose), PH_CHECK(checkContent));

namespace {
const std::string kNoPose;
}  // namespace

void Figure::wake() {
    applyStyles();
    Effects::of(world()).add(*this);
}

void Figure::onFieldsWritten() { applyStyles(); }

void Figure::applyStyles() {
    for (int i = 0; i < kFigurePartCount; ++i) {
        // Each part goes back to its own look first, so a style taken out of the list leaves no
        // trace.
        colours_[size_t(i)] = figureParts()[size_t(i)].colour;
        visible_[size_t(i)] = true;
    }
    // A name that is no part was reported by the content check; here it is passed over.
    for (const FigurePartStyle& s : parts) {
        const int i = figurePartIndex(s.part);
        if (i < 0) continue;
        // Later entries win field by field: a second style for the same part with alpha 0 keeps
        // the first one's colour but still sets visible.
        if (s.colour.a > 0) colours_[size_t(i)] = s.colour;
        visible_[size_t(i)] = s.visible;
    }
}

const PoseSource* Figure::source() const {
    // source_ alone cannot tell when its component is gone; sourceRef_ can, so the two are set and
    // cleared together. While no source is found, each call searches again.
    if (source_ && sourceRef_.get()) return source_;
    source_ = nullptr;
    sourceRef_.reset();
    Object& o = object();
    for (int i = 0; i < o.componentCount(); ++i) {
        Component* c = o.component(i);
        if (c->destroyed()) continue;
        if (const auto* s = dynamic_cast<const PoseSource*>(c)) {
            source_ = s;
            sourceRef_ = Ref<Component>(c);
            break;
        }
    }
    return source_;
}

const std::string& Figure::poseName() const {
    const PoseSource* s = source();
    return s ? s->poseName() : kNoPose;
}

// Reads 0 for a name not taken yet, so the old pose's time is not applied to the new name.
double Figure::poseTime() const { return poseName() == shown_ ? time_ : 0.0; }

bool Figure::takeName() {
    const std::string& now = poseName();
    if (now == shown_) return false;
    // A new pose starts from its beginning in the frame it is named.
    shown_ = now;
    time_ = 0;
    return true;
}

void Figure::advance(float dt) {
    // The step that takes a name adds no dt: with dt 0.1 a new pose is at 0 after it and at 0.1
    // after the next.
    if (!takeName()) time_ += dt;
}

void Figure::worldParts(std::array<WorldPart, kFigurePartCount>& out) const {
    FigurePlacements local;
    placeFigureParts(joints(), local);
    const Object& o = object();
    const Quat rot = o.rotation();
    const Vec3 scale = o.lossyScale();
    for (size_t i = 0; i < local.size(); ++i)
        out[i] = {o.transformPoint(local[i].position), rot * local[i].rotation, scale};
}

JsonValue Figure::scriptValue() const { return JsonValue::string(poseName()); }

bool Figure::readProperty(std::string_view name, JsonValue& out) const {
    if (name != "pose") return false;
    out = JsonValue::string(poseName());
    return true;
}

void Figure::checkContent(ClassCheck& check) const {
    std::vector<std::string> names;
    for (const FigurePartInfo& p : figureParts()) names.emplace_back(p.name);
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string at = "parts[" + std::to_string(i) + "].part";
        const std::string& name = parts[i].part;
        if (name.empty()) {
            check.fail(at, "is required: the name of a part (" + nameList(names, names.size()) + ")");
        } else if (figurePartIndex(name) < 0) {
            const std::string hint = didYouMean(name, names);
            check.fail(at, "the figure has no part \"" + name + "\"" +
                               (hint.empty() ? " (parts: " + nameList(names, names.size()) + ")" : hint));
        }
    }
}

}  // namespace ph
