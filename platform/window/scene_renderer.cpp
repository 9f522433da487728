/*
 * Turns the world's meshes and figures into instance records, sorts them into batches that share a
 * shape, texture and state, and draws them with OpenGL. Once a frame prepare() gathers, sorts,
 * adds the outlined objects' instances behind the batches and uploads them all in one buffer.
 * drawShadowMap() then reads those batches to refresh the depth map, and draw() renders one view
 * with the map, the lights and the sky. drawOutlines() follows draw(), reusing the same buffer and
 * adding to its counts. init() must have succeeded first, and a GL context must be current
 * throughout.
 */
#include "platform/window/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/effects.h"
#include "platform/core/highlight_effect.h"
#include "platform/core/world.h"
#include "platform/ui/mesh.h"
#include "platform/ui/render_list.h"
#include "platform/ui/render_settings.h"
#include "platform/window/gl_program.h"
#include "platform/window/shapes.h"
#include "platform/window/texture_cache.h"

namespace ph {

namespace {

// --- shaders ---------------------------------------------------------------------

// Each instance's model matrix, a column an attribute (pointInstances), after the unit
// shape's position.
#define PH_SHAPE_AND_MODEL                     \
    "#version 330 core\n"                      \
    "layout(location = 0) in vec3 aPosition;\n" \
    "layout(location = 3) in vec4 iModel0;\n"   \
    "layout(location = 4) in vec4 iModel1;\n"   \
    "layout(location = 5) in vec4 iModel2;\n"   \
    "layout(location = 6) in vec4 iModel3;\n"

// The macro's string literals and this one join into one source, so the #version line still comes
// first. Locations 0 to 2 are set once per shape in init(), 3 to 8 before each draw in
// pointInstances(); a change here has to be made there too. Why the normal is divided twice: with
// a scale of 2 along x, c0 is (2, 0, 0) and dot(c0, c0) is 4, so x is multiplied by 2/4 = 0.5, the
// inverse scale a normal needs.
const char* kMeshVertex = PH_SHAPE_AND_MODEL R"(
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 7) in vec4 iColour;
layout(location = 8) in vec2 iTiling;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColour;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
    // The normal under a turn and a scale (no shear): each axis divided by its scale twice.
    vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
    vNormal = c0 * (aNormal.x / max(dot(c0, c0), 1e-12)) + c1 * (aNormal.y / max(dot(c1, c1), 1e-12)) +
              c2 * (aNormal.z / max(dot(c2, c2), 1e-12));
    vUv = vec2(aUv.x, 1.0 - aUv.y) * iTiling;  // textures are stored top row first
    vColour = iColour;
}
)";

// Light directions are the way the light travels, hence the minus in the facing term. Ambient runs
// from 1.0 on a face looking up to 0.7 on one looking down. A lamp with a range of 10 m gives a
// quarter of its strength to a facing surface 5 m away: fade is 0.5, squared 0.25. A uShadowLight
// of -1 matches no light, so the map is then not sampled.
const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
uniform bool uUnlit;
uniform int uLightCount;
uniform vec3 uLightDirection[4];
uniform vec3 uLightColour[4];
uniform vec3 uAmbient;
uniform int uPointCount;
uniform vec3 uPointPosition[16];   // m
uniform vec3 uPointColour[16];
uniform float uPointRange[16];     // m, > 0
uniform vec2 uPointStorey[16];     // m: the y from which to which each lights (its floor and ceiling)
uniform int uShadowLight;          // the light the shadow map was drawn along; -1: none
uniform mat4 uShadowMatrix;        // world to the map: x, y across it and the depth, each 0..1
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;        // one texel of the map, in its 0..1 units
uniform float uShadowOffset;       // m along the normal: keeps a lit face clear of its own depth
out vec4 fragColour;
// How much of the shadow light reaches this point, 0..1: four taps two texels apart
// round it, each filtered over its four texels, so the edge is soft over four texels.
float sunReaching(vec3 n) {
    vec4 s = uShadowMatrix * vec4(vWorld + n * uShadowOffset, 1.0);
    vec2 rim = abs(s.xy - 0.5) * 2.0;
    float edge = max(rim.x, rim.y);
    if (edge >= 1.0 || s.z >= 1.0) return 1.0;  // outside the map: unshaded
    float lit = texture(uShadowMap, vec3(s.xy + vec2(-1.0, -1.0) * uShadowTexel, s.z)) +
                texture(uShadowMap, vec3(s.xy + vec2(1.0, -1.0) * uShadowTexel, s.z)) +
                texture(uShadowMap, vec3(s.xy + vec2(1.0, 1.0) * uShadowTexel, s.z)) +
                texture(uShadowMap, vec3(s.xy + vec2(-1.0, 1.0) * uShadowTexel, s.z));
    // Faded out toward the map's rim, so a shadow does not snap off where the map ends.
    return mix(lit * 0.25, 1.0, smoothstep(0.85, 1.0, edge));
}
void main() {
    vec4 base = texture(uTexture, vUv) * vColour;
    if (uUnlit) {
        fragColour = base;
        return;
    }
    vec3 n = normalize(vNormal);
    // Ambient a little stronger from above than from below, so floors and ceilings differ.
    vec3 light = uAmbient * (0.85 + 0.15 * n.y);
    for (int i = 0; i < uLightCount; ++i) {
        float facing = max(dot(n, -uLightDirection[i]), 0.0);
        if (i == uShadowLight && facing > 0.0) facing *= sunReaching(n);
        light += uLightColour[i] * facing;
    }
    // Lamps: every way from their point, fading smoothly to nothing at their range.
    for (int i = 0; i < uPointCount; ++i) {
        vec3 to = uPointPosition[i] - vWorld;
        float d2 = dot(to, to), r = uPointRange[i];
        if (d2 >= r * r || vWorld.y < uPointStorey[i].x || vWorld.y > uPointStorey[i].y) continue;
        float d = sqrt(d2), fade = 1.0 - d / r;
        light += uPointColour[i] * (max(dot(n, to / max(d, 1e-4)), 0.0) * fade * fade);
    }
    fragColour = vec4(base.rgb * light, base.a);
}
)";

// The shadow map's pass: depth alone, seen along the light.
const char* kShadowVertex = PH_SHAPE_AND_MODEL R"(
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0)); }
)";

// Empty because depth is written without the fragment shader's help and the shadow framebuffer has
// no colour to write.
const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// The outline's two passes: the shape as it is (uWidth 0) for the stencil, then pushed
// out on the screen by uWidth px, each vertex away from its unit shape's centre.
const char* kOutlineVertex = PH_SHAPE_AND_MODEL R"(
uniform mat4 uViewProjection;
uniform vec2 uViewport;
uniform float uWidth;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 c = uViewProjection * (model * vec4(aPosition, 1.0));
    if (uWidth > 0.0) {
        vec3 outward = dot(aPosition, aPosition) > 1e-10 ? normalize(aPosition) : vec3(0.0, 1.0, 0.0);
        vec4 further = uViewProjection * (model * vec4(aPosition + outward * 0.05, 1.0));
        vec2 d = (further.xy / further.w - c.xy / c.w) * uViewport;
        if (c.w > 0.0 && further.w > 0.0 && dot(d, d) > 1e-12)
            c.xy += normalize(d) * (2.0 * uWidth / uViewport) * c.w;
    }
    gl_Position = c;
}
)";

