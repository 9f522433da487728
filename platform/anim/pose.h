#pragma once
// Clips bound to the objects they move. A component's clips share slots, one per
// (object, property), so a blend finds what two clips animate in common; each clip
// keeps, per track, its slot and its sampling cursor. Binding looks the objects up
// once (it allocates); sampling and writing do not.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/clip.h"
#include "platform/core/ref.h"

namespace ph {

class Object;

class PoseSlots {
public:
    // The slot of `property` of the object at `path` below `root` (empty: root itself),
    // made on first asking; -1 when there is no such object.
    int slotFor(Object& root, const std::string& path, TrackProperty property);
    size_t size() const { return slots_.size(); }

    // The slot's object now; null once it has been destroyed.
    Object* object(int slot) const { return slots_[size_t(slot)].object.get(); }
    TrackProperty property(int slot) const { return slots_[size_t(slot)].property; }
    // Local values; writing one to a destroyed object does nothing.
    Vec3 readVec3(int slot) const;
    Quat readRotation(int slot) const;
    void writeVec3(int slot, Vec3 v) const;
    void writeRotation(int slot, Quat q) const;

private:
    struct Slot {
        ObjectRef object;
        TrackProperty property;
    };
    std::vector<Slot> slots_;
};

class BoundClip {
public:
    // Binds `clip` (may be null: a clip that poses nothing) to `root`'s objects.
    void bind(std::shared_ptr<const ClipData> clip, PoseSlots& slots, Object& root);
    // Once every clip of the slots is bound: which track, if any, fills each slot.
    void indexSlots(size_t slotCount);

    const ClipData* clip() const { return clip_.get(); }
    explicit operator bool() const { return clip_ != nullptr; }
    // Writes every track's value at clip time `t` (s, within the clip).
    void apply(const PoseSlots& slots, float t);
    // The track filling `slot`, or -1.
    int trackOf(int slot) const { return slot < int(trackOfSlot_.size()) ? trackOfSlot_[size_t(slot)] : -1; }
    int slotOf(int track) const { return slotOfTrack_[size_t(track)]; }
    Vec3 sampleVec3(int track, float t) { return clip_->tracks[size_t(track)].sampleVec3(t, cursors_[size_t(track)]); }
    Quat sampleRotation(int track, float t) {
        return clip_->tracks[size_t(track)].sampleRotation(t, cursors_[size_t(track)]);
    }

private:
    std::shared_ptr<const ClipData> clip_;
    std::vector<int> slotOfTrack_;      // -1: the object is missing
    std::vector<uint32_t> cursors_;
    std::vector<int> trackOfSlot_;
};

// Mixes two values of a slot's kind by w (0: a, 1: b); rotations turn evenly.
inline Vec3 mixVec3(Vec3 a, Vec3 b, float w) { return a + (b - a) * w; }
Quat mixRotation(Quat a, Quat b, float w);

}  // namespace ph
