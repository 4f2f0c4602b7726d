#include "engine/physics/CharacterMover.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <cmath>

namespace engine::physics::detail {

namespace {

constexpr int kMaxSlides = 5;
constexpr int kMaxDepenetration = 4;
constexpr btScalar kTiny = btScalar(1e-5);
const btVector3 kUp(0, 1, 0);

btTransform at(const btVector3& p) {
    btTransform t;
    t.setIdentity();
    t.setOrigin(p);
    return t;
}

// The nearest blocking obstacle along a sweep; ignores surfaces the capsule moves away from or
// along (it may start touching them).
class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const btCollisionObject& self, const btVector3& from, const btVector3& to,
                  const btVector3& dir)
        : ClosestConvexResultCallback(from, to), self_(self), dir_(dir) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return CharacterMover::blocks(self_, *other);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace
            ? r.m_hitNormalLocal
            : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(dir_) > -btScalar(1e-4)) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

private:
    const btCollisionObject& self_;
    btVector3 dir_;
};

// The deepest overlap of the capsule with a static or kinematic obstacle (dynamic bodies are
// pushed out by the solver instead).
class PenetrationCallback : public btCollisionWorld::ContactResultCallback {
public:
    explicit PenetrationCallback(const btCollisionObject& self) : self_(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other->isStaticOrKinematicObject() && CharacterMover::blocks(self_, *other);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const btScalar d = cp.getDistance();
        if (d < -depth && d < -btScalar(1e-4)) {
            depth = -d;
            // The normal points from the second object towards the first.
            normal = w0->getCollisionObject() == &self_ ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0;
    }

    btScalar depth = 0;
    btVector3 normal{0, 0, 0};

private:
    const btCollisionObject& self_;
};

enum class Pass { Up, Side, Down };

struct PassResult {
    btScalar moved = 0;
    bool hit = false;
    btVector3 lastNormal{0, 0, 0};
    btVector3 lastPoint{0, 0, 0};
};

// The nearest obstacle of the character's on a ray (triggers and ignored pairs left out).
class GroundRay : public btCollisionWorld::ClosestRayResultCallback {
public:
    GroundRay(const btCollisionObject& self, const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to), self_(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return CharacterMover::blocks(self_, *static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

private:
    const btCollisionObject& self_;
};

class Mover {
public:
    Mover(btCollisionWorld& world, btCollisionObject& self, const CharacterSettings& s,
          std::vector<CharacterHit>& hits)
        : world_(world), self_(self), shape_(static_cast<const btConvexShape&>(*self.getCollisionShape())),
          skin_(std::max(0.0f, s.skinWidth)),
          cosSlope_(std::cos(btRadians(std::clamp(s.slopeLimit, 0.0f, 180.0f)))),
          stepOffset_(std::max(0.0f, s.stepOffset)), hits_(hits) {}

    void depenetrate(btVector3& centre) {
        for (int i = 0; i < kMaxDepenetration; ++i) {
            self_.setWorldTransform(at(centre));
            PenetrationCallback cb(self_);
            world_.contactTest(&self_, cb);
            if (cb.depth <= 0) break;
            centre += cb.normal * (cb.depth + btScalar(1e-4));
        }
    }

    // One full move; sets `steepStep` when the step-up ended on a surface too steep to stand on.
    std::uint8_t run(const btVector3& motion, bool allowStep, btVector3& centre, bool& steepStep) {
        const btScalar startY = centre.y();
        const btScalar vertical = motion.y();
        const btVector3 horizontal(motion.x(), 0, motion.z());
        const bool sideways = horizontal.length2() > kTiny * kTiny;
        const btScalar stepUp = allowStep && sideways ? btScalar(stepOffset_) : btScalar(0);
        std::uint8_t flags = CollisionFlags::None;

        const btScalar rise = std::max<btScalar>(vertical, 0);
        btScalar climbed = 0;
        if (rise + stepUp > kTiny) {
            const PassResult r = slide(Pass::Up, kUp * (rise + stepUp), centre, rise > 0);
            if (r.hit && rise > 0) flags |= CollisionFlags::Above;
            climbed = r.moved - std::min(rise, r.moved);
        }
        if (sideways) {
            const PassResult r = slide(Pass::Side, horizontal, centre, true);
            if (r.hit) flags |= CollisionFlags::Sides;
        }
        const btScalar drop = climbed + std::max<btScalar>(-vertical, 0);
        btVector3 groundNormal(0, 1, 0);
        btVector3 groundPoint(0, 0, 0);
        if (drop > kTiny) {
            const PassResult r = slide(Pass::Down, -kUp * drop, centre, true);
            if (r.hit) {
                flags |= CollisionFlags::Below;
                groundNormal = r.lastNormal;
                groundPoint = r.lastPoint;
            }
        }
        steepStep = stepUp > 0 && (flags & CollisionFlags::Below) && groundNormal.y() < cosSlope_ &&
                    centre.y() > startY + btScalar(1e-3) && !edgeOfLevelGround(groundPoint, horizontal, startY);
        return flags;
    }

    // Whether a landing point whose contact normal looks steep is the edge of level ground (the
    // capsule's round bottom resting on a step's corner) rather than a slope: the surface just
    // past the point, in the direction of travel, is flat enough to stand on and no higher above
    // the feet where the move began than a step may be.
    bool edgeOfLevelGround(const btVector3& point, const btVector3& horizontal, btScalar startY) {
        if (horizontal.length2() < kTiny * kTiny) return false;
        constexpr btScalar kPast = btScalar(0.02), kAbove = btScalar(0.05);
        const btVector3 probe = point + horizontal.normalized() * kPast;
        GroundRay ray(self_, probe + kUp * kAbove, probe - kUp * kAbove);
        world_.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
        if (!ray.hasHit() || ray.m_hitNormalWorld.normalized().y() < cosSlope_) return false;
        btVector3 low, high;
        shape_.getAabb(at(btVector3(0, 0, 0)), low, high);
        const btScalar feet = startY + low.y() - skin_;
        return ray.m_hitPointWorld.y() - feet <= stepOffset_ + btScalar(1e-3);
    }

private:
    struct Hit {
        bool hit = false;
        btScalar travel = 0;
        btVector3 point{0, 0, 0};
        btVector3 normal{0, 0, 0};
        const btCollisionObject* object = nullptr;
    };

    Hit sweep(const btVector3& from, const btVector3& dir, btScalar length) {
        const btVector3 to = from + dir * (length + skin_);
        SweepCallback cb(self_, from, to, dir);
        world_.convexSweepTest(&shape_, at(from), at(to), cb, 0);
        Hit h;
        if (!cb.hasHit()) return h;
        h.hit = true;
        h.travel = std::clamp<btScalar>(cb.m_closestHitFraction * (length + skin_) - skin_, 0, length);
        h.point = cb.m_hitPointWorld;
        h.normal = cb.m_hitNormalWorld.length2() > 0 ? cb.m_hitNormalWorld.normalized() : -dir;
        h.object = cb.m_hitCollisionObject;
        return h;
    }

    PassResult slide(Pass pass, const btVector3& motion, btVector3& centre, bool record) {
        PassResult result;
        btVector3 remaining = motion;
        for (int i = 0; i < kMaxSlides; ++i) {
            const btScalar length = remaining.length();
            if (length < kTiny) break;
            const btVector3 dir = remaining / length;
            const Hit h = sweep(centre, dir, length);
            if (!h.hit) {
                centre += remaining;
                result.moved += length;
                break;
            }
            centre += dir * h.travel;
            result.moved += h.travel;
            result.hit = true;
            result.lastNormal = h.normal;
            result.lastPoint = h.point;
            if (record) {
                CharacterHit& out = hits_.emplace_back();
                out.point = fromBt(h.point);
                out.normal = fromBt(h.normal);
                out.body = ContactTracker::bodyOf(*h.object);
                out.moveDirection = fromBt(dir);
                out.moveLength = static_cast<float>(h.travel);
            }
            if (pass != Pass::Side) break;

            // Slide along what was met; anything too steep to stand on acts as an upright wall,
            // so sliding never climbs it.
            btVector3 n = h.normal;
            if (n.y() < cosSlope_) {
                n.setY(0);
                if (n.length2() < kTiny) break;
                n.normalize();
            }
            remaining = dir * (length - h.travel);
            remaining -= n * remaining.dot(n);
            if (remaining.dot(motion) <= 0) break;
        }
        return result;
    }

    btCollisionWorld& world_;
    btCollisionObject& self_;
    const btConvexShape& shape_;
    btScalar skin_;
    btScalar cosSlope_;
    btScalar stepOffset_;
    std::vector<CharacterHit>& hits_;
};

} // namespace

bool CharacterMover::blocks(const btCollisionObject& self, const btCollisionObject& other) {
    if (&other == &self) return false;
    if (other.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
    return self.checkCollideWith(&other) && other.checkCollideWith(&self);
}

std::uint8_t CharacterMover::move(btCollisionWorld& world, btCollisionObject& self,
                                  const CharacterSettings& settings, bool wasGrounded,
                                  const btVector3& displacement, btVector3& centre,
                                  std::vector<CharacterHit>& hits) {
    Mover mover(world, self, settings, hits);
    mover.depenetrate(centre);
    const btVector3 start = centre;
    const std::size_t firstHit = hits.size();
    bool steepStep = false;
    std::uint8_t flags = mover.run(displacement, wasGrounded, centre, steepStep);
    if (steepStep) {
        // Stepping up let the controller climb a slope it may not climb: move again without it.
        centre = start;
        hits.resize(firstHit);
        flags = mover.run(displacement, false, centre, steepStep);
    } else if (wasGrounded && (flags & CollisionFlags::Sides) && settings.stepOffset > 0.0f) {
        // Lifted by the step offset, the capsule may meet what it would have passed under (a low
        // ceiling's edge): when the move without the step gets further, that one is taken.
        const btVector3 stepped = centre;
        const std::uint8_t steppedFlags = flags;
        // Kept between moves so that walking against a wall every frame allocates nothing.
        static std::vector<CharacterHit> steppedHits;
        steppedHits.assign(hits.begin() + static_cast<std::ptrdiff_t>(firstHit), hits.end());
        auto progress = [&](const btVector3& c) { return btVector3(c.x() - start.x(), 0, c.z() - start.z()).length2(); };
        centre = start;
        hits.resize(firstHit);
        flags = mover.run(displacement, false, centre, steepStep);
        if (progress(centre) <= progress(stepped) + btScalar(1e-8)) {
            centre = stepped;
            flags = steppedFlags;
            hits.resize(firstHit);
            hits.insert(hits.end(), steppedHits.begin(), steppedHits.end());
        }
    }
    self.setWorldTransform(at(centre));
    return flags;
}

} // namespace engine::physics::detail