// In the stencil pass the colour mask is off, so uColour matters only in the second pass.
const char* kOutlineFragment = R"(#version 330 core
uniform vec4 uColour;
out vec4 fragColour;
void main() { fragColour = uColour; }
)";

// A triangle over the whole viewport at the far plane, drawn after the opaque meshes so
// only the pixels they leave get shaded. The ray through each corner comes from the
// inverse view-projection; a perspective view's rays are linear across the screen, so
// interpolating them is exact.
const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
out vec3 vRay;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vec4 near = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vRay = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Straight ahead along +z gives uv (0.5, 0.5), the middle of the image; straight up gives v = 0,
// its top row. In the gradient, night is full at a luminance of 0.08 or less and gone at 0.3.
// Stars come from hashing the direction's cell: only hashes above 0.9965 light up, roughly one
// cell in 285, and since the cell depends on direction alone the stars stay put as the camera
// turns.
const char* kSkyFragment = R"(#version 330 core
in vec3 vRay;
uniform vec4 uColour;
uniform bool uTextured;
uniform sampler2D uTexture;
out vec4 fragColour;
const float kPi = 3.14159265;
void main() {
    vec3 d = normalize(vRay);
    if (uTextured) {
        // An equirectangular image: its top row the zenith, its middle the horizon.
        vec2 uv = vec2(atan(d.x, d.z) / (2.0 * kPi) + 0.5, acos(clamp(d.y, -1.0, 1.0)) / kPi);
        fragColour = vec4(texture(uTexture, uv).rgb * uColour.rgb, 1.0);
        return;
    }
    // A gradient from the colour overhead to a paler horizon and a darker ground; a dark
    // colour is a night sky, with stars.
    float lum = dot(uColour.rgb, vec3(0.3, 0.59, 0.11));
    float night = 1.0 - smoothstep(0.08, 0.3, lum);
    vec3 horizon = mix(uColour.rgb, vec3(0.93, 0.95, 1.0), mix(0.55, 0.15, night));
    vec3 ground = uColour.rgb * 0.45 + vec3(0.05);
    vec3 c = d.y >= 0.0 ? mix(horizon, uColour.rgb, pow(d.y, 0.6)) : mix(horizon, ground, pow(-d.y, 0.4));
    if (night > 0.0 && d.y > 0.05) {
        vec3 cell = floor(d * 220.0);
        float h = fract(sin(dot(cell, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
        c += vec3(smoothstep(0.9965, 1.0, h)) * night * 0.9;
    }
    fragColour = vec4(c, 1.0);
}
)";

// The GLSL arrays have literal sizes, and draw() uploads by these constants. Raising either one
// means changing the shader's arrays as well.
static_assert(Lighting::kMaxLights == 4 && Lighting::kMaxPointLights == 16, "the mesh shader's light arrays");

// Its luminance is 0.3 * 0.45 + 0.59 * 0.66 + 0.11 * 0.93 = 0.63, well above the sky shader's 0.3,
// so it shows no stars.
constexpr Colour kDefaultSky{0.45f, 0.66f, 0.93f, 1};  // no sky box set: a clear day

// Packs everything that forces a separate draw call into one number, highest bit most important
// when sorted: transparent (63), shape (56 to 62), mirrored (55), unlit (54), not casting (53),
// texture (0 to 31). An opaque, lit, casting part of shape 2 with texture 7 gets
// 0x0200000000000007; made transparent it gets 0x8200000000000007 and sorts behind all opaque
// ones. order() unpacks the same bits, so the two must change together.
uint64_t batchKey(bool transparent, UnitShape shape, bool mirrored, bool unlit, bool casts, uint32_t texture) {
    return uint64_t(transparent) << 63 | uint64_t(shape) << 56 | uint64_t(mirrored) << 55 | uint64_t(unlit) << 54 |
           uint64_t(!casts) << 53 | uint64_t(texture);
}

// The shadow map: kShadowMapSize texels a side over a square of kShadowSpan m round the
// eye, seen along the light. It follows the eye only when the eye strays kShadowSlack m
// from its centre, so a still scene draws it once; kShadowDepth m either way along the
// light from that centre hold the casters (nearer ones are clamped onto its near side).
constexpr int kShadowMapSize = 2048;   // texels
// Widening it covers more ground but makes each texel, and so each shadow edge, coarser.
constexpr float kShadowSpan = 80;      // m: 3.9 cm a texel
// The map reaches 40 m from its centre and begins to fade at 85 % of that, 34 m. With the eye 10 m
// off centre there are still 24 m of unfaded shadow on the short side.
constexpr float kShadowSlack = 10;     // m
// Clip depth -1..1 therefore spans 400 m along the light.
constexpr float kShadowDepth = 200;    // m
// Comes to 1.5 * 80 / 2048 m, about 5.9 cm, so it grows with the span and shrinks with a finer
// map.
constexpr float kShadowOffsetTexels = 1.5f;  // the normal offset, in texels

}  // namespace

// Holds the GL names and the state that lasts between frames. Names start at 0, which glDelete*
// ignores, and uniform locations at -1, which glUniform* ignores, so an instance that init() left
// half built can still be destroyed.
struct SceneRenderer::Gl {
    GLuint mesh = 0, sky = 0, outline = 0, shadow = 0;
    GLint shadowLightViewProjection = -1;
    // These belong to the mesh program, which samples the map; shadowLightViewProjection above
    // belongs to the program that draws it.
    GLint shadowLight = -1, shadowMatrix = -1, shadowMap = -1, shadowTexel = -1, shadowOffset = -1;
    GLuint shadowFramebuffer = 0, shadowDepth = 0;  // made at the first frame with shadows
    GLuint shadowInstances = 0;                     // the casters the pass draws
    size_t shadowInstanceCapacity = 0;              // bytes
    GLint outlineViewProjection = -1, outlineViewport = -1, outlineWidth = -1, outlineColour = -1;
    GLint viewProjection = -1, unlit = -1, lightCount = -1, lightDirection = -1, lightColour = -1, ambient = -1,
          texture = -1;
    GLint pointCount = -1, pointPosition = -1, pointColour = -1, pointRange = -1, pointStorey = -1;
    GLint skyInverse = -1, skyTint = -1, skyTextured = -1, skyTexture = -1;
    struct Shape {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
    };
    // Indexed by the UnitShape value, the same number that a batch key carries in bits 56 to 62.
    Shape shapes[size_t(UnitShape::Count)];
    // One buffer for the batches and, behind them, the outline runs. drawUnlitBoxes() overwrites
    // it.
    GLuint instances = 0;
    size_t instanceCapacity = 0;  // bytes
    // The sky triangle is made from gl_VertexID alone, but a core profile still wants a vertex
    // array bound to draw.
    GLuint emptyVao = 0;

    // The shadow map as last drawn: along `shadowDirection`, centred on (shadowU,
    // shadowV) across the light and shadowD along it (m). `shadowLightIndex` is this
    // frame's light in it, -1 for none.
    bool shadowValid = false;
    // Compared exactly with the light's direction, so the smallest turn of the light redraws the
    // whole map.
    Vec3 shadowDirection;
    float shadowU = 0, shadowV = 0, shadowD = 0;
    // Infinity when no ceiling was over the eye; infinity equals itself, so open air does not
    // count as a change from frame to frame.
    float shadowCeiling = 0;  // m: the y above which nothing cast
    Mat4 shadowLookup;  // world to the map's 0..1 units
    // Reset by each drawShadowMap() and set again even when the old map is kept, since draw()
    // takes it as the sign that there is a map to read.
    int shadowLightIndex = -1;

    // This frame's light and sky.
    Lighting lighting;
    Colour skyColour = kDefaultSky;
    // 0 picks the shader's gradient instead of an image.
    uint32_t skyTextureId = 0;
    // Taken from the texture cache in prepare(). Figures, the untextured sky and the unlit boxes
    // bind it, so that the texture lookup leaves their colour as it is.
    uint32_t white = 0;

    // Needs the context that made these objects to be current.
    ~Gl() {
        for (Shape& s : shapes) {
            glDeleteVertexArrays(1, &s.vao);
            glDeleteBuffers(1, &s.vertices);
            glDeleteBuffers(1, &s.indices);
        }
        glDeleteBuffers(1, &instances);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteProgram(mesh);
        glDeleteProgram(sky);
        glDeleteProgram(outline);
        glDeleteProgram(shadow);
        glDeleteFramebuffers(1, &shadowFramebuffer);
        glDeleteBuffers(1, &shadowInstances);
        glDeleteTextures(1, &shadowDepth);
    }
};

SceneRenderer::SceneRenderer() = default;
// Defined here, after Gl, because destroying gl_ needs the complete type.
SceneRenderer::~SceneRenderer() = default;

// Builds the programs one after another, each only if the one before it built, so `error` speaks
// of the first failure. On false, gl_ keeps whatever was made and the destructor frees it; the
// shapes and buffers do not exist yet, so nothing may be drawn.
bool SceneRenderer::init(std::string& error) {
    gl_ = std::make_unique<Gl>();
    Gl& g = *gl_;
    g.mesh = gl::program(kMeshVertex, kMeshFragment, "mesh", error);
    g.sky = g.mesh ? gl::program(kSkyVertex, kSkyFragment, "sky", error) : 0;
    g.outline = g.sky ? gl::program(kOutlineVertex, kOutlineFragment, "outline", error) : 0;
    g.shadow = g.outline ? gl::program(kShadowVertex, kShadowFragment, "shadow", error) : 0;
    if (!g.mesh || !g.sky || !g.outline || !g.shadow) return false;
    // A location is -1 if the shader compiler dropped the uniform as unused; setting it is then
    // silently ignored.
    g.shadowLightViewProjection = glGetUniformLocation(g.shadow, "uLightViewProjection");
    g.shadowLight = glGetUniformLocation(g.mesh, "uShadowLight");
    g.shadowMatrix = glGetUniformLocation(g.mesh, "uShadowMatrix");
    g.shadowMap = glGetUniformLocation(g.mesh, "uShadowMap");
    g.shadowTexel = glGetUniformLocation(g.mesh, "uShadowTexel");
    g.shadowOffset = glGetUniformLocation(g.mesh, "uShadowOffset");
    g.outlineViewProjection = glGetUniformLocation(g.outline, "uViewProjection");
    g.outlineViewport = glGetUniformLocation(g.outline, "uViewport");
    g.outlineWidth = glGetUniformLocation(g.outline, "uWidth");
    g.outlineColour = glGetUniformLocation(g.outline, "uColour");
    g.viewProjection = glGetUniformLocation(g.mesh, "uViewProjection");
    g.unlit = glGetUniformLocation(g.mesh, "uUnlit");
    g.lightCount = glGetUniformLocation(g.mesh, "uLightCount");
    g.lightDirection = glGetUniformLocation(g.mesh, "uLightDirection");
    g.lightColour = glGetUniformLocation(g.mesh, "uLightColour");
    g.ambient = glGetUniformLocation(g.mesh, "uAmbient");
    g.pointCount = glGetUniformLocation(g.mesh, "uPointCount");
    g.pointPosition = glGetUniformLocation(g.mesh, "uPointPosition");
    g.pointColour = glGetUniformLocation(g.mesh, "uPointColour");
    g.pointRange = glGetUniformLocation(g.mesh, "uPointRange");
    g.pointStorey = glGetUniformLocation(g.mesh, "uPointStorey");
    g.texture = glGetUniformLocation(g.mesh, "uTexture");
    g.skyInverse = glGetUniformLocation(g.sky, "uInverseViewProjection");
    g.skyTint = glGetUniformLocation(g.sky, "uColour");
    g.skyTextured = glGetUniformLocation(g.sky, "uTextured");
    g.skyTexture = glGetUniformLocation(g.sky, "uTexture");

    glGenBuffers(1, &g.instances);
    glGenBuffers(1, &g.shadowInstances);
    glGenVertexArrays(1, &g.emptyVao);
    // Gives each unit shape its own vertex array with attributes 0 to 2 and its index buffer. The
    // per-instance attributes are left out, as they point to a different place for each batch.
    for (size_t i = 0; i < size_t(UnitShape::Count); ++i) {
        const ShapeGeometry geo = makeShape(UnitShape(i));
        Gl::Shape& s = g.shapes[i];
        glGenVertexArrays(1, &s.vao);
        glBindVertexArray(s.vao);
        glGenBuffers(1, &s.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, s.vertices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(geo.vertices.size() * sizeof(ShapeVertex)), geo.vertices.data(),
                     GL_STATIC_DRAW);
        gl::floatAttribute(0, 3, sizeof(ShapeVertex), offsetof(ShapeVertex, position));
        gl::floatAttribute(1, 3, sizeof(ShapeVertex), offsetof(ShapeVertex, normal));
        gl::floatAttribute(2, 2, sizeof(ShapeVertex), offsetof(ShapeVertex, uv));
        glGenBuffers(1, &s.indices);
        // The element buffer binding is stored in the vertex array, so it has to be made while
        // s.vao is bound and must not be undone before that is unbound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.indices);
        // Indices are 16-bit, matching GL_UNSIGNED_SHORT in the draw calls; a shape can address at
        // most 65536 vertices.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(geo.indices.size() * sizeof(uint16_t)), geo.indices.data(),
                     GL_STATIC_DRAW);
        s.indexCount = GLsizei(geo.indices.size());
    }
    // Unbound so that later buffer calls cannot alter the last shape's vertex array.
    glBindVertexArray(0);
    // Starting sizes, not limits: the lists are cleared rather than freed each frame and grow when
    // a scene needs more.
    gathered_.reserve(512);
    ordered_.reserve(512);
    entries_.reserve(512);
    batches_.reserve(64);
    outlineRuns_.reserve(32);
    outlines_.reserve(8);
    highlights_.reserve(8);
    outlineMeshes_.reserve(64);
    ceilings_.reserve(64);
    return true;
}

