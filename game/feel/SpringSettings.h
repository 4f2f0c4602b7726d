#pragma once

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// Coefficients of a Spring. A plain value: copied wherever it is used.
struct SpringSettings {
    float damping = 0.0f;    // velocity damping coefficient
    float stiffness = 0.0f;  // pulls the value toward the target
    float mass = 0.0f;       // divides the force into an acceleration; must not be 0
    float speed = 0.0f;      // multiplies the frame time (2 runs twice as fast, 0 freezes the spring)

    // The coefficients every authored feel record starts with.
    static constexpr SpringSettings Default() { return {15.0f, 150.0f, 1.0f, 1.0f}; }

    static void describe(engine::TypeBuilder<SpringSettings>& t);

    friend bool operator==(const SpringSettings&, const SpringSettings&) = default;
};

} // namespace game
