#pragma once
// A particle effect on its object: fire, smoke, hail, an explosion, the sparks of a
// smashed laptop (particle_presets.h names them). It plays while it is enabled on an
// active object: each time it starts playing it lets out its preset's burst, then its
// rate. Switched off, it lets out no more, and those alive run out their lives; they
// are still drawn until then.
//
// Particles move in world space (those alive stay where they are when the object
// moves), by the game delta in the motion step (the effects service, effects.h): at
// time scale 0 they stand still, none is born and none dies. The object's position,
// rotation and scale place the preset's box and turn and scale its velocities and
// sizes: a hail object scaled by 2 covers a square twice as wide.
//
// Headless they exist, move and count, and draw nothing. Scripts read `live`, the
// number alive now; it reads as that number. Each effect draws its randomness from a
// seed of its creation order, so the same scene and script run alike every time.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/particle_presets.h"

namespace ph {

class ClassCheck;

struct Particle {
    Vec3 position;  // m, world
    Vec3 velocity;  // m/s, world
    float age;      // s, < life
    float life;     // s
    float size;     // m across at birth; the preset's end size scaled alike at death
    float endSize;  // m
};

class Particles : public Component {
public:
    // --- scene-set ---------------------------------------------------------
    std::string preset;  // required: "Fire", "WhiteSmoke", "GreenSmoke", "Hail", "Explosion", "LaptopShock"

    // --- lifecycle ---------------------------------------------------------
    void wake() override;             // takes its preset, joins the effects service
    void onEnable() override;         // starts playing: the burst is due
    void onDisable() override;        // stops letting particles out
    void onFieldsWritten() override;  // a script named another preset

    // --- operations (clip events, buttons, delayed calls) --------------------
    // Lets out the preset's burst again, in the next motion step, while it plays (a
    // looping clip's event sets off an explosion every loop); otherwise nothing.
    void Burst();

    // --- reading -----------------------------------------------------------
    int live() const { return int(live_); }
    std::span<const Particle> particles() const { return {pool_.data(), live_}; }
    const ParticlePreset* presetInfo() const { return preset_; }
    // Its colour at its age, by the preset.
    Colour colourOf(const Particle& p) const;
    // m across at its age.
    float sizeOf(const Particle& p) const;

    JsonValue scriptValue() const override;  // the number alive
    bool readProperty(std::string_view name, JsonValue& out) const override;  // "live"

    void checkContent(ClassCheck& check) const;

    // --- the effects service's motion step -----------------------------------
    // Ages and moves those alive, then, while playing, lets out what is due. dt > 0.
    void advance(float dt);

private:
    void takePreset();
    void emit(int count, float dt);
    float random01();  // [0, 1)

    const ParticlePreset* preset_ = nullptr;  // null: an unknown name; nothing plays
    std::vector<Particle> pool_;              // sized to the preset's capacity; the first live_ are alive
    size_t live_ = 0;
    double owed_ = 0;      // particles due by the rate but not yet let out: the fraction of one
    bool burstDue_ = false;
    uint32_t random_ = 0;  // xorshift state, never 0
};

}  // namespace ph
