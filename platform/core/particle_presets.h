#pragma once
// The particle effects the scenes can name (Particles.preset), as a table in code:
// how many particles an effect makes, where and how fast they start, how they move,
// grow, fade and are drawn. Pure data and small helpers; particles.h runs them.
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/core/math.h"

namespace ph {

enum class ParticleBlend : uint8_t {
    Alpha,     // smoke, hail: covers what is behind by its alpha
    Additive,  // fire, sparks: adds its light
};

struct ParticlePreset {
    std::string_view name;   // as scene files write it: "Fire"
    float rate;              // particles/s while playing, >= 0; 0: the burst alone
    int burst;               // >= 0: particles at once each time it starts playing
    float lifeMin, lifeMax;  // s, 0 < min <= max
    Vec3 centre;             // m, object space: the middle of the box particles start in
    Vec3 extent;             // m, >= 0: that box's half sides
    Vec3 velocity;           // m/s, object space, at the start
    float spread;            // m/s, >= 0: plus a random velocity up to this, any way
    Vec3 acceleration;       // m/s², world: gravity, or the rise of warm smoke
    float drag;              // 1/s, >= 0: the share of velocity lost per second
    float sizeStart, sizeEnd;           // m, > 0: across, at birth and at death
    Colour colourStart, colourEnd;      // at birth and at death, in between linearly
    ParticleBlend blend;
    bool streak;             // drawn stretched along its velocity (falling hail)
};

// Every preset, in the order the docs list them.
std::span<const ParticlePreset> particlePresets();
// The preset of this name (exact, case-sensitive), or null.
const ParticlePreset* findParticlePreset(std::string_view name);
// The most particles it has alive at once: two bursts and a lifetime's worth of rate,
// with room for the steps of a frame rate of 30 or more.
int particleCapacity(const ParticlePreset& preset);

}  // namespace ph
