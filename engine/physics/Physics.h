#pragma once

#include "engine/core/Ref.h"
#include "engine/data/LayerMask.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsEnums.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

class Collider;

// Queries and settings of the running World's physics, in the engine's own types.
//
// Layer masks hold one bit per layer (bit n is layer n). The layers' names are the project's
// (engine::Layers, from assets/project/settings.yaml); layer 2 is "Ignore Raycast", which ray
// and sphere casts skip unless asked for it. Queries see the bodies as the last fixed step left
// them (call syncTransforms() first to include moves made since). Non-finite input throws
// std::invalid_argument; a zero direction finds nothing.
class Physics {
public:
    static constexpr std::uint32_t IgnoreRaycastLayer = 1u << 2;
    static constexpr std::uint32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest collider hit by the ray; `direction` need not be unit length. A ray starting
    // inside a collider does not hit that collider.
    static bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        LayerMask layerMask = LayerMask{DefaultRaycastLayers},
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        LayerMask layerMask = LayerMask{DefaultRaycastLayers},
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The nearest collider met by a sphere swept from `origin`; hit.distance is how far the
    // centre travelled. Colliders the sphere overlaps where it starts are not hit.
    static bool sphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Infinity, LayerMask layerMask = LayerMask{DefaultRaycastLayers},
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider touching or inside the sphere.
    static std::vector<Ref<Collider>> overlapSphere(Vector3 position, float radius,
                                                    LayerMask layerMask = LayerMask{AllLayers},
                                                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into `results` (cleared first; no allocation while it has the capacity).
    static std::size_t overlapSphereNonAlloc(Vector3 position, float radius, std::vector<Ref<Collider>>& results,
                                             LayerMask layerMask = LayerMask{AllLayers},
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Whether any collider touches the sphere.
    static bool checkSphere(Vector3 position, float radius, LayerMask layerMask = LayerMask{AllLayers},
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The two colliders pass through each other and report nothing to each other (queries still
    // see both); remembered while both exist, across disabling and enabling.
    static void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool getIgnoreCollision(const Collider& a, const Collider& b);

    static Vector3 gravity();          // default (0, -9.81, 0)
    static void setGravity(Vector3 gravity);
    // Whether queries see triggers when asked with QueryTriggerInteraction::UseGlobal (default true).
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool hit);
    // Bodies follow their objects' current transforms now, not at the next fixed step.
    static void syncTransforms();
};

} // namespace engine
