/*
 * Ties the agent's stepping state to a scene object. Placing finds a surface near the object and
 * warps the state onto its mesh; each update then checks that placement, takes in outside moves,
 * copies the public settings, steps and writes the pose back. The last written position and yaw
 * are remembered, which is how the agent tells its own changes from those of others. Mesh
 * positions lie baseOffset below the object's, so the offset is subtracted on the way in and added
 * on the way out.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/data/Reflection.h"
#include "engine/log/Console.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

namespace {

nav::Vec3 toNav(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 fromNav(nav::Vec3 v) { return {v.x, v.y, v.z}; }

} // namespace

void NavMeshAgent::describe(TypeBuilder<NavMeshAgent>& t) {
    // isStopped is held in state_, so it is registered through its getter and setter and not as a
    // field.
    t.field("speed", &NavMeshAgent::speed)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("autoBraking", &NavMeshAgent::autoBraking)
        .field("baseOffset", &NavMeshAgent::baseOffset)
        .field("areaMask", &NavMeshAgent::areaMask)
        .field("updatePosition", &NavMeshAgent::updatePosition)
        .field("updateRotation", &NavMeshAgent::updateRotation)
        .readOnly("destination", &NavMeshAgent::destination)
        .property("isStopped", &NavMeshAgent::isStopped, &NavMeshAgent::setIsStopped)
        .readOnly("isOnNavMesh", &NavMeshAgent::isOnNavMesh)
        .readOnly("hasPath", &NavMeshAgent::hasPath)
        .readOnly("pathStatus", &NavMeshAgent::pathStatus)
        .readOnly("velocity", &NavMeshAgent::velocity)
        .readOnly("remainingDistance", &NavMeshAgent::remainingDistance)
        .method("setDestination", &NavMeshAgent::setDestination)
        .method("warp", &NavMeshAgent::warp)
        .method("resetPath", &NavMeshAgent::resetPath)
        .method("setIsStopped", &NavMeshAgent::setIsStopped)
        .method("setEnabled", &Behaviour::setEnabled);
}

bool NavMeshAgent::place(Vector3 position) {
    // Cleared first, so every early return below leaves the agent unplaced.
    placed_ = false;
    NavMeshSurface* s = NavMeshSurface::surfaceAt(position - Vector3(0, baseOffset, 0), 2.0f);
    if (!s || !s->mesh()) return false;
    // Must come before warp, which searches the mesh with the state's mask.
    state_.areaMask = static_cast<std::uint32_t>(areaMask);
    if (!state_.warp(*s->mesh(), toNav(position - Vector3(0, baseOffset, 0)))) return false;
    surface_ = s;
    placed_ = true;
    writtenYaw_ = transform().eulerAngles().y;
    // Starting from the object's own yaw makes the agent turn from where it faces, and writePose
    // leaves the rotation alone until that yaw changes.
    state_.setYawDegrees(writtenYaw_);
    written_ = transform().position();
    return true;
}

// A failure here is not final: update tries again each frame until a mesh is found.
void NavMeshAgent::onEnable() { place(transform().position()); }

void NavMeshAgent::onDisable() {
    state_.resetPath();
    placed_ = false;
}

bool NavMeshAgent::warp(Vector3 position) {
    if (!place(position)) return false;
    writePose();
    return true;
}

bool NavMeshAgent::setDestination(Vector3 target) {
    // An enabled agent that is not yet placed gets one attempt here, so a destination can be set
    // before its first update.
    if (!isActiveAndEnabled() || (!placed_ && !place(transform().position()))) {
        Console::error("\"setDestination\" can only be called on an active agent that has been placed on a NavMesh ('" +
                       sceneObject().path() + "')");
        return false;
    }
    NavMeshSurface* s = surface_.get();
    if (!s || !s->mesh()) return false;
    state_.areaMask = static_cast<std::uint32_t>(areaMask);
    return state_.setDestination(*s->mesh(), toNav(target));
}

Vector3 NavMeshAgent::destination() const { return fromNav(state_.destination()); }

bool NavMeshAgent::calculatePath(Vector3 target, NavMeshPath& path) const {
    NavMeshSurface* s = surface_.get();
    // Any missing piece gives a null mesh, which ends in cleared corners and false.
    const nav::NavMeshData* m = placed_ && s ? s->mesh() : nullptr;
    static nav::NavPath found; // kept between queries (main thread only, like the meshes)
    if (!m || !m->calculatePath(state_.position(), toNav(target), static_cast<std::uint32_t>(areaMask), found)) {
        path.clearCorners();
        return false;
    }
    path.assign(found);
    return true;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    // Checked first because the stored status only means something while there is a path.
    if (!state_.hasPath()) return NavMeshPathStatus::PathInvalid;
    return state_.pathStatus() == nav::NavPathStatus::Complete ? NavMeshPathStatus::PathComplete
                                                               : NavMeshPathStatus::PathPartial;
}

Vector3 NavMeshAgent::velocity() const { return placed_ ? fromNav(state_.velocity()) : Vector3{}; }

Vector3 NavMeshAgent::steeringTarget() const { return fromNav(state_.steeringTarget()); }

void NavMeshAgent::update() {
    NavMeshSurface* s = surface_.get();
    // Placing again goes through warp, so an agent whose surface was lost or switched off also
    // loses its path.
    if (!placed_ || !s || !s->isActiveAndEnabled()) {
        if (!place(transform().position())) return;
        s = surface_.get();
    }
    const nav::NavMeshData* mesh = s->mesh();
    if (!mesh) {
        placed_ = false;
        return;
    }
    // Something else moved the object: carry on from where it is now, towards the same end.
    const Vector3 here = transform().position();
    // The limit is on the squared distance: 1e-8 means a move of more than 0.0001 units.
    if ((here - written_).sqrMagnitude() > 1e-8f) {
        // Path flag and target are read before warp, which drops the path; the route is then
        // planned again from the new position.
        const bool hadPath = state_.hasPath();
        const nav::Vec3 target = state_.destination();
        if (!state_.warp(*mesh, toNav(here - Vector3(0, baseOffset, 0)))) {
            // The next update then searches all over again for a surface, and a successful
            // placement there drops the path.
            placed_ = false;
            return;
        }
        written_ = here;
        if (hadPath) state_.setDestination(*mesh, target);
    }
    // Copied every frame, so changes to the public fields take effect on the next step.
    state_.speed = speed;
    state_.angularSpeed = angularSpeed;
    state_.acceleration = acceleration;
    state_.stoppingDistance = stoppingDistance;
    state_.autoBraking = autoBraking;
    state_.areaMask = static_cast<std::uint32_t>(areaMask);
    state_.step(*mesh, Time::deltaTime());
    writePose();
}

void NavMeshAgent::writePose() {
    Transform& t = transform();
    if (updatePosition) t.setPosition(fromNav(state_.position()) + Vector3(0, baseOffset, 0));
    // Written only when the agent's yaw has changed, so an idle agent keeps a rotation set by
    // others. A write replaces the whole rotation, including any tilt.
    if (updateRotation && state_.yawDegrees() != writtenYaw_) {
        writtenYaw_ = state_.yawDegrees();
        t.setRotation(Quaternion::euler(0.0f, writtenYaw_, 0.0f));
    }
    // Read back from the transform even when updatePosition is off, so the next update compares
    // against the object's real position and not the agent's.
    written_ = t.position();
}

} // namespace engine
