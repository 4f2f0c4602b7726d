/*
 * Creates rotations from angles, axes and directions, blends between them and converts them back
 * to Euler degrees. In a product the right factor applies first. Since q and -q are the same
 * rotation, the blends flip one input when needed to take the shorter way, and angle ignores the
 * sign. rotateTowards builds on angle and slerp, and slerp hands nearly equal inputs to lerp.
 */
#include "engine/math/Quaternion.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.normalized();
    // A quaternion holds half the rotation angle: 180 degrees about y gives (0, 1, 0, 0).
    const float half = degrees * mathf::deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::euler(float ex, float ey, float ez) {
    // Read from the right: z turns first, then x, then y. eulerAngles undoes exactly this order.
    return angleAxis(ey, Vector3::up()) * angleAxis(ex, Vector3::right()) * angleAxis(ez, Vector3::forward());
}

Quaternion Quaternion::normalized() const {
    const float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

namespace {

// Quaternion from an orthonormal basis given as matrix columns (right, up, forward).
Quaternion fromBasis(Vector3 r, Vector3 u, Vector3 f) {
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by s, four times the component it takes from the diagonal, so the
    // branches pick one that is well away from zero. A half turn about y has trace -1, where this
    // first formula would divide by zero; the m11 branch gives s = 4 and y = 1.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

float wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // Also catches a tiny negative angle that rounds to 360 after the addition, so the result
    // stays below 360.
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}

} // namespace

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() < 1e-12f) return identity();
    Vector3 r = Vector3::cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) {
        // Looking straight along `up`: pick any right vector perpendicular to forward.
        r = Vector3::cross(std::fabs(f.x) < 0.9f ? Vector3::right() : Vector3::forward(), f);
        // The second cross product keeps r perpendicular to f and fixes its direction: looking
        // straight along +y or -y, r comes out as +x.
        r = Vector3::cross(f, r);
    }
    r = r.normalized();
    // Rebuilt from f and r, so the caller's `up` need be neither unit length nor perpendicular to
    // forward.
    const Vector3 u = Vector3::cross(f, r);
    return fromBasis(r, u, f);
}

Quaternion Quaternion::fromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    const float d = Vector3::dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    // Opposite directions have a zero cross product and so no axis of their own. Any perpendicular
    // axis will do for the half turn; the second try covers a lying along the x axis.
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::cross(Vector3::up(), a);
        return angleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::cross(a, b);
    // The cross product has length sin and d is cos, so normalising (sin * axis, 1 + cos) gives
    // the half-angle quaternion without trigonometry. At 90 degrees both parts are 1 and become
    // 0.707.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::lerp(Quaternion a, Quaternion b, float t) {
    t = mathf::clamp01(t);
    if (dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .normalized();
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) {
    t = mathf::clamp01(t);
    float cosTheta = dot(a, b);
    if (cosTheta < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // Below this, sin(theta) is the divisor and would approach zero; for such close inputs a
    // straight blend is nearly the same.
    if (cosTheta > 0.9995f) return lerp(a, b, t);
    const float theta = std::acos(cosTheta);
    const float s = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

float Quaternion::angle(Quaternion a, Quaternion b) {
    const float d = std::fabs(dot(a, b));
    // The dot product is the cosine of half the angle, hence the doubling. The cutoff makes
    // rotations closer than about 0.16 degrees count as equal.
    return d >= 1.0f - 1e-6f ? 0.0f : std::acos(d < 1.0f ? d : 1.0f) * 2.0f * mathf::rad2Deg;
}

Quaternion Quaternion::rotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float a = angle(from, to);
    // Avoids dividing by zero below and ends exactly on the target.
    if (a == 0.0f) return to;
    // A 30 degree step over a 90 degree gap gives t = 1/3; the cap at 1 prevents overshoot.
    return slerp(from, to, std::fmin(1.0f, maxDegrees / a));
}

Vector3 Quaternion::eulerAngles() const {
    // Rotation matrix entries of R = Ry * Rx * Rz (see the header for the order).
    const float m02 = 2.0f * (x * z + w * y);
    const float m12 = 2.0f * (y * z - w * x);
    const float m22 = 1.0f - 2.0f * (x * x + y * y);
    const float m10 = 2.0f * (x * y + w * z);
    const float m11 = 1.0f - 2.0f * (x * x + z * z);
    const float m00 = 1.0f - 2.0f * (y * y + z * z);
    const float m20 = 2.0f * (x * z - w * y);
    // Rounding can push the entry slightly past 1, where asin would return NaN.
    const float sx = mathf::clamp(-m12, -1.0f, 1.0f);
    const float pitch = std::asin(sx);
    float yaw, roll;
    if (std::fabs(sx) < 0.99999f) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // With pitch at plus or minus 90 degrees, yaw and roll turn about the same line and the
        // entries used above vanish. Roll is set to 0 and yaw takes the whole turn.
        yaw = std::atan2(-m20, m00);
        roll = 0.0f;
    }
    // Angles are reported in 0..360, so a pitch of -30 comes back as 330.
    return {wrap360(pitch * mathf::rad2Deg), wrap360(yaw * mathf::rad2Deg), wrap360(roll * mathf::rad2Deg)};
}

} // namespace engine
