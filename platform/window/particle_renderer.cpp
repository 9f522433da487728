/*
 * Draws the world's live particles as instanced quads, in at most two draw calls per view. Once a
 * frame, prepare() gathers them from Effects into one buffer, the alpha-blended group first and
 * the additive one behind it, and notes the size of each. draw() only reads that result, so it can
 * run for several views after one prepare(). init() has to succeed first, and all of it needs the
 * OpenGL context current.
 */
#include "platform/window/particle_renderer.h"

#include <algorithm>

#include "platform/core/effects.h"
#include "platform/core/particles.h"
#include "platform/core/world.h"
#include "platform/window/gl_program.h"
#include "platform/window/scene_renderer.h"

namespace ph {

namespace {

// A quad of four corners from the vertex id, placed per instance.
const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec4 iPositionSize;
layout(location = 1) in vec4 iColour;
layout(location = 2) in vec4 iVelocityStreak;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uEye;
out vec2 vCorner;
out vec4 vColour;
// s: how long a streak's trail is, as a short exposure of a falling stone would show it.
const float kExposure = 0.04;
// The widest a particle may look, as a fraction of its distance (about 4.6 degrees): one
// that passes by the eye stays a speck, not a smear over the view.
const float kMaxAngle = 0.08;
// m: streaks fade in from kNear to kClear from the eye, and out from kFar to kGone, so
// hail neither smears the lens nor piles up into a glow on the horizon.
const float kNear = 1.0, kClear = 4.0, kFar = 30.0, kGone = 55.0;
void main() {
    vec2 c = vec2((gl_VertexID & 1) == 1 ? 0.5 : -0.5, (gl_VertexID & 2) == 2 ? 0.5 : -0.5);
    vec3 p = iPositionSize.xyz;
    float distance = length(uEye - p);
    float size = min(iPositionSize.w, distance * kMaxAngle);
    vec3 right = uRight, up = uUp;
    float along = size;
    float fade = 1.0;
    vec3 v = iVelocityStreak.xyz;
    if (iVelocityStreak.w > 0.5 && dot(v, v) > 1e-6) {
        up = normalize(v);
        vec3 side = cross(up, uEye - p);
        right = dot(side, side) > 1e-10 ? normalize(side) : uRight;
        along = min(size + length(v) * kExposure, distance * kMaxAngle * 4.0);
        fade = smoothstep(kNear, kClear, distance) * (1.0 - smoothstep(kFar, kGone, distance));
        // A streak falling towards the eye is seen end on, its trail stretched over the
        // view by perspective: it fades out as it lines up with the eye.
        float endOn = abs(dot(up, (uEye - p) / max(distance, 1e-4)));
        fade *= 1.0 - smoothstep(0.6, 0.9, endOn);
    }
    gl_Position = uViewProjection * vec4(p + right * (c.x * size) + up * (c.y * along), 1.0);
    vCorner = c * 2.0;
    vColour = vec4(iColour.rgb, iColour.a * fade);
}
)";

// Soft at the rim: full at the centre, nothing at the edge of the quad's circle.
const char* kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColour;
out vec4 fragColour;
void main() {
    float edge = clamp(1.0 - length(vCorner), 0.0, 1.0);
    float a = vColour.a * edge * edge * (3.0 - 2.0 * edge);
    if (a <= 0.002) discard;
    fragColour = vec4(vColour.rgb, a);
}
)";

}  // namespace

// The instance attributes of the bound VAO read the bound buffer from instance `first`.
void ParticleRenderer::pointAt(size_t first) {
    // The instanced draw call used here has no first-instance argument, so a group further into
    // the buffer is reached by moving the attributes' start. For `first` 300, each attribute
    // begins 300 records in.
    const size_t base = first * sizeof(Instance);
    // Four floats are read from `position`, so `size` has to follow it directly in Instance to
    // arrive as w. The same holds for the streak flag after `velocity`.
    gl::floatAttribute(0, 4, sizeof(Instance), base + offsetof(Instance, position), 1);
    gl::floatAttribute(1, 4, sizeof(Instance), base + offsetof(Instance, colour), 1);
    gl::floatAttribute(2, 4, sizeof(Instance), base + offsetof(Instance, velocity), 1);
}

// Owns the OpenGL objects. Deleting name 0 does nothing, so this also cleans up after an init()
// that failed halfway.
struct ParticleRenderer::Gl {
    GLuint program = 0, vao = 0, buffer = 0;
    GLint viewProjection = -1, right = -1, up = -1, eye = -1;
    size_t capacity = 0;  // bytes
    ~Gl() {
        glDeleteBuffers(1, &buffer);
        glDeleteVertexArrays(1, &vao);
        glDeleteProgram(program);
    }
};

// Defaulted here rather than in the header because destroying the owned Gl needs its full
// definition.
ParticleRenderer::ParticleRenderer() = default;
ParticleRenderer::~ParticleRenderer() = default;

