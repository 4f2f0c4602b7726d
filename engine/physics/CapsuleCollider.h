#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule standing along the object's y axis: `height` is its full height, end caps
// included (a height below twice the radius gives a sphere). The radius scales with the larger
// of the x and z scales, the height with the y scale. `direction` names the axis (0 x, 1 y,
// 2 z); only 1 is supported, and other values are reported and treated as 1.
class CapsuleCollider : public Collider {
public:
    static void describe(TypeBuilder<CapsuleCollider>& t);

    Vector3 center() const { return center_; }
    void setCenter(Vector3 c);
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    int direction() const { return direction_; }
    void setDirection(int axis);

    physics::Shape shapeFor(Vector3 lossyScale) const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace engine
