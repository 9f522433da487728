#pragma once
// 4 × 4 matrices for the renderer, column-major as OpenGL reads them. The scene's axes
// read x right, y up, z forward (as the content is written); OpenGL's view space looks
// down -z, so the view matrix mirrors z, and triangles that face the camera wind
// clockwise on the screen (the renderer sets that as the front face).
#include <cmath>

#include "platform/core/math.h"

namespace ph {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column by column

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    friend Mat4 operator*(const Mat4& a, const Mat4& b) {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, c);
                r.at(row, c) = s;
            }
        return r;
    }
    Vec3 transformPoint(Vec3 p) const {
        const float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
        const float iw = w != 0 ? 1 / w : 1;
        return {(at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3)) * iw,
                (at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3)) * iw,
                (at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)) * iw};
    }

    // Translation, then rotation, then scale, applied to a point right to left: T·R·S.
    static Mat4 trs(Vec3 t, Quat q, Vec3 s) {
        Mat4 r;
        const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        const float rot[3][3] = {{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
                                 {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
                                 {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}};
        const float sc[3] = {s.x, s.y, s.z};
        for (int row = 0; row < 3; ++row)
            for (int c = 0; c < 3; ++c) r.at(row, c) = rot[row][c] * sc[c];
        r.at(0, 3) = t.x;
        r.at(1, 3) = t.y;
        r.at(2, 3) = t.z;
        return r;
    }
    static Mat4 scale(Vec3 s) { return trs({}, Quat::identity(), s); }
    static Mat4 translation(Vec3 t) { return trs(t, Quat::identity(), {1, 1, 1}); }

    // The view from `eye` turned by `rotation`: the eye looks along rotation·(+z), with
    // rotation·(+x) to the right of the screen and rotation·(+y) up.
    static Mat4 view(Vec3 eye, Quat rotation) {
        const Quat inv = rotation.inverse();
        const Vec3 t = inv * (-eye);
        return scale({1, 1, -1}) * trs(t, inv, {1, 1, 1});
    }
    // Vertical field of view in degrees; depth to [-1, 1] between near and far (m).
    static Mat4 perspective(float fovDegrees, float aspect, float near, float far) {
        Mat4 r;
        const float f = 1 / std::tan(fovDegrees * 3.14159265f / 360);
        r.at(0, 0) = f / aspect;
        r.at(1, 1) = f;
        r.at(2, 2) = (far + near) / (near - far);
        r.at(2, 3) = 2 * far * near / (near - far);
        r.at(3, 2) = -1;
        r.at(3, 3) = 0;
        return r;
    }
    // The general inverse, by cofactors; the identity for a singular matrix.
    Mat4 inverse() const;
};

}  // namespace ph
