#include "engine/anim/TwoBoneIK.h"

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace engine {

namespace {

constexpr float sqrEpsilon = 1e-10f;

// The angle at the middle joint of a triangle with sides a, b (the bones) and c (root to end).
float jointAngle(float a, float b, float c) {
    const float cosine = (a * a + b * b - c * c) / (2.0f * a * b);
    return std::acos(mathf::clamp(cosine, -1.0f, 1.0f));
}

} // namespace

void solveTwoBone(Transform& upper, Transform& middle, Transform& end, Vector3 goal, const Vector3* hint) {
    const Vector3 a = upper.position();
    const Vector3 b = middle.position();
    const Vector3 c = end.position();
    const Vector3 ab = b - a;
    const Vector3 bc = c - b;
    const float lengthAB = ab.magnitude();
    const float lengthBC = bc.magnitude();
    if (!(lengthAB > 0.0f && lengthBC > 0.0f)) return; // two joints in one place: nothing to bend

    // The middle joint's angle now, and the one that puts the end at the goal's distance.
    const float current = jointAngle(lengthAB, lengthBC, (c - a).magnitude());
    const float wanted = jointAngle(lengthAB, lengthBC, (goal - a).magnitude());

    Vector3 axis = Vector3::cross(ab, bc);
    if (axis.sqrMagnitude() < sqrEpsilon) {
        if (hint) axis = Vector3::cross(*hint - a, bc);
        if (axis.sqrMagnitude() < sqrEpsilon) axis = Vector3::cross(goal - a, bc);
        if (axis.sqrMagnitude() < sqrEpsilon) axis = Vector3::cross(bc, Vector3::up());
        if (axis.sqrMagnitude() < sqrEpsilon) axis = Vector3::right();
    }
    axis = axis.normalized();
    middle.setRotation(Quaternion::angleAxis((current - wanted) * mathf::rad2Deg, axis) * middle.rotation());
    // Then swing the whole limb about its root so the end points at the goal.
    const Vector3 toEnd = end.position() - a;
    const Vector3 toGoal = goal - a;
    if (toEnd.sqrMagnitude() > sqrEpsilon && toGoal.sqrMagnitude() > sqrEpsilon)
        upper.setRotation(Quaternion::fromToRotation(toEnd, toGoal) * upper.rotation());

    // A hint turns the bend about the root-to-end line toward itself.
    if (hint) {
        const Vector3 line = (end.position() - a).normalized();
        const Vector3 bend = Vector3::projectOnPlane(middle.position() - a, line);
        const Vector3 toward = Vector3::projectOnPlane(*hint - a, line);
        if (bend.sqrMagnitude() > sqrEpsilon && toward.sqrMagnitude() > sqrEpsilon) {
            // About the line itself, so the end stays on the goal (also for a half turn).
            float degrees = Vector3::angle(bend, toward);
            if (Vector3::dot(Vector3::cross(bend, toward), line) < 0.0f) degrees = -degrees;
            upper.setRotation(Quaternion::angleAxis(degrees, line) * upper.rotation());
        }
    }
}

} // namespace engine
