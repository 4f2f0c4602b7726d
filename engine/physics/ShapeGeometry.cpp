#include "engine/physics/ShapeGeometry.h"

#include "engine/physics/BulletMath.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine::physics::detail {

namespace {

constexpr float kMinSize = 1e-4f;
constexpr float kBoxMargin = 0.04f;

float checkedSize(float v, const char* what, const char* field) {
    if (!std::isfinite(v) || v < 0.0f) {
        throw std::invalid_argument(std::string(what) + ": shape " + field +
                                    " must be a finite number >= 0, got " + std::to_string(v));
    }
    return std::max(v, kMinSize);
}

} // namespace

std::unique_ptr<btConvexShape> ShapeGeometry::makeShape(const Shape& shape, const char* what) {
    if (!isFinite(shape.centre)) {
        throw std::invalid_argument(std::string(what) + ": shape centre must be finite");
    }
    switch (shape.type) {
    case ShapeType::Box: {
        const btVector3 he(checkedSize(shape.halfExtents.x, what, "half extent x"),
                           checkedSize(shape.halfExtents.y, what, "half extent y"),
                           checkedSize(shape.halfExtents.z, what, "half extent z"));
        auto box = std::make_unique<btBoxShape>(he);
        // Bullet keeps the outer size and rounds the edges by the margin; small boxes get a
        // smaller margin so they keep a core.
        const float smallest = std::min({he.x(), he.y(), he.z()});
        box->setMargin(std::min(kBoxMargin, smallest * 0.25f));
        return box;
    }
    case ShapeType::Sphere:
        return std::make_unique<btSphereShape>(checkedSize(shape.radius, what, "radius"));
    case ShapeType::Capsule: {
        const float r = checkedSize(shape.radius, what, "radius");
        const float h = checkedSize(shape.height, what, "height");
        return std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2.0f * r));
    }
    }
    throw std::invalid_argument(std::string(what) + ": unknown shape type");
}

btVector3 ShapeGeometry::closestPoint(const btCollisionObject& object, const btVector3& p,
                                      bool* inside) {
    const btTransform& t = object.getWorldTransform();
    const btCollisionShape* shape = object.getCollisionShape();
    bool in = false;
    btVector3 result = p;
    switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        const auto* box = static_cast<const btBoxShape*>(shape);
        const btVector3 h = box->getHalfExtentsWithMargin();
        const btVector3 local = t.invXform(p);
        const btVector3 c(btClamped(local.x(), -h.x(), h.x()), btClamped(local.y(), -h.y(), h.y()),
                          btClamped(local.z(), -h.z(), h.z()));
        in = c == local;
        result = in ? p : t(c);
        break;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
        const auto* sphere = static_cast<const btSphereShape*>(shape);
        const btVector3 d = p - t.getOrigin();
        const btScalar len = d.length();
        const btScalar r = sphere->getRadius();
        in = len <= r;
        result = in ? p : t.getOrigin() + d * (r / len);
        break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        const int axis = capsule->getUpAxis();
        const btScalar hh = capsule->getHalfHeight();
        const btScalar r = capsule->getRadius();
        const btVector3 local = t.invXform(p);
        btVector3 s(0, 0, 0);
        s[axis] = btClamped(local[axis], -hh, hh);
        const btVector3 d = local - s;
        const btScalar len = d.length();
        in = len <= r;
        result = in ? p : t(s + d * (r / len));
        break;
    }
    default:
        // Only the three shapes above are ever made; anything else is treated as its centre.
        result = t.getOrigin();
        break;
    }
    if (inside) *inside = in;
    return result;
}

} // namespace engine::physics::detail
