#include "game/feel/Spring.h"

#include "engine/time/Time.h"

namespace game {

using engine::Vector3;

namespace {

struct Axis {
    float value, velocity, acceleration;
};

struct Coefficients {
    float damping, stiffness, mass;
};

// One sub-step of h seconds on one axis toward target.
inline Axis step(Axis s, float target, float h, const Coefficients& k) {
    const float value = s.value + s.velocity * h + s.acceleration * (h * h * 0.5f);
    // The new acceleration uses the velocity from before this sub-step and the value just computed.
    const float next = (-k.damping * s.velocity - k.stiffness * (value - target)) / k.mass;
    return {value, s.velocity + (s.acceleration + next) * (h * 0.5f), next};
}

} // namespace

Spring::Spring() : Spring(SpringSettings{16.0f, 169.0f, 1.0f, 1.0f}) {}

Spring::Spring(const SpringSettings& newSettings) : settings(newSettings) {}

void Spring::Reset() {
    currentValue = start;
    currentVelocity = initialVelocity;
    currentAcceleration = Vector3::zero();
}

void Spring::Adjust(const SpringSettings& newSettings) { settings = newSettings; }

void Spring::UpdateEndValue(const Vector3& value) { end = value; }

void Spring::UpdateEndValue(const Vector3& value, const Vector3& velocity) {
    end = value;
    currentVelocity = velocity;
}

void Spring::SetHeldForce(const HeldForce& force) { heldForce = force; }

Vector3 Spring::Evaluate(const SpringSettings& newSettings) {
    Adjust(newSettings);
    return Evaluate();
}

Vector3 Spring::Evaluate() {
    // A force held for N frames is counted on every evaluation and dropped once the count reaches N,
    // before integrating, so it acts on N - 1 evaluations (none for N = 1). The count is checked
    // whether or not it moved: a force given with 0 frames (or fewer) has already reached its count
    // and is dropped at once, never left on the target for good.
    if (heldForce.frames >= 1) ++hFrames;
    if (hFrames >= heldForce.frames) {
        hFrames = 0;
        heldForce.force = Vector3::zero();
        heldForce.frames = 0;
    }

    if (isFirstEvaluate) {
        Reset();
        isFirstEvaluate = false;
    }

    const SubSteps plan = PlanSubSteps(engine::Time::deltaTime() * settings.speed, stepSize);
    if (plan.count <= 0) return currentValue;

    // Velocity Verlet per sub-step. The three axes share the coefficients but not their state: each is
    // integrated on its own three floats, one after the other, and the processor overlaps the three
    // independent chains by itself. (Interleaving the axes step by step invited the compiler to pack
    // them into vector registers with shuffles and spills, half again as slow.)
    const Coefficients k{settings.damping, settings.stiffness, settings.mass};
    const Vector3 target = end + heldForce.force;
    const auto integrate = [&](float value, float velocity, float acceleration, float to) {
        Axis a{value, velocity, acceleration};
        for (int i = 0; i < plan.count; ++i) a = step(a, to, i == plan.count - 1 ? plan.last : plan.step, k);
        return a;
    };
    const Axis x = integrate(currentValue.x, currentVelocity.x, currentAcceleration.x, target.x);
    const Axis y = integrate(currentValue.y, currentVelocity.y, currentAcceleration.y, target.y);
    const Axis z = integrate(currentValue.z, currentVelocity.z, currentAcceleration.z, target.z);
    currentValue = {x.value, y.value, z.value};
    currentVelocity = {x.velocity, y.velocity, z.velocity};
    currentAcceleration = {x.acceleration, y.acceleration, z.acceleration};
    return currentValue;
}

} // namespace game
