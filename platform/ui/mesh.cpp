/*
 * Registers a shape component with its scene fields, keeps it in the world's RenderList while it
 * is enabled, and checks its sizes as content. onEnable and onDisable look the list up afresh and
 * do nothing in a world without one. extent and checkContent each switch on the shape, so a new
 * shape needs a case in both besides its entry in the enum registration.
 */
#include "platform/ui/mesh.h"

#include <string>

#include "platform/content/class_check.h"
#include "platform/content/json.h"
#include "platform/core/world.h"
#include "platform/ui/render_list.h"

namespace ph {

PH_ENUM(MeshShape, PH_ENUMERATOR(Box), PH_ENUMERATOR(Plane), PH_ENUMERATOR(Sphere), PH_ENUMERATOR(Cylinder),
        PH_ENUMERATOR(Capsule));
PH_COMPONENT(Mesh, PH_FIELD(shape), PH_FIELD(size), PH_FIELD(radius), PH_FIELD(height), PH_FIELD(material),
             PH_FIELD(colour), PH_FIELD(tiling), PH_FIELD(unlit),
             PH_FIELD(castShadows), PH_CHECK(checkContent));

namespace {
std::string number(float v) { return formatNumber(v, JsonValue::Precision::Float); }
}  // namespace

void Mesh::onEnable() {
    if (RenderList* l = world().service<RenderList>()) l->add(*this);
}

void Mesh::onDisable() {
    if (RenderList* l = world().service<RenderList>()) l->remove(*this);
}

// The height already runs end to end, so no radius is added to it: a capsule of radius 0.5 and
// height 2 measures 1 × 2 × 1 m.
Vec3 Mesh::extent() const {
    switch (shape) {
        case MeshShape::Box: return size;
        case MeshShape::Plane: return {size.x, 0, size.z};
        case MeshShape::Sphere: return {2 * radius, 2 * radius, 2 * radius};
        case MeshShape::Cylinder:
        case MeshShape::Capsule: return {2 * radius, height, 2 * radius};
    }
    // Reached only when shape holds a value that is none of the enumerators.
    return size;
}

void Mesh::checkContent(ClassCheck& check) const {
    // Only the sizes the shape uses: a sphere's unused `size` may be anything.
    auto positive = [&](const char* field, float v) {
        // Written as a negation so that NaN, which fails every comparison, is refused too.
        if (!(v > 0)) check.fail(field, "must be above 0 m, got " + number(v));
    };
    switch (shape) {
        case MeshShape::Box:
            if (!(size.x > 0 && size.y > 0 && size.z > 0))
                check.fail("size", "a box's sides must all be above 0 m, got [" + number(size.x) + ", " + number(size.y) +
                                       ", " + number(size.z) + "]");
            break;
        case MeshShape::Plane:
            if (!(size.x > 0 && size.z > 0))
                check.fail("size", "a plane's x and z must be above 0 m, got [" + number(size.x) + ", _, " +
                                       number(size.z) + "]");
            break;
        case MeshShape::Sphere: positive("radius", radius); break;
        case MeshShape::Cylinder:
            positive("radius", radius);
            positive("height", height);
            break;
        case MeshShape::Capsule:
            positive("radius", radius);
            // Left out when the radius is already refused, to avoid a second message from one
            // mistake. A radius of 0.5 needs a height of 1 or more.
            if (radius > 0 && !(height >= 2 * radius))
                check.fail("height", "a capsule is at least 2 x radius (" + number(2 * radius) + " m) from end to end, got " +
                                         number(height));
            break;
    }
    if (!(tiling.x > 0 && tiling.y > 0))
        check.fail("tiling", "both must be above 0, got [" + number(tiling.x) + ", " + number(tiling.y) + "]");
}

}  // namespace ph
