/*
 * Drives a Bullet ray-cast vehicle on a chassis body that is looked up by id at every step. The
 * setters only store per-wheel values; step() gets the Bullet vehicle from Impl::current(), hands
 * it those values, updates it and copies the results into the states that wheel() returns. Inputs
 * and results live in Impl, in the order of the description's wheels, and not in Bullet's own
 * wheels, so they outlast a rebuild of the vehicle for another body.
 */
#include "engine/physics/RaycastVehicle.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <stdexcept>
#include <string>

namespace engine::physics {

using detail::fromBt;
using detail::toBt;

namespace {

// The nearest solid rigid body on the ray, leaving out the chassis itself: triggers and
// character controllers do not hold a car up.
class WheelRay : public btCollisionWorld::ClosestRayResultCallback {
public:
    WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* chassis)
        : ClosestRayResultCallback(from, to), chassis_(chassis) {}

    // Replaces Bullet's group and mask test without calling it, so collision filters do not affect
    // wheel rays. The upcast gives null for objects that are not rigid bodies, ghost objects among
    // them.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != chassis_ && object->hasContactResponse() && btRigidBody::upcast(object) != nullptr;
    }

private:
    const btCollisionObject* chassis_;
};

class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btDynamicsWorld& world, const btCollisionObject*& chassis) : world_(world), chassis_(chassis) {}

    // Null tells Bullet that the wheel is in the air. The fraction runs from 0 to 1 along the ray:
    // with a radius of 0.45 and a rest length of 0.35 the ray is 0.8 long, so 0.75 is a hit at 0.6
    // and a suspension length of 0.15.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        WheelRay ray(from, to, chassis_);
        world_.rayTest(from, to, ray);
        if (!ray.hasHit()) return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        result.m_distFraction = ray.m_closestHitFraction;
        return const_cast<btCollisionObject*>(ray.m_collisionObject);
    }

private:
    btDynamicsWorld& world_;
    // A reference to Impl's pointer, not a copy: the raycaster is made before a chassis is known,
    // and it must leave out whichever body current() stores later.
    const btCollisionObject*& chassis_;
};

void fail(const char* what, const std::string& why) {
    throw std::invalid_argument(std::string("RaycastVehicle::") + what + ": " + why);
}

} // namespace

struct RaycastVehicle::Impl {
    PhysicsWorld& world;
    VehicleDesc desc;
    btRaycastVehicle::btVehicleTuning tuning;
    const btCollisionObject* chassisObject = nullptr;
    WheelRaycaster raycaster;
    // Declared after `raycaster`, so it is destroyed before the object it points to.
    std::unique_ptr<btRaycastVehicle> vehicle;
    btRigidBody* built = nullptr; // the Bullet body `vehicle` was made for
    Vec3 centre;                  // the chassis shape's centre in its own frame
    std::vector<float> engine, brake, steering;
    std::vector<WheelState> wheels;

    Impl(PhysicsWorld& w, const VehicleDesc& d)
        : world(w), desc(d), raycaster(w.bulletWorld(), chassisObject),
          engine(d.wheels.size(), 0.0f), brake(d.wheels.size(), 0.0f), steering(d.wheels.size(), 0.0f),
          wheels(d.wheels.size()) {
        tuning.m_suspensionStiffness = d.suspensionStiffness;
        tuning.m_suspensionCompression = d.suspensionCompression;
        tuning.m_suspensionDamping = d.suspensionDamping;
        // Bullet takes this one in centimetres: 0.3 becomes 30.
        tuning.m_maxSuspensionTravelCm = d.maxSuspensionTravel * 100.0f;
        tuning.m_maxSuspensionForce = d.maxSuspensionForce;
        tuning.m_frictionSlip = d.frictionSlip;
    }

    // The Bullet vehicle for the chassis body as it is now (made again when the body changed).
    btRaycastVehicle* current(BodyId chassis) {
        btRigidBody* body = world.isValid(chassis) && world.isEnabled(chassis) &&
                                    world.bodyType(chassis) == BodyType::Dynamic
                                ? world.bulletRigidBody(chassis)
                                : nullptr;
        if (!body) return nullptr;
        // The Bullet vehicle keeps the body pointer it was built with, so it is reused only while
        // the id still leads to that same body.
        if (body == built && vehicle) return vehicle.get();
        built = body;
        chassisObject = body;
        centre = world.shape(chassis).centre;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, body, &raycaster);
        vehicle->setCoordinateSystem(0, 1, 2);
        for (const WheelDesc& w : desc.wheels) {
            // Bullet's chassis frame is the shape's centre; the wheels are given from the body's origin.
            const btVector3 connection = toBt(w.connection) - toBt(centre);
            // Down for the ray, -x for the axle. Bullet takes up crossed with the axle as the
            // wheel's forward, and (0, 1, 0) x (-1, 0, 0) is +z.
            btWheelInfo& info = vehicle->addWheel(connection, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                  w.suspensionRestLength, w.radius, tuning, w.front);
            info.m_rollInfluence = desc.rollInfluence;
        }
        return vehicle.get();
    }
};

