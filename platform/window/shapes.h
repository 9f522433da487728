#pragma once
// The geometry of the Mesh shapes, made once: unit shapes centred on the origin that
// the renderer scales to each mesh's size. Triangles wind counter-clockwise seen from
// outside (their cross product points along the vertex normals); a plane faces +y.
#include <cstdint>
#include <vector>

#include "platform/core/figure_pose.h"
#include "platform/core/math.h"
#include "platform/ui/mesh.h"

namespace ph {

struct ShapeVertex {
    Vec3 position;  // m, of the unit shape
    Vec3 normal;    // unit
    Vec2 uv;        // 0..1 across each face
};

struct ShapeGeometry {
    std::vector<ShapeVertex> vertices;
    std::vector<uint16_t> indices;  // three per triangle
};

// The unit shapes the renderer draws. A capsule is a cylinder and two half spheres,
// so its ends stay round whatever its height.
enum class UnitShape : uint8_t { Box, Plane, Sphere, Cylinder, TopHalfSphere, BottomHalfSphere, Count };

// Box: 1 m sides. Plane: 1 × 1 m in x and z. Sphere and half spheres: 1 m across.
// Cylinder: 1 m across and 1 m high. `segments` (>= 3) around, `rings` (>= 2) from pole
// to pole for a sphere (half of them for a half sphere).
ShapeGeometry makeShape(UnitShape shape, int segments = 32, int rings = 16);

// How a mesh is drawn from unit shapes: up to three parts, each a unit shape placed by
// a matrix-free offset and scale in the mesh's own space (m).
struct ShapePart {
    UnitShape shape = UnitShape::Box;
    Vec3 offset;           // m, the part's centre
    Vec3 scale{1, 1, 1};   // m per unit
};
struct ShapeParts {
    ShapePart parts[3];
    int count = 0;
};
ShapeParts partsOf(const Mesh& mesh);
// The same for a shape of these sizes (m): a mesh's fields.
ShapeParts partsOf(MeshShape shape, Vec3 size, float radius, float height);
// A part of the teacher figure (figure_pose.h) as the mesh shape it is.
ShapeParts partsOf(const FigurePartInfo& part);

}  // namespace ph
