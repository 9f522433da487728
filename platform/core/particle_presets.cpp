#include "platform/core/particle_presets.h"

#include <cmath>

namespace ph {

namespace {

constexpr float kLongestSmoothStep = 1.0f / 30;  // s

// Hail falls from 10 m over a 30 m square and lands when its life ends.
constexpr float kHailDrop = 10;    // m
constexpr float kHailSpeed = 14;   // m/s
constexpr float kHailLife = kHailDrop / kHailSpeed;

constexpr ParticlePreset kPresets[] = {
    {.name = "Fire", .rate = 70, .burst = 0, .lifeMin = 0.5f, .lifeMax = 0.9f,
     .centre = {0, 0.05f, 0}, .extent = {0.25f, 0.02f, 0.25f}, .velocity = {0, 1.1f, 0}, .spread = 0.3f,
     .acceleration = {0, 0.8f, 0}, .drag = 0.5f, .sizeStart = 0.34f, .sizeEnd = 0.06f,
     .colourStart = {1, 0.78f, 0.22f, 1}, .colourEnd = {0.85f, 0.15f, 0.04f, 0},
     .blend = ParticleBlend::Additive, .streak = false},
    {.name = "WhiteSmoke", .rate = 18, .burst = 0, .lifeMin = 2, .lifeMax = 3,
     .centre = {0, 0.1f, 0}, .extent = {0.4f, 0.05f, 0.4f}, .velocity = {0, 0.45f, 0}, .spread = 0.15f,
     .acceleration = {0, 0.1f, 0}, .drag = 0.3f, .sizeStart = 0.35f, .sizeEnd = 1.3f,
     .colourStart = {0.96f, 0.96f, 0.96f, 0.55f}, .colourEnd = {1, 1, 1, 0},
     .blend = ParticleBlend::Alpha, .streak = false},
    {.name = "GreenSmoke", .rate = 26, .burst = 0, .lifeMin = 2.5f, .lifeMax = 3.5f,
     .centre = {0, 0.1f, 0}, .extent = {0.5f, 0.05f, 0.5f}, .velocity = {0, 0.35f, 0}, .spread = 0.25f,
     .acceleration = {0, 0.05f, 0}, .drag = 0.3f, .sizeStart = 0.35f, .sizeEnd = 1.2f,
     .colourStart = {0.42f, 0.86f, 0.28f, 0.45f}, .colourEnd = {0.3f, 0.65f, 0.2f, 0},
     .blend = ParticleBlend::Alpha, .streak = false},
    {.name = "Hail", .rate = 700, .burst = 0, .lifeMin = kHailLife, .lifeMax = kHailLife,
     .centre = {0, kHailDrop, 0}, .extent = {15, 0, 15}, .velocity = {0, -kHailSpeed, 0}, .spread = 0.5f,
     .acceleration = {0, 0, 0}, .drag = 0, .sizeStart = 0.05f, .sizeEnd = 0.05f,
     .colourStart = {0.86f, 0.9f, 1, 0.9f}, .colourEnd = {0.86f, 0.9f, 1, 0.9f},
     .blend = ParticleBlend::Alpha, .streak = true},
    // A fireball that turns to smoke: it covers what is behind it, so it shows on a
    // bright floor as on a dark one.
    {.name = "Explosion", .rate = 0, .burst = 140, .lifeMin = 0.5f, .lifeMax = 1.4f,
     .centre = {0, 0.4f, 0}, .extent = {0.2f, 0.2f, 0.2f}, .velocity = {0, 1.5f, 0}, .spread = 4.5f,
     .acceleration = {0, 0.5f, 0}, .drag = 2.5f, .sizeStart = 0.7f, .sizeEnd = 1.3f,
     .colourStart = {1, 0.72f, 0.2f, 0.95f}, .colourEnd = {0.25f, 0.22f, 0.2f, 0},
     .blend = ParticleBlend::Alpha, .streak = false},
    {.name = "LaptopShock", .rate = 60, .burst = 12, .lifeMin = 0.15f, .lifeMax = 0.4f,
     .centre = {0, 0.05f, 0}, .extent = {0.15f, 0.02f, 0.1f}, .velocity = {0, 1, 0}, .spread = 3,
     .acceleration = {0, -9.81f, 0}, .drag = 0.5f, .sizeStart = 0.1f, .sizeEnd = 0.03f,
     .colourStart = {0.75f, 0.9f, 1, 1}, .colourEnd = {1, 1, 1, 0},
     .blend = ParticleBlend::Additive, .streak = true},
};

}  // namespace

std::span<const ParticlePreset> particlePresets() { return kPresets; }

const ParticlePreset* findParticlePreset(std::string_view name) {
    for (const ParticlePreset& p : kPresets)
        if (p.name == name) return &p;
    return nullptr;
}

int particleCapacity(const ParticlePreset& p) {
    // Alive after a step: two bursts (a Burst while the last is still alive), those
    // the rate let out within a lifetime, plus up to a step's worth whose last moment
    // falls inside it, the fraction the rate carries and the first particle it gives at
    // once. Room for steps up to 1/30 s; a longer step (a window that stalls) may hold a
    // few back, which no one sees.
    return 2 * p.burst + int(std::ceil(p.rate * (p.lifeMax + kLongestSmoothStep))) + 2;
}

}  // namespace ph
