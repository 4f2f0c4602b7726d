#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class Space { Self, World };

template <class T>
class TypeBuilder;

// Position, rotation and scale of a scene object relative to its parent. World space is
// left-handed, +y up, +z forward; rotations compose as parent * child.
class Transform : public Component {
public:
    Transform() = default;
    static void describe(TypeBuilder<Transform>& t);

    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 p) {
        localPosition_ = p;
        touch();
    }
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(Quaternion q) {
        localRotation_ = q.normalized();
        touch();
    }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 s) {
        localScale_ = s;
        touch();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 degrees) {
        localRotation_ = Quaternion::euler(degrees);
        touch();
    }

    Vector3 position() const;
    void setPosition(Vector3 p);
    Quaternion rotation() const;
    void setRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 degrees) { setRotation(Quaternion::euler(degrees)); }
    Vector3 lossyScale() const;
    void setLocalPositionAndRotation(Vector3 p, Quaternion q) {
        localPosition_ = p;
        setLocalRotation(q);
    }
    void setPositionAndRotation(Vector3 p, Quaternion q) {
        setPosition(p);
        setRotation(q);
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void setForward(Vector3 f) { setRotation(Quaternion::lookRotation(f)); }

    void lookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
    void lookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { lookAt(target.position(), worldUp); }
    void translate(Vector3 delta, Space space = Space::Self);
    void rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void rotate(Vector3 axis, float degrees, Space space = Space::Self);
    void rotateAround(Vector3 point, Vector3 axis, float degrees);

    Vector3 transformPoint(Vector3 local) const;
    Vector3 inverseTransformPoint(Vector3 world) const;
    Vector3 transformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 inverseTransformDirection(Vector3 world) const { return Quaternion::inverse(rotation()) * world; }
    Vector3 transformVector(Vector3 local) const { return rotation() * Vector3::scale(local, lossyScale()); }
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverseAffine(); }

    // --- hierarchy ---
    Transform* parent() const;
    // Moves this object under `parent` (nullptr: to the scene root), last among the siblings.
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform& child(int index) const;
    Transform* find(std::string_view relativePath) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(1 << 30); }
    bool isChildOf(const Transform& other) const;
    Transform& root() const;

    // --- change stamps ---
    // Every change to a transform's own values or to its parent takes a fresh number from one
    // clock, so whether a world pose may have moved since a moment is a walk up comparing numbers.
    static std::uint64_t changeClock() { return clock_; }
    // True when this transform or one above it changed after `stamp` (a value of changeClock()).
    bool changedSince(std::uint64_t stamp) const;
    // The scene moved this object under another parent (or to the root) by itself.
    void touch() {
        stamp_ = ++clock_;
        if (watched_ && !listed_) list();
    }

    // --- watched changes ---
    // A watcher (the physics world, which keeps a copy of each collider's world pose) marks the
    // transforms whose world pose it copies; the mark covers every transform above as well, and
    // follows the object to a new parent. A change to a marked transform lists it once, so the
    // watcher looks only below what was listed rather than at every copy it keeps.
    void watch();
    bool watched() const { return watched_; }
    // Hands over the transforms listed since the last call (`out` is emptied first; keep it
    // between calls and no call allocates once both lists have grown); each can be listed anew.
    static void takeChanged(std::vector<Ref<Transform>>& out);
    // Lists the transform again: a watcher that could not handle it yet.
    void relist() {
        if (!listed_) list();
    }
    // A pose the watcher wrote from its own copy: the stamp moves, nothing is listed.
    void setLocalPoseUnlisted(Vector3 p, Quaternion q) {
        localPosition_ = p;
        localRotation_ = q.normalized();
        stamp_ = ++clock_;
    }

private:
    void list();
    // The object went under a new parent: the parents above it take its mark.
    void rewatch();
    friend class SceneObject;

    static inline std::uint64_t clock_ = 0;
    static std::vector<Ref<Transform>> changed_;
    std::uint64_t stamp_ = ++clock_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    bool watched_ = false;
    bool listed_ = false;
};

} // namespace engine
