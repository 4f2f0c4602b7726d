/*
 * Derives world poses on demand by walking up the parent chain, since only local values are
 * stored, and moves objects between parents and sibling positions. World setters convert back into
 * parent space and then call touch(), which stamps the change and, for a watched transform, puts
 * it on one static list shared by all transforms. A watcher marks transforms with watch() and
 * drains that list with takeChanged(). Reparenting transfers ownership of the scene object, so it
 * also updates the scene, the watch marks and the activation state.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

Transform* Transform::parent() const {
    SceneObject* p = sceneObject().parent();
    return p ? &p->transform() : nullptr;
}

std::vector<Ref<Transform>> Transform::changed_;

void Transform::list() {
    listed_ = true;
    changed_.emplace_back(*this);
}

// Swapping gives the next round the caller's old buffer. Clearing listed_ lets the next touch()
// list a transform again; a reference whose transform is gone yields null and is skipped.
void Transform::takeChanged(std::vector<Ref<Transform>>& out) {
    out.clear();
    out.swap(changed_);
    for (const Ref<Transform>& ref : out)
        if (Transform* t = ref.get()) t->listed_ = false;
}

// Marks this transform and every one above it. Every transform above a marked one is marked,
// so the walk stops at the first that already is.
void Transform::watch() {
    for (SceneObject* o = &sceneObject(); o && !o->transform().watched_; o = o->parent_) o->transform().watched_ = true;
}

// The mark is dropped first because watch() stops at the first marked transform, which would
// otherwise be this one, leaving the new parents unmarked.
void Transform::rewatch() {
    if (!watched_) return;
    watched_ = false;
    watch();
}

// The comparison is strict: with stamp 10, a parent stamped 11 counts as a change and one stamped
// 10 does not.
bool Transform::changedSince(std::uint64_t stamp) const {
    for (const SceneObject* o = &sceneObject(); o; o = o->parent())
        if (o->transform().stamp_ > stamp) return true;
    return false;
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vector3 p) {
    const Transform* par = parent();
    localPosition_ = par ? par->inverseTransformPoint(p) : p;
    touch();
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quaternion q) {
    const Transform* p = parent();
    // World rotation is parent * local, so the parent's inverse goes on the left to recover the
    // local part.
    localRotation_ = (p ? Quaternion::inverse(p->rotation()) * q : q).normalized();
    touch();
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::scale(p->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::transformPoint(Vector3 local) const {
    // Scale, then rotate, then translate: with scale 2, no rotation and position 5, a local x of 3
    // becomes 11 in the parent's space.
    Vector3 p = localPosition_ + localRotation_ * Vector3::scale(localScale_, local);
    const Transform* par = parent();
    return par ? par->transformPoint(p) : p;
}

Vector3 Transform::inverseTransformPoint(Vector3 world) const {
    const Transform* par = parent();
    const Vector3 inParent = par ? par->inverseTransformPoint(world) : world;
    const Vector3 unrotated = Quaternion::inverse(localRotation_) * (inParent - localPosition_);
    // An axis scaled to zero has no inverse, so its coordinate comes back as 0 instead of infinity
    // or NaN.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

Matrix4x4 Transform::localToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::trs(localPosition_, localRotation_, localScale_);
    const Transform* par = parent();
    return par ? par->localToWorldMatrix() * local : local;
}

void Transform::lookAt(Vector3 worldPoint, Vector3 worldUp) {
    const Vector3 d = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it was.
    if (d.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::lookRotation(d, worldUp));
}

void Transform::translate(Vector3 delta, Space space) {
    if (space == Space::Self) delta = transformDirection(delta);
    setPosition(position() + delta);
}

void Transform::rotate(Vector3 eulerDegrees, Space space) {
    const Quaternion r = Quaternion::euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes; multiplying the world rotation
    // on the left turns about the world's.
    if (space == Space::Self) setLocalRotation(localRotation_ * r);
    else setRotation(r * rotation());
}

void Transform::rotate(Vector3 axis, float degrees, Space space) {
    const Quaternion r = Quaternion::angleAxis(degrees, axis);
    if (space == Space::Self) setLocalRotation(localRotation_ * r);
    else setRotation(r * rotation());
}

void Transform::rotateAround(Vector3 point, Vector3 axis, float degrees) {
    const Quaternion r = Quaternion::angleAxis(degrees, axis);
    setPosition(point + r * (position() - point));
    setRotation(r * rotation());
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    SceneObject& self = sceneObject();
    SceneObject* target = newParent ? &newParent->sceneObject() : nullptr;
    if (target == self.parent_) return;
    // The walk starts at the target itself, so parenting an object to itself is refused too. It
    // runs before anything is detached, so a throw leaves the hierarchy unchanged.
    for (const SceneObject* p = target; p; p = p->parent_)
        if (p == &self) throw std::invalid_argument("cannot parent '" + self.name() + "' under its own child");
    // World values depend on the parent chain and must be read before parent_ changes.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    Scene* scene = target ? target->scene_ : self.scene_;
    // The subtree is owned by this local pointer until it is pushed into its new sibling list.
    std::unique_ptr<SceneObject> owned = self.scene_->detach(self);
    self.parent_ = target;
    touch();
    if (target) target->children_.push_back(std::move(owned));
    else scene->roots_.push_back(std::move(owned));
    self.scene_ = nullptr;
    Scene::setSceneRecursive(self, scene);
    rewatch();

    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        const Vector3 ps = target ? target->transform().lossyScale() : Vector3::one();
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        // World scale multiplies per axis, so dividing undoes it: world scale 2 under a parent of
        // scale 4 gives 0.5.
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        touch();
    }
    // Moving under an inactive parent (or out from under one) changes what is active.
    World::current().refreshActivation(self);
}

int Transform::childCount() const { return static_cast<int>(sceneObject().children_.size()); }

Transform& Transform::child(int index) const {
    const auto& c = sceneObject().children_;
    if (index < 0 || index >= static_cast<int>(c.size()))
        throw std::out_of_range("child index " + std::to_string(index) + " out of range for '" +
                                sceneObject().name() + "' (" + std::to_string(c.size()) + " children)");
    return c[static_cast<std::size_t>(index)]->transform();
}

Transform* Transform::find(std::string_view relativePath) const {
    SceneObject* o = sceneObject().findChild(relativePath);
    return o ? &o->transform() : nullptr;
}

int Transform::siblingIndex() const {
    const SceneObject& self = sceneObject();
    const auto& list = self.parent_ ? self.parent_->children_ : self.scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &self) return static_cast<int>(i);
    return 0;
}

void Transform::setSiblingIndex(int index) {
    SceneObject& self = sceneObject();
    auto& list = self.parent_ ? self.parent_->children_ : self.scene_->roots_;
    const int from = siblingIndex();
    // Out-of-range requests are clamped, which is how setAsLastSibling() can pass a huge index.
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    auto owned = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    // The target index is the final position after removal: moving A to 2 in A, B, C leaves B, C,
    // then inserts A at the end.
    list.insert(list.begin() + to, std::move(owned));
}

// An object counts as a child of itself, because the walk begins with this object.
bool Transform::isChildOf(const Transform& other) const {
    for (const SceneObject* p = &sceneObject(); p; p = p->parent_)
        if (p == &other.sceneObject()) return true;
    return false;
}

Transform& Transform::root() const {
    const SceneObject* o = &sceneObject();
    while (o->parent_) o = o->parent_;
    return o->transform();
}

} // namespace engine
