/*
 * Builds the triangle geometry of a few unit shapes and breaks meshes and figure parts down into
 * those shapes. makeShape runs one generator over a Builder, which collects vertices and indices
 * and settles which way each triangle faces. The partsOf overloads make no geometry: they name
 * unit shapes with an offset and a scale. The two halves rely on the same convention: solids span
 * -0.5 to 0.5 about the origin, so a scale equals the full width, height or depth, and a round
 * shape is scaled by its diameter.
 */
#include "platform/window/shapes.h"

#include <algorithm>
#include <cmath>

namespace ph {

namespace {

constexpr float kPi = 3.14159265358979f;

// Indices are 16 bits wide, so one shape must stay within 65536 vertices; a full sphere takes
// (segments + 1) * (rings + 1) of them, 561 for 32 by 16.
struct Builder {
    ShapeGeometry g;
    uint16_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        g.vertices.push_back({p, n, uv});
        return uint16_t(g.vertices.size() - 1);
    }
    // A triangle turned so it faces along `outward`.
    void triangle(uint16_t a, uint16_t b, uint16_t c, Vec3 outward) {
        const Vec3 pa = g.vertices[a].position, pb = g.vertices[b].position, pc = g.vertices[c].position;
        // Corners end up counter-clockwise as seen from the `outward` side, so callers may pass
        // them in either order. The plane's first triangle has a cross product of (0, -1, 0)
        // against a normal of (0, 1, 0); the dot is -1, and two corners are swapped.
        if (dot(cross(pb - pa, pc - pa), outward) < 0) std::swap(b, c);
        g.indices.insert(g.indices.end(), {a, b, c});
    }
    // A quad a-b-c-d around its edge, facing along `outward`.
    void quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d, Vec3 outward) {
        triangle(a, b, c, outward);
        triangle(a, c, d, outward);
    }
};

void box(Builder& b) {
    // Each face: its normal and two axes across it (u right, v up as the face is seen).
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    // Faces share no vertices, since each corner needs a different normal and texture position per
    // face: 24 vertices in all. On the +X face the corner (-1, -1) lands at (0.5, -0.5, 0.5) with
    // texture position (0, 0).
    for (auto& f : faces) {
        const Vec3 n = f[0], u = f[1], v = f[2];
        uint16_t i[4];
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int k = 0; k < 4; ++k) {
            const float cu = corners[k][0], cv = corners[k][1];
            i[k] = b.vertex(n * 0.5f + u * (cu * 0.5f) + v * (cv * 0.5f), n, {(cu + 1) / 2, (cv + 1) / 2});
        }
        b.quad(i[0], i[1], i[2], i[3], n);
    }
}

void plane(Builder& b) {
    const Vec3 n{0, 1, 0};
    uint16_t a = b.vertex({-0.5f, 0, -0.5f}, n, {0, 0}), c = b.vertex({0.5f, 0, -0.5f}, n, {1, 0}),
             d = b.vertex({0.5f, 0, 0.5f}, n, {1, 1}), e = b.vertex({-0.5f, 0, 0.5f}, n, {0, 1});
    b.quad(a, c, d, e, n);
}

