#pragma once

// The moving state of a navigation agent, stepped over a NavMeshData. The agent steers along its
// path's corners at up to `speed`, changing velocity by at most `acceleration` per second,
// braking towards the end of the path when `autoBraking` is on, and turns its heading towards
// where it moves at up to `angularSpeed`. It stays on the mesh surface.
//
// The owner places the agent with warp() and copies position() and yawDegrees() to its object
// after each step.

#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavTypes.h"

#include <cstdint>

namespace engine::nav {

class NavAgentState {
public:
    float speed = 3.5f;
    float angularSpeed = 120.0f; // degrees per second
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    bool isStopped = false;      // a stopped agent brakes and stays
    std::uint32_t areaMask = kAllAreas;

    NavAgentState();

    // Places the agent on the mesh point nearest `position` (dropping its path and velocity).
    // Returns false, leaving the agent where it was, when no mesh is near.
    bool warp(const NavMeshData& mesh, Vec3 position);

    // Plans a path from the agent's position to `target` (kept as it is when the target has not
    // moved). Returns whether one exists (complete or partial); without one the agent has no path
    // and does not move.
    bool setDestination(const NavMeshData& mesh, Vec3 target);
    void resetPath();

    // Advances by dt seconds.
    void step(const NavMeshData& mesh, float dt);

    Vec3 position() const { return position_; }
    float yawDegrees() const { return yaw_; }  // 0 faces +z, 90 faces +x
    void setYawDegrees(float yaw) { yaw_ = yaw; }
    Vec3 velocity() const { return velocity_; }
    Vec3 destination() const { return destination_; }
    bool hasPath() const { return hasPath_; }
    NavPathStatus pathStatus() const { return path_.status; }
    const NavPath& path() const { return path_; }
    // The corner the agent is heading for (its position when it has no path).
    Vec3 steeringTarget() const;
    // The distance left along the path (0 without one).
    float remainingDistance() const;
    // Has a path and is within the stopping distance of its end.
    bool reached() const;

private:
    Vec3 position_;
    Vec3 velocity_;
    Vec3 destination_;
    float yaw_ = 0.0f;
    NavPath path_;
    std::size_t corner_ = 0;
    bool hasPath_ = false;
    std::uint64_t polygon_ = 0;
};

} // namespace engine::nav
