#include "game/feel/Spring.h"

#include <cmath>

#include "engine/time/Time.h"

namespace game {

using engine::Vector3;

Spring::SubSteps Spring::PlanSubSteps(float dt, float stepSize) {
    // Also refuses NaN and infinite frame times.
    if (!(dt > kMinimumFrameTime) || !std::isfinite(dt)) return {};

    const bool shortFrame = !(dt > stepSize);
    const float step = shortFrame ? dt - kMinimumFrameTime : stepSize;
    // The bound only keeps the conversion defined; real frames come nowhere near it.
    const float count = std::fmin(std::ceil(dt / step), 1.0e9f);
    int n = static_cast<int>(count);
    if (shortFrame && n > kMaxShortFrameSubSteps) n = kMaxShortFrameSubSteps;
    return {n, step, dt - step * static_cast<float>(n - 1)};
}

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
    // A force held for N frames is counted on every evaluation and dropped on the Nth, before
    // integrating, so it acts on N - 1 evaluations (none for N = 1).
    if (heldForce.frames >= 1) {
        ++hFrames;
        if (hFrames >= heldForce.frames) {
            hFrames = 0;
            heldForce.force = Vector3::zero();
            heldForce.frames = 0;
        }
    }

    if (isFirstEvaluate) {
        Reset();
        isFirstEvaluate = false;
    }

    const SubSteps plan = PlanSubSteps(engine::Time::deltaTime() * settings.speed, stepSize);
    if (plan.count <= 0) return currentValue;

    // Velocity Verlet per sub-step; the three axes share the coefficients but not their state.
    const Vector3 target = end + heldForce.force;
    const float damping = settings.damping;
    const float stiffness = settings.stiffness;
    const float mass = settings.mass;
    Vector3 value = currentValue;
    Vector3 velocity = currentVelocity;
    Vector3 acceleration = currentAcceleration;
    for (int i = 0; i < plan.count; ++i) {
        const float h = i == plan.count - 1 ? plan.last : plan.step;
        value += velocity * h + acceleration * (h * h * 0.5f);
        const Vector3 next = (velocity * -damping - (value - target) * stiffness) / mass;
        velocity += (acceleration + next) * (h * 0.5f);
        acceleration = next;
    }
    currentValue = value;
    currentVelocity = velocity;
    currentAcceleration = acceleration;
    return currentValue;
}

} // namespace game
