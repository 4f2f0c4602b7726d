/*
 * Moves one agent over a navigation mesh. Warping puts it on the surface, setting a destination
 * plans the corners, and each step turns the next corner into a wanted velocity, limits the
 * change, moves along the surface and then updates corner and heading. Warp must succeed before
 * planning or stepping means anything, since both start from the stored position. The mesh is
 * passed to each call and not kept, and the area mask is read at every query.
 */
#include "engine/nav/NavAgentState.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine::nav {

namespace {

constexpr float kCornerReach = 0.05f;
constexpr std::size_t kCornerCapacity = 64;
constexpr float kPi = 3.14159265358979f;

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float length(Vec3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

// Horizontal distance from p to the segment a-b.
float flatDistanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    const float len2 = dx * dx + dz * dz;
    // A segment with no horizontal length, as after a purely vertical move, uses t = 0 and
    // measures to a instead of dividing by zero.
    float t = len2 > 0.0f ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + dx * t), p.z - (a.z + dz * t));
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

NavAgentState::NavAgentState() { path_.corners.reserve(kCornerCapacity); }

bool NavAgentState::warp(const NavMeshData& mesh, Vec3 position) {
    if (!finite(position)) throw std::invalid_argument("NavAgentState::warp: the position must be finite");
    std::uint64_t polygon = 0;
    Vec3 onMesh;
    // A move from the point to itself serves to find the surface there. The results go to locals
    // first, so a failure leaves the agent unchanged.
    if (!mesh.moveAlongSurface(position, position, areaMask, polygon, onMesh)) return false;
    position_ = onMesh;
    polygon_ = polygon;
    velocity_ = Vec3{};
    resetPath();
    return true;
}

bool NavAgentState::setDestination(const NavMeshData& mesh, Vec3 target) {
    if (!finite(target)) throw std::invalid_argument("NavAgentState::setDestination: the target must be finite");
    // Asked again for the same target (owners often ask every frame): the path still holds.
    if (hasPath_ && length(target - destination_) < 1e-3f) return true;
    // Stored even when planning fails; hasPath_ is then false, so asking for the same target again
    // plans again.
    destination_ = target;
    hasPath_ = mesh.calculatePath(position_, target, areaMask, path_);
    // Corner 0 is the start of the path, where the agent already stands, so it heads for corner 1
    // unless there is only one.
    corner_ = path_.corners.size() > 1 ? 1 : 0;
    return hasPath_;
}

// Velocity and destination are left alone: a moving agent brakes over the next steps, and the old
// destination can still be read.
void NavAgentState::resetPath() {
    path_.clear();
    hasPath_ = false;
    corner_ = 0;
}

Vec3 NavAgentState::steeringTarget() const {
    return hasPath_ && corner_ < path_.corners.size() ? path_.corners[corner_] : position_;
}

float NavAgentState::remainingDistance() const {
    if (!hasPath_ || path_.corners.empty()) return 0.0f;
    // Straight to the current corner, then corner to corner: from (0, 0, 0) with (3, 0, 0) and (3,
    // 0, 4) ahead, 3 + 4 = 7.
    float d = length(path_.corners[corner_] - position_);
    for (std::size_t i = corner_ + 1; i < path_.corners.size(); ++i) {
        d += length(path_.corners[i] - path_.corners[i - 1]);
    }
    return d;
}

bool NavAgentState::reached() const { return hasPath_ && remainingDistance() <= stoppingDistance + 1e-3f; }

void NavAgentState::step(const NavMeshData& mesh, float dt) {
    if (!std::isfinite(dt) || dt < 0.0f) throw std::invalid_argument("NavAgentState::step: dt must be finite and >= 0");
    if (dt == 0.0f) return;

    // Written only while there is distance to cover; otherwise the limited change below brings the
    // agent to rest gradually.
    Vec3 desired;
    const bool lastCorner = corner_ + 1 >= path_.corners.size();
    if (hasPath_ && !isStopped && !path_.corners.empty()) {
        const float remaining = remainingDistance();
        if (remaining > stoppingDistance) {
            const Vec3 toCorner = path_.corners[corner_] - position_;
            const float len = length(toCorner);
            if (len > 1e-6f) {
                // Braking uses v = sqrt(2 * a * d): with acceleration 8 and 0.25 left before the
                // stopping distance, the limit is 2.
                float want = speed;
                // Brake so as to come to rest where the stopping distance begins.
                if (autoBraking) want = std::min(want, std::sqrt(2.0f * acceleration * (remaining - stoppingDistance)));
                desired = toCorner * (want / len);
            }
        }
    }

    Vec3 change = desired - velocity_;
    const float most = acceleration * dt;
    const float changeLength = length(change);
    // Scales the whole vector, so the direction of the change is kept: at acceleration 8 and dt
    // 0.1, a change of 3.5 becomes 0.8.
    if (changeLength > most && changeLength > 0.0f) change = change * (most / changeLength);
    velocity_ = velocity_ + change;

    Vec3 motion = velocity_ * dt;
    if (hasPath_ && lastCorner && !path_.corners.empty()) {
        // Never run past the end of the path.
        const float toEnd = length(path_.corners.back() - position_);
        const float step = length(motion);
        if (step > toEnd && step > 0.0f) motion = motion * (toEnd / step);
    }
    if (length(motion) > 0.0f) {
        const Vec3 from = position_;
        Vec3 reachedPoint;
        if (mesh.moveAlongSurface(from, from + motion, areaMask, polygon_, reachedPoint)) {
            position_ = reachedPoint;
            // Velocity is taken from the distance really covered, so an agent held back by the
            // mesh edge does not keep its speed. dt is not zero here because of the early return.
            velocity_ = (position_ - from) * (1.0f / dt);
        } else {
            velocity_ = Vec3{};
        }
        // Corners passed (or nearly reached) during the move are done with.
        while (hasPath_ && corner_ + 1 < path_.corners.size() &&
               flatDistanceToSegment(path_.corners[corner_], from, position_) <= kCornerReach) {
            // Testing against the whole segment moved catches a corner that a fast step jumped
            // over. The last corner is never skipped, which keeps corner_ a valid index.
            ++corner_;
        }
    }

    const float flatSpeed = std::hypot(velocity_.x, velocity_.z);
    // Below this speed the direction is mostly noise, so the heading is kept.
    if (flatSpeed > 0.01f) {
        const float target = std::atan2(velocity_.x, velocity_.z) * 180.0f / kPi;
        // Wraps the difference to -180..180 to turn the shorter way: from 170 to -170 is -340,
        // which becomes 20.
        float delta = std::remainder(target - yaw_, 360.0f);
        const float turn = angularSpeed * dt;
        delta = std::clamp(delta, -turn, turn);
        yaw_ = std::remainder(yaw_ + delta, 360.0f);
    }
}

} // namespace engine::nav
