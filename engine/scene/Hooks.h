#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

class Behaviour;

// One bit per lifecycle hook; the engine keeps dispatch lists only for the hooks a type overrides.
enum Hook : std::uint32_t {
    HookAwake = 1u << 0,
    HookOnEnable = 1u << 1,
    HookStart = 1u << 2,
    HookFixedUpdate = 1u << 3,
    HookUpdate = 1u << 4,
    HookLateUpdate = 1u << 5,
    HookOnDisable = 1u << 6,
    HookOnDestroy = 1u << 7,
    HookOnTriggerEnter = 1u << 8,
    HookOnTriggerStay = 1u << 9,
    HookOnTriggerExit = 1u << 10,
    HookOnCollisionEnter = 1u << 11,
    HookOnCollisionExit = 1u << 12,
    HookOnControllerColliderHit = 1u << 13,
    HookOnApplicationFocus = 1u << 14,
    HookOnAnimatorIK = 1u << 15,
    // Not a hook of its own: the type's lateUpdate runs in the posing pass, after every other
    // lateUpdate of the frame (a type says so with `static constexpr bool lateUpdatePoses = true;`).
    HookPosing = 1u << 16,
};

// Whether T's lateUpdate belongs to the posing pass.
template <class T>
constexpr bool posesInLateUpdate() {
    if constexpr (requires { T::lateUpdatePoses; }) return T::lateUpdatePoses;
    else return false;
}

class Collider;
struct Collision;
struct ControllerColliderHit;

// `&T::update` names Behaviour's own function unless T (or a base between) declares one, so the
// type of the member pointer tells at compile time whether the hook is overridden.
template <class Signature>
struct BehaviourMember;
template <class R, class... Args>
struct BehaviourMember<R(Args...)> {
    using type = R (Behaviour::*)(Args...);
};

#define RIDGELINE_HOOK_BIT(T, fn, bit, ...)                                                                  \
    (std::is_same_v<decltype(&T::fn), typename BehaviourMember<__VA_ARGS__>::type>                           \
         ? 0u                                                                                                \
         : static_cast<std::uint32_t>(bit))

template <class T>
constexpr std::uint32_t hookMaskOf() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        return RIDGELINE_HOOK_BIT(T, awake, HookAwake, void()) | RIDGELINE_HOOK_BIT(T, onEnable, HookOnEnable, void()) |
               RIDGELINE_HOOK_BIT(T, start, HookStart, void()) |
               RIDGELINE_HOOK_BIT(T, fixedUpdate, HookFixedUpdate, void()) |
               RIDGELINE_HOOK_BIT(T, update, HookUpdate, void()) |
               RIDGELINE_HOOK_BIT(T, lateUpdate, HookLateUpdate, void()) |
               RIDGELINE_HOOK_BIT(T, onDisable, HookOnDisable, void()) |
               RIDGELINE_HOOK_BIT(T, onDestroy, HookOnDestroy, void()) |
               RIDGELINE_HOOK_BIT(T, onTriggerEnter, HookOnTriggerEnter, void(Collider&)) |
               RIDGELINE_HOOK_BIT(T, onTriggerStay, HookOnTriggerStay, void(Collider&)) |
               RIDGELINE_HOOK_BIT(T, onTriggerExit, HookOnTriggerExit, void(Collider&)) |
               RIDGELINE_HOOK_BIT(T, onCollisionEnter, HookOnCollisionEnter, void(const Collision&)) |
               RIDGELINE_HOOK_BIT(T, onCollisionExit, HookOnCollisionExit, void(const Collision&)) |
               RIDGELINE_HOOK_BIT(T, onControllerColliderHit, HookOnControllerColliderHit,
                                  void(const ControllerColliderHit&)) |
               RIDGELINE_HOOK_BIT(T, onApplicationFocus, HookOnApplicationFocus, void(bool)) |
               RIDGELINE_HOOK_BIT(T, onAnimatorIK, HookOnAnimatorIK, void(int)) |
               (posesInLateUpdate<T>() ? static_cast<std::uint32_t>(HookPosing) : 0u);
    }
}

#undef RIDGELINE_HOOK_BIT

} // namespace engine
