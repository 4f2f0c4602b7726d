/*
 * Float comparisons with a tolerance, and a plane tangent built from two cross products.
 */
#include "game/feel/MathUtilities.h"

#include <cmath>

namespace game {

using engine::Vector3;

namespace {

Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3 normalise(const Vector3& v) {
    const float length = v.magnitude();
    // Dividing by a near-zero length would give huge or non-finite components.
    return length > 1e-5f ? v / length : Vector3::zero();
}

} // namespace

bool MathUtilities::IsBigger(float value, float otherValue, float tolerance) {
    return value > otherValue + tolerance;
}

bool MathUtilities::Equals(float value, float otherValue, float tolerance) {
    return std::fabs(otherValue - value) < tolerance;
}

// Direction (0, 0, 1) with normal and up both (0, 1, 0) gives right (-1, 0, 0) and result (0, 0,
// 1).
Vector3 MathUtilities::GetTangentToPlane(const Vector3& direction, const Vector3& normal, const Vector3& up) {
    const Vector3 right = normalise(cross(direction, up));
    return normalise(cross(normal, right));
}

} // namespace game