// The order of the calls matters. Meshes and figures go into gathered_ and entries_, order() lays
// them out in ordered_, gatherOutlines() appends to that, and upload() sends the result. ceilings_
// is filled on the way for drawShadowMap() and draw(). Without a RenderList there are no meshes
// and the default lighting applies; without RenderSettings the materials fall back to their
// defaults.
void SceneRenderer::prepare(World& world, TextureCache& textures) {
    Gl& g = *gl_;
    // Set before gatherFigures(), which gives this texture to each figure part.
    g.white = textures.white();
    gathered_.clear();
    entries_.clear();
    ceilings_.clear();
    const RenderList* list = world.service<RenderList>();
    const RenderSettings* settings = world.service<RenderSettings>();
    g.lighting = list ? list->lighting() : defaultLighting();

    g.skyColour = kDefaultSky;
    g.skyTextureId = 0;
    if (settings && settings->skybox()) {
        const MaterialData sky = settings->material(settings->skybox());
        g.skyColour = sky.colour;
        if (sky.mainTexture) g.skyTextureId = textures.get(sky.mainTexture.get());
    }
    // One material looked up once a frame, however many meshes share it.
    const Asset* lastMaterial = nullptr;
    MaterialData material;
    for (const Mesh* m : list ? list->meshes() : std::span<Mesh* const>()) {
        // The lookup is reused only while neighbouring meshes share a material: for A, A, B, A it
        // runs three times. Null is looked up each time, because null also stands for nothing
        // looked up yet.
        if (m->material.get() != lastMaterial || !lastMaterial) {
            lastMaterial = m->material.get();
            material = settings ? settings->material(m->material) : materialDefaults(m->material.get());
        }
        const Object& o = m->object();
        const Vec3 scale = o.lossyScale();
        // Material and mesh tint multiply channel by channel, alpha included, so either can make
        // the mesh see-through.
        const Colour c{material.colour.r * m->colour.r, material.colour.g * m->colour.g,
                       material.colour.b * m->colour.b, material.colour.a * m->colour.a};
        const Mat4 placed = Mat4::trs(o.position(), o.rotation(), scale);
        // The last argument is true for an odd number of negative scales, which turns the faces'
        // winding round: (-1, 1, 1) is mirrored, (-1, -1, 1) is not.
        gather(placed, partsOf(*m), c, m->tiling, m->unlit, m->castShadows, textures.get(material.mainTexture.get()),
               scale.x * scale.y * scale.z < 0);
        // A solid, lit mesh that casts no shadow is taken for a floor or ceiling slab. Turning
        // castShadows off on some other mesh thus also makes it limit the lamps and the shadow
        // casters.
        if (!m->castShadows && !m->unlit && c.a >= 0.999f) {
            // A ceiling, maybe: the box round it in the world.
            const Vec3 e = m->extent();
            // Half the size of the world-aligned box round the turned mesh: each world axis adds
            // up the absolute share of the three local extents. A slab of 4 by 0.2 by 2 m turned
            // 90 degrees about y gets half.x = 0.5 * 2 = 1, half.y = 0.1 and half.z = 0.5 * 4 = 2.
            // `placed` already holds the scale, so the extent goes in unscaled.
            Vec3 half;
            for (int r = 0; r < 3; ++r)
                (&half.x)[r] = 0.5f * (std::abs(placed.at(r, 0)) * e.x + std::abs(placed.at(r, 1)) * e.y +
                                       std::abs(placed.at(r, 2)) * e.z);
            const Vec3 p = o.position();
            ceilings_.push_back({p.x - half.x, p.x + half.x, p.z - half.z, p.z + half.z, p.y - half.y, p.y + half.y});
        }
    }
    gatherFigures(world);
    // Has to come before the outlines, since it clears ordered_ and refills it.
    order();
    gatherOutlines(world);
    upload();
}

