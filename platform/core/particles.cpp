/*
 * Simulates one effect in a pool whose first live_ entries are the living particles. Waking picks
 * the preset, seeds the random state and joins the effects service; enabling, disabling and Burst
 * just set what is due. Each motion step then goes through advance, which ages and moves the
 * living first and afterwards emits what the burst flag and the rate owe. With an unknown preset
 * nothing is emitted and the live count is zero.
 */
#include "platform/core/particles.h"

#include <algorithm>

#include "platform/content/class_check.h"
#include "platform/content/scene_check.h"
#include "platform/core/effects.h"
#include "platform/core/world.h"

namespace ph {

PH_COMPONENT(Particles, PH_FIELD(preset), PH_OP(Burst), PH_PROPERTY(live), PH_CHECK(checkContent));

void Particles::wake() {
    // The seed of its creation order: the same scene lets out the same particles.
    random_ = uint32_t(creationOrder() * 2654435761u) ^ 0x9E3779B9u;
    // Xorshift maps zero to zero. From such a seed random01 would always give 0, and the rejection
    // loop in emit would never end: every try would be (-1, -1, -1), whose squared length is 3.
    if (random_ == 0) random_ = 1;
    takePreset();
    Effects::of(world()).add(*this);
}

void Particles::takePreset() {
    preset_ = findParticlePreset(preset);
    if (!preset_) {
        log("Particles: no preset \"" + preset + "\" on " + object().path() + "; it plays nothing");
        live_ = 0;
        return;
    }
    const size_t capacity = size_t(particleCapacity(*preset_));
    // The pool grows but never shrinks. Going from Hail (capacity 526) to Fire (68) keeps 526
    // slots, and the line below cuts the living to 68.
    if (pool_.size() < capacity) pool_.resize(capacity);
    live_ = std::min(live_, capacity);
}

void Particles::onFieldsWritten() {
    if (preset_ && preset_->name == preset) return;
    takePreset();
}

void Particles::onEnable() {
    burstDue_ = true;
    owed_ = 1;  // the first particle of the rate comes in the first step: it shows at once
}

void Particles::Burst() {
    // A flag, not a count: several calls before the next step still give one burst.
    if (isActiveAndEnabled()) burstDue_ = true;
}

void Particles::onDisable() {
    burstDue_ = false;
    owed_ = 0;
}

float Particles::random01() {
    uint32_t x = random_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    random_ = x;
    return float(x >> 8) * (1.0f / 16777216.0f);
}

void Particles::advance(float dt) {
    // 1. age and move those alive; the dead give their place to the last alive
    const Vec3 accel = preset_ ? preset_->acceleration : Vec3{};
    // Clamped at zero, or a long step would reverse the motion: drag 2.5 over 0.5 s gives 1 - 1.25
    // = -0.25.
    const float keep = preset_ ? std::max(0.0f, 1 - preset_->drag * dt) : 1.0f;
    for (size_t i = 0; i < live_;) {
        Particle& p = pool_[i];
        p.age += dt;
        if (p.age >= p.life) {
            // The particle moved into this slot has not been aged yet in this step, so i stays put
            // and the loop looks at the slot again.
            p = pool_[--live_];
            continue;
        }
        p.velocity = p.velocity * keep + accel * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    // 2. while playing, let out the burst and what the rate owes
    if (!preset_ || !isActiveAndEnabled()) return;
    int count = 0;
    if (burstDue_) {
        count += preset_->burst;
        burstDue_ = false;
    }
    if (preset_->rate > 0) {
        // The fraction carries over between steps. At 18 per second and steps of 1/60 s, the first
        // makes 1 + 0.3 = 1.3: one particle goes out and 0.3 stays owed.
        owed_ += double(preset_->rate) * dt;
        const int due = int(owed_);
        owed_ -= due;
        count += due;
    }
    emit(count, dt);
}

void Particles::emit(int count, float dt) {
    const ParticlePreset& ps = *preset_;
    const Object& o = object();
    const Quat rot = o.rotation();
    const Vec3 scale = o.lossyScale();
    const float sizeScale = (std::fabs(scale.x) + std::fabs(scale.y) + std::fabs(scale.z)) / 3;
    auto signedUnit = [&] { return random01() * 2 - 1; };
    // Particles that find the pool full are dropped, not postponed: advance has already taken them
    // off owed_ and cleared the burst flag.
    for (int n = 0; n < count && live_ < pool_.size(); ++n) {
        Particle& p = pool_[live_++];
        const Vec3 local = ps.centre + Vec3{signedUnit(), signedUnit(), signedUnit()} * ps.extent;
        // A random direction in the ball, by rejection: a handful of tries at most.
        Vec3 ball;
        do ball = {signedUnit(), signedUnit(), signedUnit()};
        while (dot(ball, ball) > 1);
        p.velocity = rot * (ps.velocity * scale) + ball * (ps.spread * sizeScale);
        p.life = ps.lifeMin + (ps.lifeMax - ps.lifeMin) * random01();
        const float grain = 0.75f + 0.5f * random01();  // no two quite alike
        p.size = ps.sizeStart * sizeScale * grain;
        p.endSize = ps.sizeEnd * sizeScale * grain;
        // Born somewhere within this step, not all at its start: no bands in a stream.
        p.age = dt * random01();
        // Moves it on by the part of the step it has already lived, to match its starting age.
        p.position = o.transformPoint(local) + p.velocity * p.age;
    }
}

Colour Particles::colourOf(const Particle& p) const {
    if (!preset_) return {};
    const float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
    const Colour a = preset_->colourStart, b = preset_->colourEnd;
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float Particles::sizeOf(const Particle& p) const {
    const float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
    return p.size + (p.endSize - p.size) * t;
}

JsonValue Particles::scriptValue() const { return JsonValue::integer(int64_t(live_)); }

bool Particles::readProperty(std::string_view name, JsonValue& out) const {
    if (name != "live") return false;
    out = JsonValue::integer(int64_t(live_));
    return true;
}

void Particles::checkContent(ClassCheck& check) const {
    if (findParticlePreset(preset)) return;
    std::vector<std::string> names;
    for (const ParticlePreset& p : particlePresets()) names.emplace_back(p.name);
    const std::string list = " (presets: " + nameList(names, names.size()) + ")";
    if (preset.empty()) {
        check.fail("preset", "is required: the effect to play" + list);
        return;
    }
    // A name with a suggestion gets that hint alone; without one the message lists every preset.
    const std::string hint = didYouMean(preset, names);
    check.fail("preset", "there is no preset \"" + preset + "\"" + (hint.empty() ? list : hint));
}

}  // namespace ph