// Rings of a sphere of radius 0.5 from latitude `from` to `to` (radians, -π/2 south
// pole to π/2 north), with `rings` bands.
void sphereBand(Builder& b, int segments, int rings, float from, float to) {
    const uint16_t first = uint16_t(b.g.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const float lat = from + (to - from) * float(r) / float(rings);
        // The last column repeats the first one's place with u = 1 instead of 0; sharing it would
        // squeeze the whole texture backwards into the final segment.
        for (int s = 0; s <= segments; ++s) {
            const float lon = 2 * kPi * float(s) / float(segments);
            const Vec3 n{std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
            // The v coordinate follows latitude over the full sphere, so a half sphere covers half
            // the texture: the top one runs from 0.5 at the equator to 1 at the pole.
            b.vertex(n * 0.5f, n, {float(s) / float(segments), 0.5f + lat / kPi});
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const auto at = [&](int rr, int ss) { return uint16_t(first + rr * row + ss); };
            // The normals of two opposite corners add up to a direction out of the sphere, enough
            // to orient both triangles.
            const Vec3 mid = b.g.vertices[at(r, s)].normal + b.g.vertices[at(r + 1, s + 1)].normal;
            // Bands at a pole have a corner of zero area: leave that triangle out.
            const bool southPole = r == 0 && from <= -kPi / 2 + 1e-6f, northPole = r == rings - 1 && to >= kPi / 2 - 1e-6f;
            if (!southPole) b.triangle(at(r, s), at(r, s + 1), at(r + 1, s + 1), mid);
            if (!northPole) b.triangle(at(r, s), at(r + 1, s + 1), at(r + 1, s), mid);
        }
}

// The rim gets its own vertices because its normal points along the axis, while the cylinder's
// side has normals pointing outwards; sharing them would blur the edge in the lighting.
void disc(Builder& b, int segments, float y, Vec3 n) {
    const uint16_t centre = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
    const uint16_t first = uint16_t(b.g.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * float(s) / float(segments);
        b.vertex({0.5f * std::sin(a), y, 0.5f * std::cos(a)}, n, {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (int s = 0; s < segments; ++s) b.triangle(centre, uint16_t(first + s), uint16_t(first + s + 1), n);
}

void cylinder(Builder& b, int segments) {
    const uint16_t first = uint16_t(b.g.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * float(s) / float(segments);
        const Vec3 n{std::sin(a), 0, std::cos(a)};
        const float u = float(s) / float(segments);
        b.vertex({n.x * 0.5f, -0.5f, n.z * 0.5f}, n, {u, 0});
        b.vertex({n.x * 0.5f, 0.5f, n.z * 0.5f}, n, {u, 1});
    }
    // Side vertices come in pairs, bottom then top, so column s starts at first + 2 * s, and a, a
    // + 2, a + 3, a + 1 walk round the quad's edge.
    for (int s = 0; s < segments; ++s) {
        const uint16_t a = uint16_t(first + 2 * s);
        const Vec3 out = b.g.vertices[a].normal + b.g.vertices[a + 2].normal;
        b.quad(a, uint16_t(a + 2), uint16_t(a + 3), uint16_t(a + 1), out);
    }
    disc(b, segments, 0.5f, {0, 1, 0});
    disc(b, segments, -0.5f, {0, -1, 0});
}

}  // namespace

ShapeGeometry makeShape(UnitShape shape, int segments, int rings) {
    // Three segments are the fewest that enclose a volume; with two, the neighbouring side normals
    // in cylinder would cancel out and give no outward direction. Two rings leave one band for
    // each half sphere.
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    Builder b;
    switch (shape) {
        case UnitShape::Box: box(b); break;
        case UnitShape::Plane: plane(b); break;
        case UnitShape::Sphere: sphereBand(b, segments, rings, -kPi / 2, kPi / 2); break;
        case UnitShape::Cylinder: cylinder(b, segments); break;
        case UnitShape::TopHalfSphere: sphereBand(b, segments, std::max(1, rings / 2), 0, kPi / 2); break;
        case UnitShape::BottomHalfSphere: sphereBand(b, segments, std::max(1, rings / 2), -kPi / 2, 0); break;
        case UnitShape::Count: break;
    }
    return std::move(b.g);
}

ShapeParts partsOf(const Mesh& mesh) { return partsOf(mesh.shape, mesh.size, mesh.radius, mesh.height); }

ShapeParts partsOf(MeshShape shape, Vec3 size, float radius, float height) {
    ShapeParts p;
    const float d = 2 * radius;
    switch (shape) {
        case MeshShape::Box: p.parts[p.count++] = {UnitShape::Box, {}, size}; break;
        // The unit plane lies at y = 0, so size.y is not used and a height scale of 1 moves
        // nothing.
        case MeshShape::Plane: p.parts[p.count++] = {UnitShape::Plane, {}, {size.x, 1, size.z}}; break;
        case MeshShape::Sphere: p.parts[p.count++] = {UnitShape::Sphere, {}, {d, d, d}}; break;
        case MeshShape::Cylinder: p.parts[p.count++] = {UnitShape::Cylinder, {}, {d, height, d}}; break;
        case MeshShape::Capsule: {
            // With height 2 and radius 0.5, d is 1 and body is 1: the cylinder spans -0.5 to 0.5
            // and the caps reach -1 and 1. When height is no more than the diameter, body is 0,
            // the cylinder is left out and the caps meet as a sphere, taller than asked if height
            // is less than d.
            const float body = std::max(0.0f, height - d);  // m between the caps' centres
            if (body > 0) p.parts[p.count++] = {UnitShape::Cylinder, {}, {d, body, d}};
            p.parts[p.count++] = {UnitShape::TopHalfSphere, {0, body / 2, 0}, {d, d, d}};
            p.parts[p.count++] = {UnitShape::BottomHalfSphere, {0, -body / 2, 0}, {d, d, d}};
            break;
        }
    }
    return p;
}

ShapeParts partsOf(const FigurePartInfo& part) {
    // Round parts take their diameter from size.x, and size.z has no effect on them; size.y counts
    // as the height of a capsule but is not used for a sphere.
    const float r = part.size.x / 2;
    switch (part.shape) {
        case FigureShape::Box: return partsOf(MeshShape::Box, part.size, r, part.size.y);
        case FigureShape::Sphere: return partsOf(MeshShape::Sphere, part.size, r, part.size.y);
        case FigureShape::Capsule: return partsOf(MeshShape::Capsule, part.size, r, part.size.y);
    }
    return {};
}

}  // namespace ph
