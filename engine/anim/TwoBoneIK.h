#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Transform;

// Bends a limb of two rigid bones (upper -> middle -> end, each a child below the one before) so
// that its end reaches `goal`, or points at it from as far as the limb reaches. The middle joint
// bends in the plane it already bends in; a straight limb bends toward `hint` when one is given
// (an elbow or knee target), else in a plane through the goal. Only rotations change, so the
// bones keep their lengths. Shared by every rig that holds hands and feet on targets.
void solveTwoBone(Transform& upper, Transform& middle, Transform& end, Vector3 goal, const Vector3* hint = nullptr);

} // namespace engine