// Adds one instance for each part of the shape, with an entry in entries_ that pairs its batch key
// with its place in gathered_. Sorting then moves the small entries rather than the whole
// instances.
void SceneRenderer::gather(const Mat4& world, const ShapeParts& parts, Colour c, Vec2 tiling, bool unlit, bool casts,
                           uint32_t texture, bool mirrored) {
    // The margin keeps an alpha that came out of a float product a hair under 1 among the opaque
    // ones. prepare() uses the same limit for its ceilings.
    const bool transparent = c.a < 0.999f;
    for (int i = 0; i < parts.count; ++i) {
        const ShapePart& p = parts.parts[i];
        Instance in;
        // The part's offset and scale apply first, in the object's own space, then the object's
        // placement.
        const Mat4 model = world * Mat4::trs(p.offset, Quat::identity(), p.scale);
        std::memcpy(in.model, model.m, sizeof in.model);
        in.colour[0] = c.r, in.colour[1] = c.g, in.colour[2] = c.b, in.colour[3] = c.a;
        in.tiling[0] = tiling.x, in.tiling[1] = tiling.y;
        in.pad[0] = in.pad[1] = 0;
        // gathered_.size() is read before the push below, so it is the index this instance is
        // about to get.
        entries_.push_back(
            {batchKey(transparent, p.shape, mirrored, unlit, casts, texture), uint32_t(gathered_.size())});
        gathered_.push_back(in);
    }
}

// Figures go through the same gather() as meshes, so their parts share batches with meshes of the
// same shape and state. They are lit, cast shadows and carry the white texture, their colour
// coming from partColour().
void SceneRenderer::gatherFigures(World& world) {
    const Effects* effects = world.service<Effects>();
    if (!effects) return;
    const auto infos = figureParts();
    for (const Ref<Figure>& ref : effects->figures()) {
        const Figure* f = ref.get();
        if (!f || !f->isActiveAndEnabled()) continue;
        // Fills the scratch list afresh for this figure; entry i of it belongs to infos[i], so the
        // two must keep the same order.
        f->worldParts(figureParts_);
        for (size_t i = 0; i < figureParts_.size(); ++i) {
            // A hidden part casts nothing either. Showing or hiding one changes the count of its
            // batch, which makes drawShadowMap() redraw the whole map.
            if (!f->partVisible(int(i))) continue;
            const Figure::WorldPart& at = figureParts_[i];
            gather(Mat4::trs(at.position, at.rotation, at.scale), partsOf(infos[i]), f->partColour(int(i)), {1, 1},
                   false, true, gl_->white, at.scale.x * at.scale.y * at.scale.z < 0);
        }
    }
}

namespace {

// Climbs from `o` through its parents; an object counts as being below itself, so a highlight on a
// mesh's own object outlines that mesh.
bool isAtOrBelow(const Object& o, const Object& top) {
    for (const Object* p = &o; p; p = p->parent())
        if (p == &top) return true;
    return false;
}

}  // namespace

