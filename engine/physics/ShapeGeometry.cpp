/*
 * Turns the facade's shape description into a Bullet shape and answers closest-point and ray
 * questions on it with closed formulas. makeShape validates first and builds second, so the
 * queries can count on sizes above zero. Both queries switch on Bullet's shape type, work relative
 * to the object's world transform, and give their answer back in world space without changing the
 * object. Being inside is a separate outcome: closestPoint returns the point unchanged, while
 * rayHit reports no hit. Height fields are passed on to HeightfieldShape in each of the three.
 */
#include "engine/physics/ShapeGeometry.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/HeightfieldShape.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine::physics::detail {

namespace {

constexpr float kMinSize = 1e-4f;
constexpr float kBoxMargin = 0.04f;

// The finite test has to come before the clamp, because std::max would let a NaN through. Anything
// from 0 up to 0.0001 comes back as 0.0001.
float checkedSize(float v, const char* what, const char* field) {
    if (!std::isfinite(v) || v < 0.0f) {
        throw std::invalid_argument(std::string(what) + ": shape " + field +
                                    " must be a finite number >= 0, got " + std::to_string(v));
    }
    return std::max(v, kMinSize);
}

// Entry of a ray (local space, unit direction) into a sphere; false when it misses or starts
// inside.
bool raySphere(const btVector3& o, const btVector3& d, const btVector3& centre, btScalar r, btScalar& t) {
    // With m the origin relative to the centre, a hit solves t*t + 2*b*t + c = 0. For r = 1 and an
    // origin 5 in front of the centre, b = -5, c = 24 and disc = 1, so t = 4.
    const btVector3 m = o - centre;
    const btScalar c = m.length2() - r * r;
    // c <= 0 means the origin is inside or on the surface. Past this test, b >= 0 means the ray
    // leads away from the sphere, so a root that survives both tests is positive.
    if (c <= 0) return false;
    const btScalar b = m.dot(d);
    if (b >= 0) return false;
    const btScalar disc = b * b - c;
    if (disc < 0) return false;
    t = -b - btSqrt(disc);
    return true;
}

} // namespace

std::unique_ptr<btCollisionShape> ShapeGeometry::makeShape(const Shape& shape, const char* what) {
    // The centre is only checked here. The box, sphere and capsule below are built around their
    // own origin, so the offset has to be applied where the object is placed.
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
        // A smallest half extent of 0.1 gives a margin of 0.025; from 0.16 upwards the cap of 0.04
        // applies.
        box->setMargin(std::min(kBoxMargin, smallest * 0.25f));
        return box;
    }
    case ShapeType::Sphere:
        return std::make_unique<btSphereShape>(checkedSize(shape.radius, what, "radius"));
    case ShapeType::Capsule: {
        const float r = checkedSize(shape.radius, what, "radius");
        const float h = checkedSize(shape.height, what, "height");
        // The facade's height includes both round ends, while Bullet wants only the straight part.
        // Height 2 with radius 0.5 gives 1; height 0.8 gives 0, which is a plain sphere of radius
        // 0.5.
        return std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2.0f * r));
    }
    case ShapeType::Heightfield:
        return HeightfieldShape::make(shape, what);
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
        // Clamping leaves a coordinate within the box bit for bit the same, so exact equality with
        // the local point is a valid test for being inside. Points on a face count as inside.
        const btVector3 c(btClamped(local.x(), -h.x(), h.x()), btClamped(local.y(), -h.y(), h.y()),
                          btClamped(local.z(), -h.z(), h.z()));
        in = c == local;
        // An inside point is returned as it came, not sent through the transform and back, which
        // would add rounding error.
        result = in ? p : t(c);
        break;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
        const auto* sphere = static_cast<const btSphereShape*>(shape);
        const btVector3 d = p - t.getOrigin();
        const btScalar len = d.length();
        const btScalar r = sphere->getRadius();
        in = len <= r;
        // The division is reached only when len is greater than r, so a point exactly at the
        // centre never divides by zero.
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
        // s is the nearest point on the core segment, which ends at the centres of the round caps.
        // From there on the capsule is handled like a sphere around s.
        s[axis] = btClamped(local[axis], -hh, hh);
        const btVector3 d = local - s;
        const btScalar len = d.length();
        in = len <= r;
        result = in ? p : t(s + d * (r / len));
        break;
    }
    case TERRAIN_SHAPE_PROXYTYPE: {
        // The cast relies on every object of terrain type holding a HeightfieldShape; another
        // Bullet terrain shape here would be undefined behaviour.
        const btVector3 q = static_cast<const HeightfieldShape*>(shape)->closestPoint(t.invXform(p), in);
        result = in ? p : t(q);
        break;
    }
    default:
        // Only the shapes above are ever made; anything else is treated as its centre.
        result = t.getOrigin();
        break;
    }
    if (inside) *inside = in;
    return result;
}

