#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` centred at `center` (both in the object's space, scaled with it).
class BoxCollider : public Collider {
public:
    static void describe(TypeBuilder<BoxCollider>& t);

    Vector3 center() const { return center_; }
    void setCenter(Vector3 c);
    Vector3 size() const { return size_; }
    void setSize(Vector3 s);

    physics::Shape shapeFor(Vector3 lossyScale) const override;

private:
    Vector3 center_;
    Vector3 size_{1, 1, 1};
};

} // namespace engine
