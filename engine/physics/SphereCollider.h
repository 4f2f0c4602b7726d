#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `radius` around `center`. The radius scales with the largest axis of the
// object's scale, so the sphere stays round.
class SphereCollider : public Collider {
public:
    static void describe(TypeBuilder<SphereCollider>& t);

    Vector3 center() const { return center_; }
    void setCenter(Vector3 c);
    float radius() const { return radius_; }
    void setRadius(float r);

    physics::Shape shapeFor(Vector3 lossyScale) const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

} // namespace engine
