#include "engine/render/Camera.h"

#include "engine/data/Reflection.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

Camera::~Camera() {
    if (renderListIndex_ >= 0)
        if (RenderWorld* w = RenderWorld::existing()) w->cameras.remove(*this);
}

void Camera::onEnable() {
    if (RenderWorld* w = RenderWorld::current()) w->cameras.add(*this);
}

void Camera::onDisable() {
    if (RenderWorld* w = RenderWorld::current()) w->cameras.remove(*this);
}

Camera* Camera::main() {
    World* world = World::currentOrNull();
    if (!world) return nullptr;
    // By tag rather than from the render lists: a component may ask while the scene is still
    // being created, before the camera's own onEnable has run.
    for (SceneObject* o : world->findAllWithTag("MainCamera"))
        for (Camera* c : o->getComponents<Camera>())
            if (c->enabled()) return c;
    return nullptr;
}

void Camera::collectCameras(std::vector<Camera*>& out) {
    out.clear();
    RenderWorld* w = RenderWorld::current();
    if (!w) return;
    for (const Ref<Camera>& ref : w->cameras.items())
        if (Camera* c = ref.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    // Creation order (serial) breaks ties, so equal depths draw in a stable order.
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->serial() < b->serial();
    });
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    collectCameras(out);
    return out;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The view ignores the object's scale.
    return Matrix4x4::trs(t.position(), t.rotation(), Vector3{1, 1, 1}).inverseAffine();
}

Matrix4x4 Camera::projectionMatrix(float aspect) const {
    return Matrix4x4::perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("cullingMask", &Camera::cullingMask);
}

} // namespace engine
