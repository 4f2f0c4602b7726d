/*
 * Samples three curves at one time into a vector; the size test must come first, because the
 * indexing that follows has no bounds check of its own.
 */
#include "game/feel/AnimationCurveUtilities.h"

namespace game {

engine::Vector3 AnimationCurveUtilities::EvaluateCurves(std::span<const engine::AnimationCurve> animationCurves,
                                                        float time) {
    if (animationCurves.size() != 3) return engine::Vector3::zero();
    const float x = animationCurves[0].evaluate(time);
    const float y = animationCurves[1].evaluate(time);
    const float z = animationCurves[2].evaluate(time);
    return {x, y, z};
}

} // namespace game
