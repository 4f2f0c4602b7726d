#pragma once

#include "engine/data/EnumMember.h"
#include "engine/math/Vector2.h"

#include <cmath>
#include <span>

namespace engine {

// Whether a control (and so an action's callback context) carries one axis or two.
enum class InputValueKind { Float, Vector2 };

inline std::span<const EnumMember<InputValueKind>> enumMembers(InputValueKind) {
    static constexpr EnumMember<InputValueKind> members[] = {{"Float", InputValueKind::Float},
                                                             {"Vector2", InputValueKind::Vector2}};
    return members;
}

// The value one control gives this moment: a button or axis (x only) or a 2D control.
struct InputValue {
    InputValueKind kind = InputValueKind::Float;
    Vector2 v;

    static InputValue axis(float x) { return {InputValueKind::Float, {x, 0.0f}}; }
    static InputValue vector(Vector2 value) { return {InputValueKind::Vector2, value}; }
    // How far the control is actuated: |x| for one axis, the length for two.
    float magnitude() const { return kind == InputValueKind::Float ? std::fabs(v.x) : v.magnitude(); }
    bool isZero() const { return v.x == 0.0f && (kind == InputValueKind::Float || v.y == 0.0f); }
    InputValue zero() const { return {kind, {}}; }
    bool operator==(const InputValue&) const = default;
};

} // namespace engine