// t and normal are written only on a hit, so a caller's values survive a miss. dir must have unit
// length, since raySphere leaves out the quadratic's leading factor and maxT is compared as a
// distance.
bool ShapeGeometry::rayHit(const btCollisionObject& object, const btVector3& from, const btVector3& dir,
                           btScalar maxT, btScalar& t, btVector3& normal) {
    const btTransform& tr = object.getWorldTransform();
    const btCollisionShape* shape = object.getCollisionShape();
    const btMatrix3x3& basis = tr.getBasis();
    // The ray in the shape's own space (rotation keeps lengths, so t carries over).
    const btVector3 o = (from - tr.getOrigin()) * basis;
    // A vector times the matrix applies its transpose, which for a pure rotation is the inverse.
    const btVector3 d = dir * basis;
    btVector3 n(0, 0, 0);
    btScalar hitT = 0;
    switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        // Slab test: the ray is inside the box while it is between both faces on all three axes,
        // so the latest entry and the earliest exit bound the hit. With half extent 1, origin x =
        // -3 and direction +x, that slab gives 2 to 4.
        btScalar enter = -BT_LARGE_FLOAT;
        btScalar leave = BT_LARGE_FLOAT;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            if (btFabs(d[i]) < btScalar(1e-12)) {
                if (o[i] < -h[i] || o[i] > h[i]) return false; // parallel and outside this slab
                continue;
            }
            const btScalar inv = btScalar(1) / d[i];
            btScalar t0 = (-h[i] - o[i]) * inv;
            btScalar t1 = (h[i] - o[i]) * inv;
            if (t0 > t1) std::swap(t0, t1);
            if (t0 > enter) {
                enter = t0;
                axis = i;
            }
            leave = std::min(leave, t1);
            if (enter > leave) return false;
        }
        // This also drops a box that lies wholly behind the origin, where enter is negative too.
        if (axis < 0 || enter <= 0) return false; // starts inside (or touches from inside)
        hitT = enter;
        // The face entered looks against the ray, so its normal has the opposite sign to the
        // direction on that axis.
        n[axis] = d[axis] > 0 ? btScalar(-1) : btScalar(1);
        break;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
        const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
        if (!raySphere(o, d, btVector3(0, 0, 0), r, hitT)) return false;
        n = (o + d * hitT) / r;
        break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        const int up = capsule->getUpAxis();
        const int a1 = (up + 1) % 3;
        const int a2 = (up + 2) % 3;
        const btScalar r = capsule->getRadius();
        const btScalar hh = capsule->getHalfHeight();
        // Starting inside: closer than the radius to the core segment.
        btVector3 onAxis(0, 0, 0);
        onAxis[up] = btClamped(o[up], -hh, hh);
        // This must come first: the tests below would miss the surface around the origin but could
        // still report the far end sphere as a hit.
        if ((o - onAxis).length2() <= r * r) return false;
        // The capsule is the union of a side cylinder and two end spheres; the ray enters it
        // where it first enters any of them.
        bool found = false;
        // a is the squared part of the direction across the axis. Near zero the ray runs along the
        // axis and can enter only through an end sphere.
        const btScalar a = d[a1] * d[a1] + d[a2] * d[a2];
        if (a > btScalar(1e-12)) {
            const btScalar b = o[a1] * d[a1] + o[a2] * d[a2];
            const btScalar c = o[a1] * o[a1] + o[a2] * o[a2] - r * r;
            const btScalar disc = b * b - a * c;
            // c > 0 means the origin is outside the endless cylinder. From within it, but outside
            // the capsule, the way in is through an end.
            if (disc >= 0 && c > 0) {
                const btScalar tc = (-b - btSqrt(disc)) / a;
                const btScalar y = o[up] + d[up] * tc;
                // The cylinder formula knows no ends, so a hit beyond the straight part is left to
                // the spheres.
                if (tc >= 0 && y >= -hh && y <= hh) {
                    hitT = tc;
                    found = true;
                    const btVector3 p = o + d * tc;
                    n.setZero();
                    n[a1] = p[a1] / r;
                    n[a2] = p[a2] / r;
                }
            }
        }
        for (int end = -1; end <= 1; end += 2) {
            btVector3 centre(0, 0, 0);
            centre[up] = hh * btScalar(end);
            btScalar ts = 0;
            if (raySphere(o, d, centre, r, ts) && (!found || ts < hitT)) {
                hitT = ts;
                found = true;
                n = (o + d * ts - centre) / r;
            }
        }
        if (!found) return false;
        break;
    }
    case TERRAIN_SHAPE_PROXYTYPE:
        if (!static_cast<const HeightfieldShape*>(shape)->rayHit(o, d, maxT, hitT, n)) return false;
        break;
    default:
        return false;
    }
    // Box, sphere and capsule are solved without a limit, so the range is applied here for all
    // shapes.
    if (hitT > maxT) return false;
    t = hitT;
    normal = basis * n;
    return true;
}

} // namespace engine::physics::detail
