#pragma once

// The two targets a motion reads off a curve set at time (or input value) t, each times a factor.

#include "engine/math/Vector3.h"
#include "game/feel/ACurves.h"
#include "game/feel/AnimationCurveUtilities.h"
#include "game/feel/Spring.h"

namespace game::motion {

inline void aimAt(Spring& location, Spring& rotation, const ACurves* curves, float t, float locationFactor = 1.0f,
                  float rotationFactor = 1.0f) {
    if (!curves) {
        location.UpdateEndValue({});
        rotation.UpdateEndValue({});
        return;
    }
    location.UpdateEndValue(AnimationCurveUtilities::EvaluateCurves(curves->locationCurves, t) * locationFactor);
    rotation.UpdateEndValue(AnimationCurveUtilities::EvaluateCurves(curves->rotationCurves, t) * rotationFactor);
}

inline const SpringSettings* locationSettings(const ACurves* curves) { return curves ? &curves->locationSpring : nullptr; }
inline const SpringSettings* rotationSettings(const ACurves* curves) { return curves ? &curves->rotationSpring : nullptr; }

} // namespace game::motion