RaycastVehicle::RaycastVehicle(PhysicsWorld& world, BodyId chassis, const VehicleDesc& desc)
    : chassis_(chassis), impl_(std::make_unique<Impl>(world, desc)) {
    // The comparisons are negated so that a NaN radius or rest length fails too.
    for (const WheelDesc& w : desc.wheels) {
        if (!detail::isFinite(w.connection) || !(w.radius > 0.0f) || !(w.suspensionRestLength >= 0.0f))
            fail("RaycastVehicle", "a wheel needs a finite connection, a radius above 0 and a rest length of 0 or more");
    }
}

RaycastVehicle::~RaycastVehicle() = default;

void RaycastVehicle::setChassis(BodyId chassis) { chassis_ = chassis; }

int RaycastVehicle::wheelCount() const { return static_cast<int>(impl_->desc.wheels.size()); }

namespace {

template <class T>
void setWheel(std::vector<T>& values, int wheel, float value, const char* what) {
    if (wheel < 0 || wheel >= static_cast<int>(values.size()))
        fail(what, "no wheel " + std::to_string(wheel) + " (the car has " + std::to_string(values.size()) + ")");
    if (!detail::isFinite(value)) fail(what, "the value is not a finite number");
    values[static_cast<std::size_t>(wheel)] = value;
}

} // namespace

void RaycastVehicle::setEngineForce(int wheel, float force) { setWheel(impl_->engine, wheel, force, "setEngineForce"); }
void RaycastVehicle::setBrake(int wheel, float brake) { setWheel(impl_->brake, wheel, brake, "setBrake"); }
void RaycastVehicle::setSteering(int wheel, float radians) { setWheel(impl_->steering, wheel, radians, "setSteering"); }

bool RaycastVehicle::step(float dt) {
    btRaycastVehicle* v = impl_->current(chassis_);
    if (!v) return false;
    bool acting = false;
    for (int i = 0; i < v->getNumWheels(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        v->setSteeringValue(impl_->steering[k], i);
        v->applyEngineForce(impl_->engine[k], i);
        v->setBrake(impl_->brake[k], i);
        acting = acting || impl_->engine[k] != 0.0f || impl_->brake[k] != 0.0f || impl_->steering[k] != 0.0f;
    }
    // Bullet does not move a sleeping body, so a parked car would ignore its inputs without this.
    // With all inputs at 0 it stays free to fall asleep.
    if (acting) v->getRigidBody()->activate(true);
    v->updateVehicle(dt);
    for (int i = 0; i < v->getNumWheels(); ++i) {
        const btWheelInfo& info = v->getWheelInfo(i);
        WheelState& s = impl_->wheels[static_cast<std::size_t>(i)];
        // Read before the wheel's pose is brought up to date: that casts nothing and clears it.
        s.inContact = info.m_raycastInfo.m_isInContact;
        s.contactPoint = fromBt(info.m_raycastInfo.m_contactPointWS);
        s.suspensionLength = static_cast<float>(info.m_raycastInfo.m_suspensionLength);
        v->updateWheelTransform(i, false);
        s.pose.position = fromBt(info.m_worldTransform.getOrigin());
        s.pose.rotation = fromBt(info.m_worldTransform.getRotation());
        s.skid = static_cast<float>(info.m_skidInfo);
    }
    return true;
}

// Holds the defaults until the first step that acts, and the last results when a later step finds
// no chassis. The reference stays valid as long as the vehicle does, but its contents change as
// steps are made.
const WheelState& RaycastVehicle::wheel(int index) const {
    if (index < 0 || index >= wheelCount()) fail("wheel", "no wheel " + std::to_string(index));
    return impl_->wheels[static_cast<std::size_t>(index)];
}

float RaycastVehicle::forwardSpeed() const {
    const btRigidBody* body = impl_->built;
    // `built` may be out of date after setChassis() or when the body was replaced, so it is
    // compared before use; the speed then reads 0 until step() picks up the new body.
    if (!body || !impl_->world.isValid(chassis_) || impl_->world.bulletRigidBody(chassis_) != body) return 0.0f;
    // Column 2 is the body's z axis in the world: facing +x with a velocity of (-3, 0, 0) gives
    // -3, which is reversing.
    const btVector3 forward = body->getWorldTransform().getBasis().getColumn(2);
    return static_cast<float>(body->getLinearVelocity().dot(forward));
}

} // namespace engine::physics
