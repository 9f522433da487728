/*
 * Turns each clip track's object path and property into an index in a shared slot table, then
 * reads and writes local transforms through that index. Bind every clip first, then call
 * indexSlots with the final slot count, since each bind may add slots; after that, apply can run
 * each frame.
 */
#include "platform/anim/pose.h"

#include "platform/core/object.h"

namespace ph {

int PoseSlots::slotFor(Object& root, const std::string& path, TrackProperty property) {
    Object* o = path.empty() ? &root : root.findChild(path);
    if (!o) return -1;
    // Reusing a match is what gives two clips the same index for the same object and property. A
    // slot whose object is gone reads null and so never matches.
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].object.get() == o && slots_[i].property == property) return int(i);
    slots_.push_back({o->ref(), property});
    return int(slots_.size() - 1);
}

Vec3 PoseSlots::readVec3(int slot) const {
    const Slot& s = slots_[size_t(slot)];
    Object* o = s.object.get();
    if (!o) return {};
    return s.property == TrackProperty::Scale ? o->localScale() : o->localPosition();
}

Quat PoseSlots::readRotation(int slot) const {
    Object* o = slots_[size_t(slot)].object.get();
    return o ? o->localRotation() : Quat{};
}

void PoseSlots::writeVec3(int slot, Vec3 v) const {
    const Slot& s = slots_[size_t(slot)];
    if (Object* o = s.object.get()) {
        if (s.property == TrackProperty::Scale) o->setLocalScale(v);
        else o->setLocalPosition(v);
    }
}

void PoseSlots::writeRotation(int slot, Quat q) const {
    if (Object* o = slots_[size_t(slot)].object.get()) o->setLocalRotation(q);
}

void BoundClip::bind(std::shared_ptr<const ClipData> clip, PoseSlots& slots, Object& root) {
    clip_ = std::move(clip);
    slotOfTrack_.clear();
    cursors_.clear();
    if (!clip_) return;
    // A missing object still pushes -1, which keeps slotOfTrack_ in step with the clip's tracks.
    for (const ClipTrack& t : clip_->tracks) slotOfTrack_.push_back(slots.slotFor(root, t.object, t.property));
    cursors_.assign(clip_->tracks.size(), 0);
}

void BoundClip::indexSlots(size_t slotCount) {
    // Inverts slotOfTrack_: {2, -1, 0} with 4 slots gives {2, -1, 0, -1}. If two tracks fill one
    // slot the later wins, as it does in apply, where its write lands last.
    trackOfSlot_.assign(slotCount, -1);
    for (size_t i = 0; i < slotOfTrack_.size(); ++i)
        if (slotOfTrack_[i] >= 0) trackOfSlot_[size_t(slotOfTrack_[i])] = int(i);
}

void BoundClip::apply(const PoseSlots& slots, float t) {
    if (!clip_) return;
    for (size_t i = 0; i < slotOfTrack_.size(); ++i) {
        int slot = slotOfTrack_[i];
        if (slot < 0) continue;
        const ClipTrack& track = clip_->tracks[i];
        if (track.property == TrackProperty::Rotation) slots.writeRotation(slot, track.sampleRotation(t, cursors_[i]));
        else slots.writeVec3(slot, track.sampleVec3(t, cursors_[i]));
    }
}

Quat mixRotation(Quat a, Quat b, float w) { return slerpRotation(a, b, w); }

}  // namespace ph
