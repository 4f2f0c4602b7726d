#pragma once

// Private to engine/physics: the Bullet shape of a height field (Shape::heightfield) and the exact
// queries the facade answers on it, alongside ShapeGeometry's box, sphere and capsule.

#include "engine/physics/PhysicsTypes.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <memory>

namespace engine::physics::detail {

// Bullet's height field over a HeightGrid it keeps alive (Bullet reads the heights in place).
// Local space is Bullet's: the middle of the grid's box at the origin.
class HeightfieldShape final : public btHeightfieldTerrainShape {
public:
    // Throws std::invalid_argument (naming `what`) for a missing or malformed grid or a scale
    // that is not finite and above 0.
    static std::unique_ptr<HeightfieldShape> make(const Shape& shape, const char* what);

    // The point of the surface nearest to `p` (local space); `p` itself when it lies below the
    // surface, over the grid (then `inside` is set).
    btVector3 closestPoint(const btVector3& p, bool& inside) const;
    // Where the ray from `o` along the unit `d` (local space) first meets the surface from above,
    // within maxT: the distance and the upward normal. Rays from below the surface pass through.
    bool rayHit(const btVector3& o, const btVector3& d, btScalar maxT, btScalar& t, btVector3& normal) const;

private:
    HeightfieldShape(std::shared_ptr<const HeightGrid> grid, Vec3 scale);
    // Sample (i, j) in local space.
    btVector3 vertex(int i, int j) const;
    // The two triangles of cell (i, j), corners in local space.
    void cell(int i, int j, btVector3 (&a)[3], btVector3 (&b)[3]) const;

    std::shared_ptr<const HeightGrid> grid_;
    btVector3 step_;   // the scaled spacing along x and z, and the height scale in y
    btVector3 corner_; // sample (0, 0) at height 0, in local space
};

} // namespace engine::physics::detail
