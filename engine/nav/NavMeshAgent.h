#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavAgentState.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class NavMeshSurface;
template <class T>
class TypeBuilder;

// Walks its object over the navigation mesh to a destination, every frame: it steers along the
// path's corners at up to `speed`, changes velocity by at most `acceleration` per second, brakes
// towards the end when `autoBraking` is on, stops within `stoppingDistance` of the end, and turns
// the object's heading towards where it walks at up to `angularSpeed` degrees per second.
//
// The agent places itself on the mesh nearest to its object when enabled (or as soon as a mesh
// is there). A disabled agent, or one on an inactive object, does not move its object, and
// forgets its path. When something else moves the object, the agent carries on from there.
class NavMeshAgent : public Behaviour {
public:
    static void describe(TypeBuilder<NavMeshAgent>& t);

    float speed = 3.5f;
    float angularSpeed = 120.0f; // degrees per second
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    float baseOffset = 0.0f;     // the object's height above the mesh
    int areaMask = -1;           // the navigation areas it may walk on (-1: all)
    bool updatePosition = true;  // moves the object
    bool updateRotation = true;  // turns the object

    // Plans a path to `target` and walks it. Returns whether there is one (complete or partial).
    // An agent that is disabled or not on a mesh cannot (an error says so).
    bool setDestination(Vector3 target);
    Vector3 destination() const;
    bool isStopped() const { return state_.isStopped; }
    void setIsStopped(bool stopped) { state_.isStopped = stopped; }
    // Puts the agent (and its object) on the mesh nearest to `position`, dropping its path.
    bool warp(Vector3 position);
    void resetPath() { state_.resetPath(); }
    // The path from the agent to `target`, without walking it.
    bool calculatePath(Vector3 target, NavMeshPath& path) const;

    bool isOnNavMesh() const { return placed_; }
    bool hasPath() const { return state_.hasPath(); }
    NavMeshPathStatus pathStatus() const;
    Vector3 velocity() const;
    // The distance left along the path (0 without one).
    float remainingDistance() const { return state_.remainingDistance(); }
    // The corner the agent is heading for.
    Vector3 steeringTarget() const;

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    bool place(Vector3 position);
    void writePose();

    nav::NavAgentState state_;
    Ref<NavMeshSurface> surface_;
    bool placed_ = false;
    Vector3 written_;       // the object's position as the agent last left it
    float writtenYaw_ = 0.0f;
};

} // namespace engine
