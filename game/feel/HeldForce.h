#pragma once

#include "engine/math/Vector3.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// An extra offset added to a spring's target for a number of evaluations (see Spring::Evaluate for how
// the frames are counted).
struct HeldForce {
    engine::Vector3 force{};
    int frames = 0;

    const engine::Vector3& Force() const { return force; }
    int Frames() const { return frames; }

    static void describe(engine::TypeBuilder<HeldForce>& t);
};

} // namespace game
