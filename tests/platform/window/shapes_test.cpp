// The unit shapes the renderer draws: closed where they should be, facing out, the
// size they claim; and how a Mesh is made of them.
#include "platform/window/shapes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ph;

namespace {

const char* nameOf(UnitShape s) {
    static const char* names[] = {"Box", "Plane", "Sphere", "Cylinder", "TopHalfSphere", "BottomHalfSphere"};
    return names[int(s)];
}

TEST(Shapes, EveryTriangleFacesOutAlongItsNormalsAndStaysInItsBounds) {
    for (int i = 0; i < int(UnitShape::Count); ++i) {
        const UnitShape shape = UnitShape(i);
        SCOPED_TRACE(nameOf(shape));
        const ShapeGeometry g = makeShape(shape);
        ASSERT_FALSE(g.indices.empty());
        ASSERT_EQ(g.indices.size() % 3, 0u);
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const ShapeVertex& v : g.vertices) {
            EXPECT_NEAR(length(v.normal), 1, 1e-4);
            EXPECT_TRUE(v.uv.x >= 0 && v.uv.x <= 1 && v.uv.y >= 0 && v.uv.y <= 1);
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
        }
        // Unit size: 1 m across in x and z; the half spheres are half as high.
        EXPECT_NEAR(hi.x - lo.x, 1, 1e-4);
        EXPECT_NEAR(hi.z - lo.z, 1, 1e-4);
        const float h = shape == UnitShape::Plane ? 0 : shape >= UnitShape::TopHalfSphere ? 0.5f : 1;
        EXPECT_NEAR(hi.y - lo.y, h, 1e-4);
        int degenerate = 0;
        for (size_t t = 0; t < g.indices.size(); t += 3) {
            const ShapeVertex &a = g.vertices[g.indices[t]], &b = g.vertices[g.indices[t + 1]],
                              &c = g.vertices[g.indices[t + 2]];
            const Vec3 n = cross(b.position - a.position, c.position - a.position);
            if (length(n) < 1e-7f) {
                ++degenerate;
                continue;
            }
            // Counter-clockwise seen from outside: the cross product agrees with the normals.
            EXPECT_GT(dot(n, a.normal + b.normal + c.normal), 0) << "triangle " << t / 3;
        }
        EXPECT_EQ(degenerate, 0);
    }
}

TEST(Shapes, ClosedShapesHaveEveryEdgeTwice) {
    // A closed surface: each edge is shared by two triangles, once each way round. The
    // positions are compared, as faces have their own vertices at shared corners.
    for (UnitShape shape : {UnitShape::Box, UnitShape::Sphere, UnitShape::Cylinder}) {
        SCOPED_TRACE(nameOf(shape));
        const ShapeGeometry g = makeShape(shape, 12, 8);
        auto key = [&](uint16_t i) {
            const Vec3 p = g.vertices[i].position;
            return std::lround(p.x * 1e4) * 1000003 ^ std::lround(p.y * 1e4) * 7919 ^ std::lround(p.z * 1e4);
        };
        std::map<std::pair<long, long>, int> edges;
        for (size_t t = 0; t < g.indices.size(); t += 3)
            for (int e = 0; e < 3; ++e) {
                const long a = key(g.indices[t + size_t(e)]), b = key(g.indices[t + size_t((e + 1) % 3)]);
                ++edges[{a, b}];
            }
        for (auto& [edge, count] : edges) {
            auto back = edges.find({edge.second, edge.first});
            ASSERT_NE(back, edges.end()) << "an open edge";
            EXPECT_EQ(count, back->second);
        }
    }
}

TEST(Shapes, AMeshIsMadeOfScaledUnitShapes) {
    Mesh m;
    m.size = {2, 3, 4};
    m.radius = 0.25f;
    m.height = 2;
    struct Case {
        MeshShape shape;
        std::vector<UnitShape> parts;
        std::vector<Vec3> scales, offsets;
    } cases[] = {
        {MeshShape::Box, {UnitShape::Box}, {{2, 3, 4}}, {{}}},
        {MeshShape::Plane, {UnitShape::Plane}, {{2, 1, 4}}, {{}}},
        {MeshShape::Sphere, {UnitShape::Sphere}, {{0.5f, 0.5f, 0.5f}}, {{}}},
        {MeshShape::Cylinder, {UnitShape::Cylinder}, {{0.5f, 2, 0.5f}}, {{}}},
        // The caps' centres 2 − 2 × 0.25 = 1.5 m apart; the body between them.
        {MeshShape::Capsule,
         {UnitShape::Cylinder, UnitShape::TopHalfSphere, UnitShape::BottomHalfSphere},
         {{0.5f, 1.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}},
         {{}, {0, 0.75f, 0}, {0, -0.75f, 0}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(int(c.shape));
        m.shape = c.shape;
        ShapeParts p = partsOf(m);
        ASSERT_EQ(p.count, int(c.parts.size()));
        for (int i = 0; i < p.count; ++i) {
            EXPECT_EQ(p.parts[i].shape, c.parts[size_t(i)]);
            EXPECT_EQ(p.parts[i].scale, c.scales[size_t(i)]);
            EXPECT_EQ(p.parts[i].offset, c.offsets[size_t(i)]);
        }
    }
    // A capsule as high as it is wide is a ball: no body.
    m.shape = MeshShape::Capsule;
    m.height = 0.5f;
    EXPECT_EQ(partsOf(m).count, 2);
}

}  // namespace