// Must run after order() and before upload(): the instances it adds sit past the last batch, where
// draw() does not reach them. With 100 batched instances, an object made of two parts of one shape
// and one of a later shape gives the runs {100, 2} and {102, 1}. Only meshes of the RenderList are
// searched, so figures get no outline.
void SceneRenderer::gatherOutlines(World& world) {
    outlines_.clear();
    outlineRuns_.clear();
    HighlightEffect::drawnIn(world, highlights_);
    const RenderList* list = world.service<RenderList>();
    if (!list) return;
    for (const HighlightEffect* h : highlights_) {
        outlineMeshes_.clear();
        for (const Mesh* m : list->meshes())
            if (isAtOrBelow(m->object(), h->object())) outlineMeshes_.push_back(m);
        // Nothing to outline, so drawOutlines() is spared a stencil clear and two empty passes.
        if (outlineMeshes_.empty()) continue;
        // Its runs are the next ones in outlineRuns_; they stay side by side because they are all
        // added before the next highlight begins.
        Outline o{h->colour, h->width, uint32_t(outlineRuns_.size()), 0};
        // One run per unit shape, its instances after the batches' in the buffer.
        for (uint8_t shape = 0; shape < uint8_t(UnitShape::Count); ++shape) {
            const uint32_t first = uint32_t(ordered_.size());
            for (const Mesh* m : outlineMeshes_) {
                const Object& ob = m->object();
                // Hides the World parameter of the same name inside this loop.
                const Mat4 world = Mat4::trs(ob.position(), ob.rotation(), ob.lossyScale());
                const ShapeParts parts = partsOf(*m);
                for (int i = 0; i < parts.count; ++i) {
                    if (uint8_t(parts.parts[i].shape) != shape) continue;
                    // Colour and tiling stay zero: the outline shader reads only the position and
                    // the model matrix.
                    Instance in{};
                    const Mat4 model = world * Mat4::trs(parts.parts[i].offset, Quat::identity(), parts.parts[i].scale);
                    std::memcpy(in.model, model.m, sizeof in.model);
                    ordered_.push_back(in);
                }
            }
            const uint32_t count = uint32_t(ordered_.size()) - first;
            // A shape the object does not use gets no run, so each run stands for a real draw.
            if (count == 0) continue;
            outlineRuns_.push_back({first, count, shape});
            ++o.runCount;
        }
        outlines_.push_back(o);
    }
}

void SceneRenderer::order() {
    // Batches: runs of one key, in key order (opaque first), their instances laid out
    // one after the other in the buffer.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        // std::sort does not keep equal keys in order, so the index decides. The same scene is
        // thereby laid out the same way each frame, which drawShadowMap() relies on when it
        // compares casters by their place in the list.
        return a.key != b.key ? a.key < b.key : a.index < b.index;
    });
    ordered_.clear();
    batches_.clear();
    for (const Entry& e : entries_) {
        // A new key opens a batch, its fields read back out of the key's bits. `casts` holds only
        // if the part was asked to cast and is also lit and opaque, so see-through and unlit
        // meshes leave no shadow.
        if (batches_.empty() || batches_.back().key != e.key)
            batches_.push_back({e.key, uint32_t(e.key & 0xffffffffu), uint8_t((e.key >> 56) & 0x7f),
                                bool(e.key >> 54 & 1), bool(e.key >> 55 & 1), bool(e.key >> 63),
                                !(e.key >> 53 & 1) && !(e.key >> 54 & 1) && !(e.key >> 63), uint32_t(ordered_.size()),
                                0});
        // Copied in sorted order, so a batch is a plain range: its first index and its count.
        ordered_.push_back(gathered_[e.index]);
        ++batches_.back().count;
    }
}

// Sends ordered_, batches and outline runs together. The buffer at least doubles when it has to
// grow: from 1000 bytes, a need of 1200 makes it 2000 and a need of 3000 makes it 3000. An empty
// frame leaves it untouched.
void SceneRenderer::upload() {
    Gl& g = *gl_;
    const size_t bytes = ordered_.size() * sizeof(Instance);
    glBindBuffer(GL_ARRAY_BUFFER, g.instances);
    if (bytes > g.instanceCapacity) {
        g.instanceCapacity = std::max(bytes, g.instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.instanceCapacity), nullptr, GL_STREAM_DRAW);
    } else if (bytes > 0) {
        // Orphaned, so the driver need not wait for last frame's draws to finish with it.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), ordered_.data());
}

