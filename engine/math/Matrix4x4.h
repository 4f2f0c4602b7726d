#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// Column-major 4x4 matrix (m[column][row]) acting on column vectors, as OpenGL expects.
struct Matrix4x4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 trs(Vector3 t, Quaternion r, Vector3 s);
    // Perspective projection for a left-handed view space looking along +z, depth mapped to -1..1.
    static Matrix4x4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
    static Matrix4x4 orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);

    float at(int row, int column) const { return m[column][row]; }
    float& at(int row, int column) { return m[column][row]; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    Vector3 multiplyPoint(Vector3 p) const;
    Vector3 multiplyVector(Vector3 v) const;
    // Inverse of a rotation-translation-scale matrix (no projection part).
    Matrix4x4 inverseAffine() const;
    const float* data() const { return &m[0][0]; }
};

} // namespace engine
