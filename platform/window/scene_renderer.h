#pragma once
// Draws the scene for each camera view: the sky box, then every mesh of the RenderList
// and every part of each teacher figure (core/figure.h) lit by the lights, in instanced
// batches (one draw per shape, texture and kind), opaque ones first, then those whose
// colour is see-through. The brightest directional light casts shadows through one
// shadow map round the largest view's eye; lamps (point lights) cast none.
// Allocation-free per frame once its lists have grown to the scene.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/figure.h"
#include "platform/core/math.h"
#include "platform/window/mat4.h"

namespace ph {

class HighlightEffect;
class Mesh;
class TextureCache;
struct ShapeParts;
class World;

// One camera's view into the drawable.
struct View {
    Mat4 view, projection;
    int x = 0, y = 0, width = 1, height = 1;  // px of the drawable from its bottom left
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // With the context current. False with `error` when a shader does not build.
    bool init(std::string& error);

    // Once a frame: gathers the meshes, their materials and the lights.
    void prepare(World& world, TextureCache& textures);
    // Whether the brightest light casts shadows (on by default; a setting turns them off).
    void setShadows(bool on) { shadowsOn_ = on; }
    bool shadows() const { return shadowsOn_; }
    // After prepare(), before the views are drawn: the shadow map round the eye of the
    // largest of `views`. Drawn again only when the light, a caster or the square it
    // covers has changed since; a frame that changes none of them costs no pass.
    void drawShadowMap(std::span<const View> views);
    // The prepared frame as `view` sees it, into its rectangle (cleared first).
    void draw(const View& view);
    // The outline of every highlight effect drawn now (core/highlight_effect.h) round
    // its object's meshes, over what `view` shows: last, over the particles too.
    void drawOutlines(const View& view);

    // The benchmark's yardstick: `models` as one unlit instanced draw of the unit box,
    // one colour, no texture, no light; into `view` (cleared first, no sky).
    void drawUnlitBoxes(std::span<const Mat4> models, Colour colour, const View& view);

    struct Stats {
        int drawCalls = 0;  // in the last draw()
        int instances = 0;  // shape parts drawn
    };
    Stats stats() const { return stats_; }
    // How often the shadow map has been drawn since init (once per change, not per
    // frame), and how many of its texels in all: a caster that moves redraws its own.
    int64_t shadowMapDraws() const { return shadowMapDraws_; }
    int64_t shadowTexelsDrawn() const { return shadowTexelsDrawn_; }

private:
    struct Gl;
    struct Instance {
        float model[16];
        float colour[4];
        float tiling[2];
        float pad[2];
    };
    struct Entry {
        uint64_t key;     // batch: transparent, unit shape, mirrored, unlit, casting none, texture
        uint32_t index;   // into gathered_
    };
    struct Batch {
        uint64_t key;
        uint32_t texture;
        uint8_t shape;
        bool unlit, mirrored, transparent;
        bool casts;  // into the shadow map: lit, solid and not kept out by its mesh
        uint32_t first, count;  // instances in the buffer
    };
    void drawSky(const View& view);
    // One drawn thing's shape parts as instances, under its world matrix.
    void gather(const Mat4& world, const ShapeParts& parts, Colour colour, Vec2 tiling, bool unlit, bool casts,
                uint32_t texture, bool mirrored);
    // The parts of every figure enabled on an active object, lit, untextured.
    void gatherFigures(World& world);
    // Sorts what was gathered into batches.
    void order();
    // The meshes of each highlight effect drawn now, after the batches in the buffer.
    void gatherOutlines(World& world);
    void upload();
    // Whether the casting batches are the ones of the last shadow pass, each as long
    // (their instances may have moved); keeps this frame's for the next.
    bool castersAsBefore();

    std::unique_ptr<Gl> gl_;
    std::vector<Instance> gathered_, ordered_;
    std::vector<Entry> entries_;
    std::vector<Batch> batches_;
    std::array<Figure::WorldPart, kFigurePartCount> figureParts_;  // scratch
    struct OutlineRun {
        uint32_t first, count;  // instances in the buffer
        uint8_t shape;
    };
    struct Outline {
        Colour colour;
        float width;  // px
        uint32_t firstRun, runCount;
    };
    std::vector<OutlineRun> outlineRuns_;
    std::vector<Outline> outlines_;
    std::vector<HighlightEffect*> highlights_;  // scratch
    std::vector<const Mesh*> outlineMeshes_;    // scratch
    Stats stats_;
    bool shadowsOn_ = true;
    int64_t shadowMapDraws_ = 0, shadowTexelsDrawn_ = 0;
    // The casting instances of the last shadow pass, in batch order, and the batches'
    // keys and lengths then and now (scratch), to find what moved.
    std::vector<Instance> castersBefore_;
    std::vector<uint64_t> casterLayoutBefore_, casterLayout_;
    // What the last pass drew: the casters reaching its texels, in runs of one shape.
    struct ShadowRun {
        uint32_t first, count;
        uint8_t shape;
    };
    std::vector<Instance> shadowDrawn_;
    std::vector<ShadowRun> shadowRuns_;
    // The solid lit meshes that cast no shadow, as boxes in the world: the ceilings
    // (and the upper floors laid on them) one of which may hang over the eye, and
    // between which a lamp lights its storey.
    struct Ceiling {
        float x0, x1, z0, z1;  // m
        float bottom, top;     // m, y
    };
    std::vector<Ceiling> ceilings_;
};

}  // namespace ph