bool ParticleRenderer::init(std::string& error) {
    gl_ = std::make_unique<Gl>();
    Gl& g = *gl_;
    g.program = gl::program(kParticleVertex, kParticleFragment, "particles", error);
    if (!g.program) return false;
    g.viewProjection = glGetUniformLocation(g.program, "uViewProjection");
    g.right = glGetUniformLocation(g.program, "uRight");
    g.up = glGetUniformLocation(g.program, "uUp");
    g.eye = glGetUniformLocation(g.program, "uEye");
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.buffer);
    glBindVertexArray(g.vao);
    pointAt(0);
    glBindVertexArray(0);
    // Starting room only; both lists grow past it when there are more particles.
    gathered_.reserve(2048);
    adding_.reserve(1024);
    return true;
}

void ParticleRenderer::prepare(World& world) {
    // Cleared before the early return, so a world without Effects draws nothing rather than last
    // frame's particles.
    gathered_.clear();
    adding_.clear();
    alpha_ = additive_ = 0;
    const Effects* effects = world.service<Effects>();
    if (!effects) return;
    for (const Ref<Particles>& ref : effects->particles()) {
        const Particles* fx = ref.get();
        // Skips effects that are gone, have nothing alive or have no preset, which is dereferenced
        // next.
        if (!fx || fx->live() == 0 || !fx->presetInfo()) continue;
        const ParticlePreset& preset = *fx->presetInfo();
        // Grouped by blend mode because the blend function can't change within a draw call.
        std::vector<Instance>& into = preset.blend == ParticleBlend::Additive ? adding_ : gathered_;
        for (const Particle& p : fx->particles()) {
            const Colour c = fx->colourOf(p);
            into.push_back({{p.position.x, p.position.y, p.position.z},
                            fx->sizeOf(p),
                            {c.r, c.g, c.b, c.a},
                            {p.velocity.x, p.velocity.y, p.velocity.z},
                            preset.streak ? 1.0f : 0.0f});
        }
    }
    // Counted before the lists are joined, since gathered_ holds both groups afterwards. With 300
    // alpha and 120 additive particles the buffer gets 420 records, and the additive ones start at
    // 300.
    alpha_ = gathered_.size();
    additive_ = adding_.size();
    gathered_.insert(gathered_.end(), adding_.begin(), adding_.end());
    if (gathered_.empty()) return;
    Gl& g = *gl_;
    const size_t bytes = gathered_.size() * sizeof(Instance);
    glBindBuffer(GL_ARRAY_BUFFER, g.buffer);
    // Orphaned each frame, so the driver need not wait for last frame's draws.
    g.capacity = std::max(bytes, g.capacity);
    // The capacity never shrinks, so the buffer may be larger than this frame's data; only the
    // first `bytes` are written, and the group counts keep draws within them.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), gathered_.data());
}

void ParticleRenderer::draw(const View& view) {
    // Reset before the early return, so a view with no particles reports 0.
    drawCalls_ = 0;
    if (gathered_.empty()) return;
    Gl& g = *gl_;
    const Mat4 vp = view.projection * view.view;
    // The view's rows are the camera's axes in the world (its third row mirrored).
    const Mat4& v = view.view;
    // The view matrix takes the eye to the origin, so the fourth column of its inverse is the
    // eye's position in the world.
    const Mat4 eye = v.inverse();
    glViewport(view.x, view.y, view.width, view.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.x, view.y, view.width, view.height);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Particles are tested against the depth already drawn but write none: the scene hides them,
    // yet they don't cut holes in each other. The solid scene therefore has to be drawn first.
    glDepthMask(GL_FALSE);
    // Streaks and plain quads wind opposite ways. With the eye looking along +z and a velocity
    // straight up, the shader's cross product gives -x as `right`, while uRight is +x, so culling
    // would drop one of the two kinds.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glUseProgram(g.program);
    glUniformMatrix4fv(g.viewProjection, 1, GL_FALSE, vp.m);
    glUniform3f(g.right, v.at(0, 0), v.at(0, 1), v.at(0, 2));
    glUniform3f(g.up, v.at(1, 0), v.at(1, 1), v.at(1, 2));
    glUniform3f(g.eye, eye.at(0, 3), eye.at(1, 3), eye.at(2, 3));
    glBindVertexArray(g.vao);
    // A vertex array does not restore the array buffer binding, and pointAt() reads whichever
    // buffer is bound.
    glBindBuffer(GL_ARRAY_BUFFER, g.buffer);
    if (alpha_ > 0) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Set again for each draw, because an additive group in the previous one left the
        // attributes starting at its own first record.
        pointAt(0);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(alpha_));
        ++drawCalls_;
    }
    if (additive_ > 0) {
        // Adds the colour, weighted by alpha, to what is there without darkening it, so the order
        // within this group doesn't matter.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        pointAt(alpha_);  // the adding group follows the other in the buffer
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(additive_));
        ++drawCalls_;
    }
    glBindVertexArray(0);
    // Depth writes go back on because glClear obeys the depth mask too; left off, the next depth
    // clear would do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace ph