namespace {

// glClear ignores the viewport but obeys the scissor and the depth mask, so both are set first;
// otherwise it would wipe the other views or leave old depth behind. The scissor test stays on,
// and the callers switch it off when they are done.
void clearView(const View& view, Colour colour) {
    glViewport(view.x, view.y, view.width, view.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.x, view.y, view.width, view.height);
    glClearColor(colour.r, colour.g, colour.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Points the instance attributes (3 to 8) at `first` instances into the buffer.
void pointInstances(GLuint buffer, size_t stride, size_t first) {
    // An attribute takes the buffer bound at the moment it is set, and it is stored in the vertex
    // array bound at that time, so the caller binds the shape's array first. Moving the start by
    // `first` strides stands in for a base instance, which the draw call used here does not take.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const size_t base = first * stride;
    for (GLuint c = 0; c < 4; ++c) gl::floatAttribute(3 + c, 4, stride, base + c * 4 * sizeof(float), 1);
    // Follows the layout of Instance: 16 floats of matrix, 4 of colour, 2 of tiling. Reordering
    // those fields breaks these offsets.
    gl::floatAttribute(7, 4, stride, base + 16 * sizeof(float), 1);
    gl::floatAttribute(8, 2, stride, base + 20 * sizeof(float), 1);
}

}  // namespace

namespace {

// The texels of the map an instance covers, as [x0, x1) × [y0, y1), under `clip`:
// the box round its unit shape (every one lies within ±0.5 m).
struct TexelRect {
    // All zero is the empty rectangle, the starting state of `dirty`.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    // The ends are exclusive, so [0, 5) and [5, 9) do not meet.
    bool meets(const TexelRect& r) const { return x0 < r.x1 && r.x0 < x1 && y0 < r.y1 && r.y0 < y1; }
    // Grows to the box round both, so two casters moving at opposite ends of the map dirty all
    // that lies between them.
    void add(const TexelRect& r) {
        if (r.empty()) return;
        // Without this case the box would stretch to texel (0, 0), where an empty rectangle lies.
        if (empty()) {
            *this = r;
            return;
        }
        x0 = std::min(x0, r.x0), y0 = std::min(y0, r.y0), x1 = std::max(x1, r.x1), y1 = std::max(y1, r.y1);
    }
};

// An unturned 1 m box in the middle of the map, seen square on, reaches 0.0125 either way in clip
// units, so it covers texels from (1 - 0.0125) * 1024 - 3, cut to 1008, up to (1 + 0.0125) * 1024
// + 4, cut to 1040. A caster wholly off the map has both ends clamped to the same edge and comes
// out empty. The light's projection is parallel, so there is no division by w.
TexelRect coveredTexels(const Mat4& clip, const float* model) {
    Mat4 m;
    std::memcpy(m.m, model, sizeof m.m);
    const Mat4 a = clip * m;
    const float cx = a.at(0, 3), cy = a.at(1, 3);
    const float hx = 0.5f * (std::abs(a.at(0, 0)) + std::abs(a.at(0, 1)) + std::abs(a.at(0, 2)));
    const float hy = 0.5f * (std::abs(a.at(1, 0)) + std::abs(a.at(1, 1)) + std::abs(a.at(1, 2)));
    // Clip -1..1 to texels, widened by the filter's reach (the taps lie 1.5 texels out).
    constexpr float half = 0.5f * float(kShadowMapSize);
    // The upper ends get one more, as the conversion to int cuts downwards and the end itself is
    // exclusive.
    constexpr float pad = 3;
    auto texel = [&](float v, float p) { return int(std::clamp((v + 1) * half + p, 0.0f, float(kShadowMapSize))); };
    return {texel(cx - hx, -pad), texel(cy - hy, -pad), texel(cx + hx, pad + 1), texel(cy + hy, pad + 1)};
}

// The lowest y an instance reaches (m): its unit shape lies within ±0.5.
float lowestPoint(const float* model) {
    // Column-major: row 1 (y) is model[1], model[5], model[9], its offset model[13].
    return model[13] - 0.5f * (std::abs(model[1]) + std::abs(model[5]) + std::abs(model[9]));
}

}  // namespace

// Tells whether the casting batches have the same keys and counts, in the same order, as at the
// last call. Only then does the k-th caster now stand for the k-th one in castersBefore_. Each
// call replaces the stored layout, so it is to be called once per pass.
bool SceneRenderer::castersAsBefore() {
    casterLayout_.clear();
    for (const Batch& b : batches_)
        if (b.casts) casterLayout_.push_back(b.key ^ uint64_t(b.count) * 0x9e3779b97f4a7c15ull);
    const bool same = casterLayout_ == casterLayoutBefore_;
    // Swapped rather than copied, so both lists keep their memory.
    std::swap(casterLayout_, casterLayoutBefore_);
    return same;
}

// Call it after prepare(), whose batches it reads, and before draw(), which uses its light index
// and matrix. One map serves all the views. It redraws everything, a rectangle round what moved,
// or nothing, and when it does draw it leaves the default framebuffer bound with its own viewport
// still set.
void SceneRenderer::drawShadowMap(std::span<const View> views) {
    Gl& g = *gl_;
    g.shadowLightIndex = -1;
    // The index is already -1 here, so draw() goes without shadows while the old map is kept for
    // later.
    if (!shadowsOn_ || views.empty()) return;
    // The sun: the brightest of the lights.
    const Lighting& l = g.lighting;
    int sun = -1;
    // With a strict comparison from 0, a black light is not chosen, and of equally bright lights
    // the first wins.
    float brightest = 0;
    for (int i = 0; i < l.count; ++i) {
        const float b = l.lights[i].colour.x + l.lights[i].colour.y + l.lights[i].colour.z;
        if (b > brightest) brightest = b, sun = i;
    }
    if (sun < 0) return;
    // The largest view decides where the map lies; of several of the same size, the last one
    // given.
    const View* main = &views[0];
    for (const View& v : views)
        if (v.width * v.height >= main->width * main->height) main = &v;
    const Vec3 eye = main->view.inverse().transformPoint({0, 0, 0});

    // The map's axes: across the light (right, up) and along it.
    const Vec3 dir = l.lights[sun].direction;
    // Within about 8 degrees of vertical the light is nearly parallel to y, and their cross
    // product would shrink toward zero and give no usable `right`; z takes over there.
    Vec3 up = std::abs(dir.y) < 0.99f ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
    const Vec3 right = normalized(cross(up, dir));
    up = cross(dir, right);
    // The eye measured along the light's own axes, the frame in which shadowU, shadowV and shadowD
    // are kept.
    const float u = dot(right, eye), v = dot(up, eye), d = dot(dir, eye);
    // What stands above the ceiling over the eye casts nothing: the bed upstairs does not
    // shade the kitchen under it through the floor between (which casts none itself).
    float ceiling = std::numeric_limits<float>::infinity();  // m, y
    // The nearest slab whose outline lies over the eye. Walking under a different one changes
    // `ceiling`, and with it the set of casters, so that also counts as a reason to redraw it all.
    for (const Ceiling& c : ceilings_)
        if (eye.x >= c.x0 && eye.x <= c.x1 && eye.z >= c.z0 && eye.z <= c.z1 && c.bottom > eye.y)
            ceiling = std::min(ceiling, c.bottom);
    const bool recentre = !g.shadowValid || !(g.shadowDirection == dir) || std::abs(u - g.shadowU) > kShadowSlack ||
                          std::abs(v - g.shadowV) > kShadowSlack || std::abs(d - g.shadowD) > kShadowSlack ||
                          !(ceiling == g.shadowCeiling);
    const float texel = kShadowSpan / float(kShadowMapSize);  // m
    if (recentre) {
        // On whole texels, so a map drawn again over the same casters lands on the same texels.
        g.shadowU = std::round(u / texel) * texel;
        // For v = 12.34 m this is texel 315.9, rounded to 316, so the centre lies at 12.34375 m.
        g.shadowV = std::round(v / texel) * texel;
        // Not rounded: depth along the light is not divided into texels.
        g.shadowD = d;
    }
    // Set before the early return below, so that a frame which keeps the old map still uses it.
    g.shadowLightIndex = sun;
    // Called even when recentring has settled the matter, because the call also stores this
    // frame's layout for the next comparison.
    const bool sameCasters = castersAsBefore();

    // World to the light's clip space: across it ±kShadowSpan/2 m, along it ±kShadowDepth m.
    const float across = 2 / kShadowSpan, along = 1 / kShadowDepth;
    // Each axis becomes a row, so multiplying takes the dot product with it. A point 20 m to the
    // right of the centre lands at 20 * 2 / 80 = 0.5 in clip space.
    Mat4 clip;
    const Vec3 rows[3] = {right * across, up * across, dir * along};
    const float offsets[3] = {-g.shadowU * across, -g.shadowV * across, -g.shadowD * along};
    for (int r = 0; r < 3; ++r) {
        clip.at(r, 0) = rows[r].x, clip.at(r, 1) = rows[r].y, clip.at(r, 2) = rows[r].z;
        clip.at(r, 3) = offsets[r];
    }
    // What to draw again: all of it for a new square, a new light, or casters come or
    // gone; else only the texels of the casters that moved, where they were and are.
    TexelRect dirty;
    // Counts casters through all the batches, in the order castersBefore_ was filled.
    size_t k = 0;
    if (recentre || !sameCasters) {
        dirty = {0, 0, kShadowMapSize, kShadowMapSize};
    } else {
        for (const Batch& b : batches_) {
            if (!b.casts) continue;
            for (uint32_t i = b.first; i < b.first + b.count; ++i, ++k)
                if (std::memcmp(ordered_[i].model, castersBefore_[k].model, sizeof ordered_[i].model) != 0) {
                    // The old place has to be redrawn to wipe the shadow left there, and the new
                    // one to add it. The comparison is against the casters as of the last drawing,
                    // which is what the map still shows.
                    dirty.add(coveredTexels(clip, castersBefore_[k].model));
                    dirty.add(coveredTexels(clip, ordered_[i].model));
                }
        }
    }
    // The usual end for a still scene, reached without a GL call. castersBefore_ is left alone, as
    // it describes the map that is being kept.
    if (dirty.empty()) return;  // the map still holds
    castersBefore_.clear();
    shadowDrawn_.clear();
    shadowRuns_.clear();
    for (const Batch& b : batches_) {
        if (!b.casts) continue;
        // All the casters are remembered, also those the test below leaves out; otherwise k would
        // fall out of step next frame.
        castersBefore_.insert(castersBefore_.end(), ordered_.begin() + b.first, ordered_.begin() + b.first + b.count);
        // Only what reaches the dirty texels: the rest of the plot is left out of the pass.
        if (shadowRuns_.empty() || shadowRuns_.back().shape != b.shape)
            shadowRuns_.push_back({uint32_t(shadowDrawn_.size()), 0, b.shape});
        // Neighbouring batches of one shape share a run, since texture does not matter for depth.
        // A caster that only partly rises above the ceiling, such as a wall through two storeys,
        // still counts because its lowest point is below it.
        for (uint32_t i = b.first; i < b.first + b.count; ++i)
            if (lowestPoint(ordered_[i].model) < ceiling && coveredTexels(clip, ordered_[i].model).meets(dirty)) {
                shadowDrawn_.push_back(ordered_[i]);
                ++shadowRuns_.back().count;
            }
    }
    g.shadowValid = true;
    g.shadowDirection = dir;
    g.shadowCeiling = ceiling;
    // Halves and shifts -1..1 to 0..1, the range for both texture coordinates and depth: clip 0.5
    // becomes 0.75.
    g.shadowLookup = Mat4::translation({0.5f, 0.5f, 0.5f}) * Mat4::scale({0.5f, 0.5f, 0.5f}) * clip;

    // Made on first use and then kept, so a run without shadows spends no memory on the map.
    if (!g.shadowFramebuffer) {
        glGenTextures(1, &g.shadowDepth);
        glBindTexture(GL_TEXTURE_2D, g.shadowDepth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // Compared in the lookup, each tap filtered over its four texels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Needed for a sampler2DShadow lookup, which with GL_LEQUAL gives 1 where the point is no
        // farther from the light than the stored depth, meaning lit.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &g.shadowFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, g.shadowDepth, 0);
        // With no colour attached, the framebuffer would be incomplete if it were still set to
        // draw to or read from one.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFramebuffer);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    // Only the dirty texels are cleared and written, by the casters that reach them.
    glEnable(GL_SCISSOR_TEST);
    // Holds back both the clear and the draws, so the rest of the map keeps its earlier depths.
    glScissor(dirty.x0, dirty.y0, dirty.x1 - dirty.x0, dirty.y1 - dirty.y0);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // Both faces: a plane has one. Casters nearer the light than the map's near side
    // are clamped onto it rather than cut away.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_CLAMP);
    // Pushed back by the slope, so a face the light grazes does not shade itself.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(g.shadow);
    glUniformMatrix4fv(g.shadowLightViewProjection, 1, GL_FALSE, clip.m);
    glBindBuffer(GL_ARRAY_BUFFER, g.shadowInstances);
    const size_t bytes = shadowDrawn_.size() * sizeof(Instance);
    // Grows as in upload(); the buffer is then given fresh storage on each pass, so the driver
    // need not wait for the last one.
    if (bytes > g.shadowInstanceCapacity) g.shadowInstanceCapacity = std::max(bytes, g.shadowInstanceCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.shadowInstanceCapacity), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), shadowDrawn_.data());
    for (const ShadowRun& run : shadowRuns_) {
        // A run is opened before its casters are tested, so it can end up with none.
        if (run.count == 0) continue;
        const Gl::Shape& s = g.shapes[run.shape];
        glBindVertexArray(s.vao);
        // This leaves the shape's instance attributes pointing at the shadow buffer. draw() and
        // drawOutlines() point them back before each of their own draws.
        pointInstances(g.shadowInstances, sizeof(Instance), run.first);
        glDrawElementsInstanced(GL_TRIANGLES, s.indexCount, GL_UNSIGNED_SHORT, nullptr, GLsizei(run.count));
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_DEPTH_CLAMP);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // These two counters add up across frames; a full redraw counts 2048 * 2048 = 4194304 texels.
    ++shadowMapDraws_;
    shadowTexelsDrawn_ += int64_t(dirty.x1 - dirty.x0) * int64_t(dirty.y1 - dirty.y0);
}

// Called from within draw(), and it leaves its own program, depth function and culling behind,
// which draw() sets back if it has more to draw.
void SceneRenderer::drawSky(const View& view) {
    Gl& g = *gl_;
    const Mat4 inverse = (view.projection * view.view).inverse();
    // At the far plane, behind everything drawn: only the pixels nothing covers pass.
    glEnable(GL_DEPTH_TEST);
    // The triangle's depth is exactly 1, the same as the cleared buffer, so GL_LESS would reject
    // it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(g.sky);
    glUniformMatrix4fv(g.skyInverse, 1, GL_FALSE, inverse.m);
    glUniform4f(g.skyTint, g.skyColour.r, g.skyColour.g, g.skyColour.b, 1);
    glUniform1i(g.skyTextured, g.skyTextureId != 0);
    glUniform1i(g.skyTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    // Something valid is bound even when the shader takes the gradient and does not sample it.
    glBindTexture(GL_TEXTURE_2D, g.skyTextureId ? g.skyTextureId : g.white);
    glBindVertexArray(g.emptyVao);
    // The corners (-1, -1), (3, -1) and (-1, 3) enclose the whole -1..1 square.
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Draws one view from what prepare() and drawShadowMap() left, changing none of it, so it can be
// called for several views a frame. The counts start over with each call, so they describe the
// last view.
void SceneRenderer::draw(const View& view) {
    Gl& g = *gl_;
    stats_ = {};
    clearView(view, g.skyColour);

    const Mat4 vp = view.projection * view.view;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glUseProgram(g.mesh);
    glUniformMatrix4fv(g.viewProjection, 1, GL_FALSE, vp.m);
    const Lighting& l = g.lighting;
    // Zeroed because all kMaxLights entries are sent; the shader reads only the first l.count.
    float dirs[Lighting::kMaxLights * 3] = {}, cols[Lighting::kMaxLights * 3] = {};
    for (int i = 0; i < l.count; ++i) {
        dirs[i * 3] = l.lights[i].direction.x, dirs[i * 3 + 1] = l.lights[i].direction.y,
                 dirs[i * 3 + 2] = l.lights[i].direction.z;
        cols[i * 3] = l.lights[i].colour.x, cols[i * 3 + 1] = l.lights[i].colour.y, cols[i * 3 + 2] = l.lights[i].colour.z;
    }
    glUniform1i(g.lightCount, l.count);
    glUniform3fv(g.lightDirection, Lighting::kMaxLights, dirs);
    glUniform3fv(g.lightColour, Lighting::kMaxLights, cols);
    glUniform3f(g.ambient, l.ambient.x, l.ambient.y, l.ambient.z);
    float points[Lighting::kMaxPointLights * 3] = {}, pointColours[Lighting::kMaxPointLights * 3] = {},
          ranges[Lighting::kMaxPointLights] = {}, storeys[Lighting::kMaxPointLights * 2] = {};
    for (int i = 0; i < l.pointCount; ++i) {
        const Lighting::Point& p = l.points[i];
        points[i * 3] = p.position.x, points[i * 3 + 1] = p.position.y, points[i * 3 + 2] = p.position.z;
        pointColours[i * 3] = p.colour.x, pointColours[i * 3 + 1] = p.colour.y, pointColours[i * 3 + 2] = p.colour.z;
        ranges[i] = p.range;
        // A lamp lights its own storey: nothing past the nearest ceiling (a mesh that
        // casts no shadow) over it, nor past the nearest one under it, so a lamp
        // downstairs does not glow through the floor above.
        float floorY = -std::numeric_limits<float>::max(), ceilingY = std::numeric_limits<float>::max();
        for (const Ceiling& c : ceilings_) {
            // Only slabs directly over or under the lamp count, judged by their world-aligned box.
            if (p.position.x < c.x0 || p.position.x > c.x1 || p.position.z < c.z0 || p.position.z > c.z1) continue;
            if (c.bottom >= p.position.y) ceilingY = std::min(ceilingY, c.bottom);
            if (c.top <= p.position.y) floorY = std::max(floorY, c.top);
        }
        // A lamp at y = 2 between a floor whose top is at 0 and a ceiling whose underside is at
        // 2.6 lights from 0 to 2.65. With no slab on a side, the limit is the largest float and
        // cuts nothing.
        storeys[i * 2] = floorY, storeys[i * 2 + 1] = ceilingY + 0.05f;  // the ceiling itself lit
    }
    glUniform1i(g.pointCount, l.pointCount);
    if (l.pointCount > 0) {
        glUniform3fv(g.pointPosition, l.pointCount, points);
        glUniform3fv(g.pointColour, l.pointCount, pointColours);
        glUniform1fv(g.pointRange, l.pointCount, ranges);
        glUniform2fv(g.pointStorey, l.pointCount, storeys);
    }
    glUniform1i(g.texture, 0);
    // The shadow sampler gets its own unit even when there is no map: samplers of different types
    // in one program may not share a unit when drawing.
    glUniform1i(g.shadowMap, 1);
    glUniform1i(g.shadowLight, g.shadowLightIndex);
    if (g.shadowLightIndex >= 0) {
        const float texel = 1.0f / float(kShadowMapSize);
        glUniformMatrix4fv(g.shadowMatrix, 1, GL_FALSE, g.shadowLookup.m);
        glUniform1f(g.shadowTexel, texel);
        glUniform1f(g.shadowOffset, kShadowOffsetTexels * kShadowSpan * texel);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, g.shadowDepth);
    }
    // Back to unit 0, where each batch binds its texture; left on unit 1, those binds would
    // replace the shadow map.
    glActiveTexture(GL_TEXTURE0);

    // Transparent batches sort last, so the first one met marks the end of the opaque ones.
    bool skyDrawn = false;
    for (const Batch& b : batches_) {
        if (b.transparent && !skyDrawn) {
            // The opaque meshes are in: the sky fills what they left, then the
            // see-through ones go over both.
            drawSky(view);
            skyDrawn = true;
            // Undoes what drawSky() changed; blending, the depth mask and the texture are set for
            // each batch below.
            glUseProgram(g.mesh);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LESS);
            glEnable(GL_CULL_FACE);
        }
        if (b.transparent) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // See-through surfaces are still hidden by opaque ones but leave no depth, so they do
            // not cut each other out.
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        // The view mirrors z, so a face toward the camera winds clockwise on the screen;
        // a mirrored object (a negative scale) turns that round once more.
        glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        glUniform1i(g.unlit, b.unlit);
        glBindTexture(GL_TEXTURE_2D, b.texture);
        const Gl::Shape& s = g.shapes[b.shape];
        glBindVertexArray(s.vao);
        pointInstances(g.instances, sizeof(Instance), b.first);
        glDrawElementsInstanced(GL_TRIANGLES, s.indexCount, GL_UNSIGNED_SHORT, nullptr, GLsizei(b.count));
        ++stats_.drawCalls;
        stats_.instances += int(b.count);
    }
    // No transparent batch came up, so the sky goes in last.
    if (!skyDrawn) drawSky(view);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
}

// Call it after draw() for the same view: it paints over that picture and adds to the same counts.
// It reads the instances prepare() uploaded behind the batches, and needs a stencil buffer in the
// framebuffer.
void SceneRenderer::drawOutlines(const View& view) {
    if (outlines_.empty()) return;
    Gl& g = *gl_;
    const Mat4 vp = view.projection * view.view;
    glViewport(view.x, view.y, view.width, view.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.x, view.y, view.width, view.height);
    // Over everything: the whole silhouette, whatever stands in front of it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_STENCIL_TEST);
    glUseProgram(g.outline);
    glUniformMatrix4fv(g.outlineViewProjection, 1, GL_FALSE, vp.m);
    glUniform2f(g.outlineViewport, float(view.width), float(view.height));
    // Draws one outline's runs with whatever stencil and colour state is set; each outline goes
    // through it twice.
    auto drawRuns = [&](const Outline& o) {
        for (uint32_t r = o.firstRun; r < o.firstRun + o.runCount; ++r) {
            const OutlineRun& run = outlineRuns_[r];
            const Gl::Shape& s = g.shapes[run.shape];
            glBindVertexArray(s.vao);
            pointInstances(g.instances, sizeof(Instance), run.first);
            glDrawElementsInstanced(GL_TRIANGLES, s.indexCount, GL_UNSIGNED_SHORT, nullptr, GLsizei(run.count));
            ++stats_.drawCalls;
        }
    };
    for (const Outline& o : outlines_) {
        // 1. the object's own silhouette into the stencil, nothing on the screen
        glStencilMask(0xff);
        glClearStencil(0);
        // Cleared for each outline, so one object's silhouette does not cut a gap in another's
        // outline. The scissor keeps the clear inside this view.
        glClear(GL_STENCIL_BUFFER_BIT);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilFunc(GL_ALWAYS, 1, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glUniform1f(g.outlineWidth, 0);
        drawRuns(o);
        // 2. its shapes widened on the screen by the outline's width, outside that
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Passes only where step 1 left no mark, so the widened shapes show just as a rim round
        // the object.
        glStencilFunc(GL_NOTEQUAL, 1, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glUniform1f(g.outlineWidth, o.width);
        glUniform4f(g.outlineColour, o.colour.r, o.colour.g, o.colour.b, o.colour.a);
        if (o.colour.a < 0.999f) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        drawRuns(o);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
}

// Draws plain boxes on a grey background by a path of its own, without batches, lights or sky. It
// replaces ordered_ and the contents of the instance buffer, so prepare() has to run again before
// draw() or drawOutlines(). It uses the white texture from the last prepare().
void SceneRenderer::drawUnlitBoxes(std::span<const Mat4> models, Colour colour, const View& view) {
    Gl& g = *gl_;
    clearView(view, {0.2f, 0.2f, 0.25f, 1});
    ordered_.clear();
    for (const Mat4& m : models) {
        Instance in{};
        std::memcpy(in.model, m.m, sizeof in.model);
        in.colour[0] = colour.r, in.colour[1] = colour.g, in.colour[2] = colour.b, in.colour[3] = colour.a;
        in.tiling[0] = in.tiling[1] = 1;
        ordered_.push_back(in);
    }
    const size_t bytes = ordered_.size() * sizeof(Instance);
    glBindBuffer(GL_ARRAY_BUFFER, g.instances);
    // Grows to just what is needed, without the doubling upload() does.
    g.instanceCapacity = std::max(bytes, g.instanceCapacity);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.instanceCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), ordered_.data());
    const Mat4 vp = view.projection * view.view;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    // The winding for unmirrored boxes; a model with a negative scale would show its inner faces.
    glFrontFace(GL_CW);
    glUseProgram(g.mesh);
    glUniformMatrix4fv(g.viewProjection, 1, GL_FALSE, vp.m);
    // The shader returns before it reads any light, so none of the lighting uniforms need setting
    // here.
    glUniform1i(g.unlit, 1);
    glUniform1i(g.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.white);
    const Gl::Shape& s = g.shapes[size_t(UnitShape::Box)];
    glBindVertexArray(s.vao);
    pointInstances(g.instances, sizeof(Instance), 0);
    glDrawElementsInstanced(GL_TRIANGLES, s.indexCount, GL_UNSIGNED_SHORT, nullptr, GLsizei(models.size()));
    stats_ = {1, int(models.size())};
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace ph
