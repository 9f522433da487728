#pragma once
// Draws the particles of every effect (core/particles.h) over the scene of each view:
// soft round sprites facing the camera, or, for a preset that streaks (hail), drawn out
// along the particle's velocity. Smoke and hail cover what is behind them by their
// alpha; fire and sparks add their light. They test depth against the scene but do not
// write it, so they never hide one another. An effect switched off is drawn until its
// last particle has run out. Allocation-free per frame once its list has grown.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace ph {

class World;
struct View;

class ParticleRenderer {
public:
    ParticleRenderer();
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    // With the context current. False with `error` when the shader does not build.
    bool init(std::string& error);
    // Once a frame: gathers every particle alive and uploads them.
    void prepare(World& world);
    // Over the scene already drawn in `view` (its depth kept).
    void draw(const View& view);

    int particles() const { return int(alpha_ + additive_); }  // gathered this frame
    int drawCalls() const { return drawCalls_; }                // in the last draw()

private:
    struct Gl;
    struct Instance {
        float position[3];  // m, world
        float size;         // m across
        float colour[4];
        float velocity[3];  // m/s
        float streak;       // 1: drawn out along the velocity
    };
    static void pointAt(size_t first);
    std::unique_ptr<Gl> gl_;
    std::vector<Instance> gathered_;  // those that cover by alpha first, then those that add
    std::vector<Instance> adding_;    // scratch for the second group
    size_t alpha_ = 0, additive_ = 0;
    int drawCalls_ = 0;
};

}  // namespace ph
