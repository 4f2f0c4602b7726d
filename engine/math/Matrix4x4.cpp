/*
 * Builds transform and projection matrices and composes, applies and inverts them. Vectors stand
 * on the right, so in a * b the matrix b acts first, and the translation sits in the fourth
 * column. Points go through with w = 1 and pick it up; directions use w = 0 and do not. Neither
 * helper divides by the resulting w, so a projected point needs the Vector4 product and its own
 * divide.
 */
#include "engine/math/Matrix4x4.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

Matrix4x4 Matrix4x4::trs(Vector3 t, Quaternion r, Vector3 s) {
    // Rotating the scaled axes gives the columns of rotation times scale directly, so scale
    // applies first, then rotation, then translation.
    const Vector3 cx = r * Vector3{s.x, 0, 0};
    const Vector3 cy = r * Vector3{0, s.y, 0};
    const Vector3 cz = r * Vector3{0, 0, s.z};
    Matrix4x4 out;
    out.m[0][0] = cx.x; out.m[0][1] = cx.y; out.m[0][2] = cx.z; out.m[0][3] = 0;
    out.m[1][0] = cy.x; out.m[1][1] = cy.y; out.m[1][2] = cy.z; out.m[1][3] = 0;
    out.m[2][0] = cz.x; out.m[2][1] = cz.y; out.m[2][2] = cz.z; out.m[2][3] = 0;
    out.m[3][0] = t.x;  out.m[3][1] = t.y;  out.m[3][2] = t.z;  out.m[3][3] = 1;
    return out;
}

Matrix4x4 Matrix4x4::perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    const float f = 1.0f / std::tan(fovYDegrees * mathf::deg2Rad * 0.5f);
    Matrix4x4 out;
    out.m[0][0] = f / aspect;
    out.m[1][1] = f;
    // Maps near to -1 and far to 1 after the divide by w. With near 1 and far 3 the terms are 2
    // and -3: z = 1 gives -1 / 1, and z = 3 gives 3 / 3.
    out.m[2][2] = (farZ + nearZ) / (farZ - nearZ);
    // Copies view z into w, so the later divide shrinks things with distance.
    out.m[2][3] = 1.0f;
    out.m[3][2] = -2.0f * farZ * nearZ / (farZ - nearZ);
    // A new matrix starts as identity; leaving the 1 here would make w equal z + 1.
    out.m[3][3] = 0.0f;
    return out;
}

Matrix4x4 Matrix4x4::orthographic(float l, float r, float b, float t, float n, float f) {
    Matrix4x4 out;
    out.m[0][0] = 2.0f / (r - l);
    out.m[1][1] = 2.0f / (t - b);
    // Positive, since view space looks along +z: with n = 0 and f = 10, depth is 0.2 * z - 1. Each
    // pair of bounds must differ.
    out.m[2][2] = 2.0f / (f - n);
    out.m[3][0] = -(r + l) / (r - l);
    out.m[3][1] = -(t + b) / (t - b);
    out.m[3][2] = -(f + n) / (f - n);
    return out;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += m[k][r] * o.m[c][k];
            out.m[c][r] = sum;
        }
    return out;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
            m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
}

Vector3 Matrix4x4::multiplyPoint(Vector3 p) const {
    const Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
    return {r.x, r.y, r.z};
}

Vector3 Matrix4x4::multiplyVector(Vector3 v) const {
    const Vector4 r = *this * Vector4{v.x, v.y, v.z, 0.0f};
    return {r.x, r.y, r.z};
}

Matrix4x4 Matrix4x4::inverseAffine() const {
    // Invert the upper 3x3 by cofactors, then the translation.
    const float a = at(0, 0), b = at(0, 1), c = at(0, 2);
    const float d = at(1, 0), e = at(1, 1), f = at(1, 2);
    const float g = at(2, 0), h = at(2, 1), i = at(2, 2);
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A near-zero determinant, such as from a zero scale on one axis, yields a zero 3x3 part and
    // translation instead of infinities.
    const float inv = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
    Matrix4x4 out;
    out.at(0, 0) = (e * i - f * h) * inv;
    out.at(0, 1) = (c * h - b * i) * inv;
    out.at(0, 2) = (b * f - c * e) * inv;
    out.at(1, 0) = (f * g - d * i) * inv;
    out.at(1, 1) = (a * i - c * g) * inv;
    out.at(1, 2) = (c * d - a * f) * inv;
    out.at(2, 0) = (d * h - e * g) * inv;
    out.at(2, 1) = (b * g - a * h) * inv;
    out.at(2, 2) = (a * e - b * d) * inv;
    const Vector3 t{at(0, 3), at(1, 3), at(2, 3)};
    // Solving p' = A * p + t for p gives the translation -(inverse A) * t. The fourth column of
    // out is not filled yet, but multiplyVector ignores it.
    const Vector3 it = out.multiplyVector(t);
    out.at(0, 3) = -it.x;
    out.at(1, 3) = -it.y;
    out.at(2, 3) = -it.z;
    return out;
}

} // namespace engine
