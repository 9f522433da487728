/*
 * Plays an object's named clips and walks its paths. Play looks a name up and hands the index to
 * start, which binds the clip, resets the shared play state and poses the first key. advance then
 * moves the path and the clock, poses the object and calls the clip's events. An event may call
 * Play in the middle of a step, so advance compares generation_ to notice a new start.
 * checkContent looks for faults in the clip list.
 */
#include "platform/anim/clip_player.h"

#include <cmath>

#include "platform/anim/anim.h"
#include "platform/anim/anim_check.h"
#include "platform/content/class_check.h"
#include "platform/content/scene_check.h"
#include "platform/core/reflection.h"
#include "platform/core/trace.h"
#include "platform/core/world.h"

namespace ph {

PH_RECORD(ClipPath, PH_FIELD(points), PH_FIELD(speed), PH_FIELD(loop), PH_FIELD(turn));
PH_RECORD(PlayerClip, PH_FIELD(name), PH_FIELD(clip), PH_FIELD(path));
PH_COMPONENT(ClipPlayer, PH_FIELD(clips), PH_OP(Play), PH_PROPERTY(clip), PH_PROPERTY(playing), PH_CHECK(checkContent));

void ClipPlayer::onEnable() {
    anim_ = world().service<Anim>();
    if (anim_) anim_->add(*this);
    else log(object().path() + " (ClipPlayer): no animation service in this program; its clips stand still");
}

void ClipPlayer::onDisable() {
    // Clearing the pointer after removal keeps the destructor from removing the player a second
    // time.
    if (anim_) anim_->remove(*this);
    anim_ = nullptr;
}

ClipPlayer::~ClipPlayer() {
    if (anim_) anim_->remove(*this);
}

int ClipPlayer::find(const std::string& name) const {
    // The first match wins, so a later clip of the same name cannot be reached.
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return int(i);
    return -1;
}

void ClipPlayer::Play(const std::string& name) {
    int index = find(name);
    if (index < 0) {
        std::vector<std::string> names;
        for (auto& c : clips) names.push_back(c.name);
        log(object().path() + " (ClipPlayer) Play: no clip \"" + name + "\"" + didYouMean(name, names) + " (clips: " +
            (names.empty() ? std::string("none") : nameList(names)) + "); nothing changes");
        return;
    }
    // The name is compared as well as the index, because a rewritten list can hold another clip at
    // the same index. Once the clip has ended and the path has stopped, playing() is false and
    // Play starts the clip again.
    if (index == current_ && currentName_ == name && playing()) return;  // not rewound
    start(index);
}

void ClipPlayer::start(int index) {
    const PlayerClip& entry = clips[size_t(index)];
    if (bound_.size() != clips.size()) {
        // The list changed since the last play (a script rewrote it): bind afresh.
        bound_.assign(clips.size(), BoundClip());
        isBound_.assign(clips.size(), 0);
        // The bindings share slots_, so it is reset together with them.
        slots_ = PoseSlots();
    }
    BoundClip& b = bound_[size_t(index)];
    if (!isBound_[size_t(index)]) {
        // Set before binding, so a clip without data is tried and logged once rather than on each
        // Play.
        isBound_[size_t(index)] = 1;
        b.bind(clipData(entry.clip.get()), slots_, object());
        if (!b) log(object().path() + " (ClipPlayer) Play \"" + entry.name + "\": clip " + entry.clip.name() +
                    " has no data (its file did not check); it poses nothing");
    }
    current_ = index;
    currentName_ = entry.name;
    time_ = 0;
    first_ = true;
    // A clip without data counts as ended at once, so playing() then depends on the path alone,
    // which still walks.
    ended_ = !b;
    walking_ = !entry.path.points.empty();
    nextPoint_ = 0;
    // advance skips this frame, so the first key posed below is not moved on in the frame that
    // called Play.
    begunFrame_ = world().time().frame;
    ++generation_;
    b.apply(slots_, 0);
    if (Trace* trace = world().trace())
        trace->event("clip", {{"path", JsonValue::string(object().path())}, {"clip", JsonValue::string(currentName_)}});
}

void ClipPlayer::advance(float dt, uint64_t frame) {
    // If the list changed size since start, indices and bindings no longer match; the player holds
    // still until the next Play binds afresh.
    if (current_ < 0 || begunFrame_ == frame || size_t(current_) >= clips.size() || bound_.size() != clips.size()) return;
    const uint32_t generation = generation_;
    // Walks before the ended test, so a path goes on after its clip has finished.
    if (walking_) walk(clips[size_t(current_)].path, dt);
    BoundClip& b = bound_[size_t(current_)];
    if (ended_ || !b) return;
    const ClipData& clip = *b.clip();
    // Kept in locals because an event below may call Play, which resets these fields.
    const double from = time_;
    const bool first = first_;
    time_ += dt;
    first_ = false;
    if (clip.ended(time_)) {
        // The clock stops exactly on the end: at 1.95 s of a 2 s clip, a step of 0.1 gives 2.05,
        // held as 2.
        time_ = clip.length;
        ended_ = true;
    }
    b.apply(slots_, float(clip.clipTime(time_)));
    // Events come last, when time and pose are already stored. A changed generation returns false,
    // so the old clip's remaining events do not run on the new one.
    clip.forEachEventReached(from, time_, first, [&](const ClipEvent& e) {
        return callClipEvent(*this, e) && generation_ == generation;
    });
}

// Spends the step's distance across as many points as it reaches. At 2 m/s and 0.5 s it has 1 m: a
// point 0.25 m away is reached and 0.75 m goes into the next leg.
void ClipPlayer::walk(const ClipPath& path, float dt) {
    const size_t n = path.points.size();
    const Vec3 start = object().position();
    Vec3 at = start;
    float left = path.speed * dt;  // m
    size_t stillHops = 0;          // points reached without moving: all of a loop on one spot ends the step
    while (left > 0 && walking_ && nextPoint_ < n && stillHops <= n) {
        const Vec3 to = path.points[nextPoint_];
        const float d = distance(at, to);
        // left is above 0 here, so d is too and the division is sound.
        if (d > left) {
            at = at + (to - at) * (left / d);
            break;
        }
        at = to;
        left -= d;
        // On a loop whose points coincide left would never shrink; more than n still hops in a row
        // end the loop.
        stillHops = d > 1e-6f ? 0 : stillHops + 1;
        if (++nextPoint_ == n) {
            if (path.loop) nextPoint_ = 0;
            else walking_ = false;
        }
    }
    object().setPosition(at);
    // Height is dropped so that slopes do not tilt the object. The facing follows the whole step's
    // movement, and a step with almost none keeps the old rotation.
    const Vec3 flat{at.x - start.x, 0, at.z - start.z};
    if (path.turn && length(flat) > 1e-6f) object().setRotation(Quat::lookRotation(flat));
}

JsonValue ClipPlayer::scriptValue() const { return currentName_.empty() ? JsonValue::null() : JsonValue::string(currentName_); }

bool ClipPlayer::readProperty(std::string_view name, JsonValue& out) const {
    if (name == "clip") {
        out = scriptValue();
        return true;
    }
    if (name == "playing") {
        out = JsonValue::boolean(playing());
        return true;
    }
    return false;
}

void ClipPlayer::checkContent(ClassCheck& check) const {
    for (size_t i = 0; i < clips.size(); ++i) {
        const PlayerClip& c = clips[i];
        const std::string at = "clips[" + std::to_string(i) + "]";
        if (c.name.empty()) check.fail(at + ".name", "names the clip for Play: write \"name\": \"Walking\"");
        // Each clip is compared with those before it, so a third clip of one name gives two
        // faults.
        for (size_t j = 0; j < i; ++j)
            if (!c.name.empty() && clips[j].name == c.name)
                check.fail(at + ".name", "a second clip named \"" + c.name + "\" (the first is clips[" + std::to_string(j) + "])");
        if (!c.clip) {
            check.fail(at + ".clip", "is required: an animation clip (\"anim/TeacherWalk\")");
            continue;
        }
        checkClipOnObject(check, at + ".clip", c.clip.get(), "");
        const ClipPath& p = c.path;
        if (p.points.empty()) continue;
        // Written as a negation so that NaN fails as well; the second test catches infinity.
        if (!(p.speed > 0) || !std::isfinite(p.speed))
            check.fail(at + ".path.speed", "must be a finite number of m/s above 0, got " + std::to_string(p.speed));
        for (size_t k = 0; k < p.points.size(); ++k)
            if (!std::isfinite(p.points[k].x) || !std::isfinite(p.points[k].y) || !std::isfinite(p.points[k].z))
                check.fail(at + ".path.points[" + std::to_string(k) + "]", "is not a finite point");
        // advance poses the clip after walking, so a track on the object itself would overwrite
        // what the path has just set.
        if (auto data = clipData(c.clip.get())) {
            if (data->track("", TrackProperty::Position))
                check.fail(at + ".path", "the clip moves the object's own position, and so does the path; animate a child instead");
            if (p.turn && data->track("", TrackProperty::Rotation))
                check.fail(at + ".path.turn", "the clip turns the object itself, and so does the path when it turns; "
                                              "animate a child, or write \"turn\": false");
        }
    }
}

}  // namespace ph
