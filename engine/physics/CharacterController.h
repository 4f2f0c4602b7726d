#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsEnums.h"

#include <cstdint>

namespace engine {

// A capsule body moved only by move(): it slides along what it meets, climbs steps up to
// stepOffset, treats slopes steeper than slopeLimit as walls and keeps skinWidth away from what
// it walks against. The capsule always stands upright; `center` is an offset in the object's
// space (turned with it). Height, radius and centre scale with the object (height with y,
// radius with the larger of x and z) and take effect at once when changed.
//
// A controller blocks rigid bodies without being pushed by them, passes through triggers (and
// sets them off), and is never a trigger itself. Walking against floors and walls gives
// onControllerColliderHit, not collision callbacks; a dynamic body falling on the capsule gives
// collision callbacks to both.
class CharacterController : public Collider {
public:
    static void describe(TypeBuilder<CharacterController>& t);

    float height() const { return height_; }
    void setHeight(float h);
    float radius() const { return radius_; }
    void setRadius(float r);
    Vector3 center() const { return center_; }
    void setCenter(Vector3 c);
    float slopeLimit() const { return slopeLimit_; }
    void setSlopeLimit(float degrees);
    float stepOffset() const { return stepOffset_; }
    void setStepOffset(float h);
    float skinWidth() const { return skinWidth_; }
    void setSkinWidth(float w);
    float minMoveDistance() const { return minMoveDistance_; }
    void setMinMoveDistance(float d);

    // Moves by `motion` (world units) and returns the CollisionFlags of the move. The hits of
    // the move reach onControllerColliderHit on this object's behaviours before it returns.
    // A controller that is disabled or on an inactive object does not move (an error says so).
    std::uint8_t move(Vector3 motion);
    // Moves at `speed` (units per second; its y is ignored) for this frame's time, falling under
    // the world's gravity while not grounded. Returns isGrounded().
    bool simpleMove(Vector3 speed);
    // The distance actually moved by the last move, per second of that frame.
    Vector3 velocity() const;
    // Touched something below during the last move.
    bool isGrounded() const;
    std::uint8_t collisionFlags() const;

    physics::Shape shapeFor(Vector3 lossyScale) const override;
    // The controller's settings in world units for an object of this lossy scale.
    physics::CharacterSettings settingsFor(Vector3 lossyScale) const;

private:
    void settingsChanged();

    float height_ = 2.0f;
    float radius_ = 0.5f;
    Vector3 center_;
    float slopeLimit_ = 45.0f;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.08f;
    float minMoveDistance_ = 0.001f;
    float fallSpeed_ = 0.0f; // simpleMove's own falling speed
};

} // namespace engine
