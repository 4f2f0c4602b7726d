/*
 * Connects animated properties to live components and writes their values when apply() runs.
 * bind() resolves a property, reuses or adds a target for the field, and returns a slot: four
 * floats are kept per target, so the slot is the target's index times four plus the channel.
 * targets_, values_ and touched_ run in parallel and have to grow and clear together. apply()
 * writes only targets marked as touched, then puts their values back to those read at bind time.
 */
#include "engine/anim/AnimatedTargets.h"

#include "engine/data/FieldTypes.h"
#include "engine/data/TypeInfo.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <cstring>

namespace engine {

namespace {

// A described field's value as up to four floats, and back.
template <class V>
void toFloats(const V& v, float out[4]);
// Only the channels the type has are filled, so a caller that uses the others must set them
// beforehand.
template <>
void toFloats(const Vector2& v, float out[4]) { out[0] = v.x, out[1] = v.y; }
template <>
void toFloats(const Vector3& v, float out[4]) { out[0] = v.x, out[1] = v.y, out[2] = v.z; }
template <>
void toFloats(const Color& v, float out[4]) { out[0] = v.r, out[1] = v.g, out[2] = v.b, out[3] = v.a; }
inline Vector2 toVector2(const float f[4]) { return {f[0], f[1]}; }
inline Vector3 toVector3(const float f[4]) { return {f[0], f[1], f[2]}; }
inline Color toColor(const float f[4]) { return {f[0], f[1], f[2], f[3]}; }

// V has to be the field's exact type, since the cast is unchecked; callers choose it from the
// target's kind and width. A field without an address is copied out through its getter.
template <class V>
V readField(const FieldInfo& f, void* self) {
    if (f.address) return *static_cast<const V*>(f.address(self));
    V v{};
    f.get(self, &v);
    return v;
}

template <class V>
void writeField(const FieldInfo& f, void* self, const V& v) {
    if (f.address) *static_cast<V*>(f.address(self)) = v;
    else f.set(self, &v);
}

// Overwrites the bound channels of `current` with the blended values.
void mix(float current[4], const float value[4], unsigned char channels) {
    // Bit i stands for channel i: a mask of 5 replaces x and z and leaves y and w as they were.
    for (int i = 0; i < 4; ++i)
        if (channels & (1u << i)) current[i] = value[i];
}

} // namespace

// Returns -1 with `message` set when the property cannot be bound. Otherwise channel 1 of the
// third target gives 2 * 4 + 1 = slot 9.
int AnimatedTargets::bind(SceneObject& root, const AnimatedProperty& p, std::string& message) {
    const AnimatedPropertyTarget found = findAnimatedTarget(root, p, message);
    if (!found.object) return -1;
    const bool material = p.kind == AnimatedFieldKind::MaterialFloat || p.kind == AnimatedFieldKind::MaterialColor;
    // parseField accepts any component type with a sharedMaterial field, so this test is what
    // makes the static casts to Renderer in readRest and write valid.
    if (material && !dynamic_cast<Renderer*>(found.component)) {
        message = p.typeName + " on '" + found.object->path() + "' is not a renderer";
        return -1;
    }
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        Target& t = targets_[i];
        // Targets are matched on the live object or component rather than the path. Active has no
        // component, so it compares objects.
        const bool same = t.kind == p.kind && t.field == p.field && t.materialProperty == p.materialProperty &&
                          (p.kind == AnimatedFieldKind::Active ? t.object.get() == found.object
                                                                 : t.component.get() == found.component);
        if (!same) continue;
        // The first bind read the whole value, so the rest value of this channel is already there
        // and only its bit is added.
        t.channels |= static_cast<unsigned char>(1u << p.channel);
        return static_cast<int>(i * 4) + p.channel;
    }
    Target t;
    t.kind = p.kind;
    t.object = found.object;
    t.component = found.component;
    t.field = p.field;
    t.materialProperty = p.materialProperty;
    t.channels = static_cast<unsigned char>(1u << p.channel);
    if (found.component) {
        Object* asObject = found.component;
        char* self = static_cast<char*>(p.type->fromObject(asObject));
        // The described type may start at another address than the component's Object base. The
        // distance is kept so that readRest and write can rebuild the pointer without calling
        // fromObject again.
        t.offset = self - reinterpret_cast<char*>(asObject);
        // A member stays where it is for the component's life: found once, written straight.
        if (p.field && p.field->address) t.member = static_cast<char*>(p.field->address(self)) - self;
    }
    // The width tells a Vector2, Vector3 and Color apart later, and sets how many channel bits
    // make a complete value.
    if (p.kind == AnimatedFieldKind::Vector)
        t.width = p.field->type == &fieldTypeOf<Vector2>() ? 2 : p.field->type == &fieldTypeOf<Vector3>() ? 3 : 4;
    // These three fields are written through the Transform's own setters instead of the field
    // description; other fields keep None and take the general path in write.
    if (dynamic_cast<Transform*>(found.component) && p.field) {
        const std::string& n = p.field->name;
        t.direct = n == "localPosition" ? Target::Direct::Position
                   : n == "localRotation" ? Target::Direct::Rotation
                   : n == "localScale"    ? Target::Direct::Scale
                                          : Target::Direct::None;
    }
    // Needs the component, offset and width set above. The values start out equal to the rest
    // values, and t is moved only after they are copied.
    readRest(t);
    values_.insert(values_.end(), t.rest, t.rest + 4);
    touched_.push_back(0);
    targets_.push_back(std::move(t));
    return static_cast<int>((targets_.size() - 1) * 4) + p.channel;
}

// Reads all channels of the field, bound or not, as the value to fall back to.
void AnimatedTargets::readRest(Target& t) {
    Component* c = t.component.get();
    // Active is the kind without a component; self is then null and its case below uses the object
    // only.
    void* self = c ? reinterpret_cast<char*>(static_cast<Object*>(c)) + t.offset : nullptr;
    switch (t.kind) {
    case AnimatedFieldKind::Float: t.rest[0] = readField<float>(*t.field, self); break;
    case AnimatedFieldKind::Int: t.rest[0] = static_cast<float>(readField<int>(*t.field, self)); break;
    case AnimatedFieldKind::Bool: t.rest[0] = readField<bool>(*t.field, self) ? 1.0f : 0.0f; break;
    case AnimatedFieldKind::Vector:
        if (t.width == 2) toFloats(readField<Vector2>(*t.field, self), t.rest);
        else if (t.width == 3) toFloats(readField<Vector3>(*t.field, self), t.rest);
        else toFloats(readField<Color>(*t.field, self), t.rest);
        break;
    // All three angles are kept even if one axis is animated, because write builds the rotation
    // from a full set.
    case AnimatedFieldKind::EulerAngles: toFloats(readField<Quaternion>(*t.field, self).eulerAngles(), t.rest); break;
    case AnimatedFieldKind::MaterialFloat:
        t.rest[0] = static_cast<Renderer*>(c)->material().getFloat(t.materialProperty);
        static_cast<Renderer*>(c)->material().setFloat(t.materialProperty, t.rest[0]); // made now, not per frame
        break;
    case AnimatedFieldKind::MaterialColor: {
        Material& m = static_cast<Renderer*>(c)->material();
        toFloats(m.getColor(t.materialProperty), t.rest);
        // Set back unchanged, for the same reason as the float above.
        m.setColor(t.materialProperty, toColor(t.rest));
        break;
    }
    case AnimatedFieldKind::Active: t.rest[0] = t.object.get()->activeSelf() ? 1.0f : 0.0f; break;
    }
}

// Slots handed out by bind are invalid after this. Nothing is written back, so the objects keep
// what was last applied.
void AnimatedTargets::clear() {
    targets_.clear();
    values_.clear();
    touched_.clear();
}

void AnimatedTargets::apply() {
    // Writing a field changes none of the lists: their sizes and places are read once.
    Target* const targets = targets_.data();
    unsigned char* const touched = touched_.data();
    float* const values = values_.data();
    const std::size_t count = targets_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // An untouched target is not written, so changes made to its field elsewhere stay in
        // place.
        if (!touched[i]) continue;
        touched[i] = 0;
        float* value = values + i * 4;
        write(targets[i], value);
        // Without this reset, a channel given no new value before the next write would repeat its
        // last one instead of returning to rest.
        std::memcpy(value, targets[i].rest, sizeof targets[i].rest);
    }
}

void AnimatedTargets::write(Target& t, const float value[4]) {
    if (t.kind == AnimatedFieldKind::Active) {
        SceneObject* o = t.object.get();
        const bool on = value[0] >= 0.5f;
        // setActive is called only on a real change, and not at all when the object is gone.
        if (o && o->activeSelf() != on) o->setActive(on);
        return;
    }
    Component* c = t.component.get();
    // The component may have gone since bind; its target is then passed over.
    if (!c) return;
    if (t.direct != Target::Direct::None) {
        auto& transform = static_cast<Transform&>(*c);
        if (t.direct == Target::Direct::Rotation) {
            // The angles are taken whole, with no mixing: axes without a curve hold their rest
            // angle in `value`.
            transform.setLocalEulerAngles(toVector3(value));
            return;
        }
        const bool position = t.direct == Target::Direct::Position;
        Vector3 v = toVector3(value);
        // 7 is the bits of x, y and z together. With only x and z bound the mask is 5: values 1
        // and 3 on a transform whose y is 2 give (1, 2, 3).
        if (t.channels != 7u) { // channels no curve names keep what the transform holds now
            float now[4] = {0, 0, 0, 0};
            toFloats(position ? transform.localPosition() : transform.localScale(), now);
            mix(now, value, t.channels);
            v = toVector3(now);
        }
        if (position) transform.setLocalPosition(v);
        else transform.setLocalScale(v);
        return;
    }
    void* self = reinterpret_cast<char*>(static_cast<Object*>(c)) + t.offset;
    // A float with a known place inside the component is stored directly, without going through
    // the field description. A negative member means no such place was found.
    if (t.kind == AnimatedFieldKind::Float && t.member >= 0) {
        *reinterpret_cast<float*>(static_cast<char*>(self) + t.member) = value[0];
        return;
    }
    switch (t.kind) {
    case AnimatedFieldKind::Float: writeField<float>(*t.field, self, value[0]); break;
    // Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    case AnimatedFieldKind::Int: writeField<int>(*t.field, self, static_cast<int>(std::lround(value[0]))); break;
    case AnimatedFieldKind::Bool: writeField<bool>(*t.field, self, value[0] >= 0.5f); break;
    case AnimatedFieldKind::Vector: {
        // Channels no curve names keep what the field holds now (read only when there are any).
        const bool whole = t.channels == (1u << t.width) - 1u;
        // A complete mask is 3 for Vector2, 7 for Vector3 and 15 for Color. In that case mix
        // replaces every channel the type uses, so these zeros do not reach the field.
        float now[4] = {0, 0, 0, 0};
        if (t.width == 2) {
            if (!whole) toFloats(readField<Vector2>(*t.field, self), now);
            mix(now, value, t.channels);
            writeField(*t.field, self, toVector2(now));
        } else if (t.width == 3) {
            if (!whole) toFloats(readField<Vector3>(*t.field, self), now);
            mix(now, value, t.channels);
            writeField(*t.field, self, toVector3(now));
        } else {
            if (!whole) toFloats(readField<Color>(*t.field, self), now);
            mix(now, value, t.channels);
            writeField(*t.field, self, toColor(now));
        }
        break;
    }
    case AnimatedFieldKind::EulerAngles:
        // Axes that are not animated keep their rest angle: reading angles back from a rotation
        // could give another, equal set of them.
        writeField(*t.field, self, Quaternion::euler(toVector3(value)));
        break;
    case AnimatedFieldKind::MaterialFloat:
        static_cast<Renderer*>(c)->material().setFloat(t.materialProperty, value[0]);
        break;
    case AnimatedFieldKind::MaterialColor: {
        Material& m = static_cast<Renderer*>(c)->material();
        // Left unset because the Color form of toFloats fills all four; the current colour is read
        // each time so that unbound channels survive.
        float now[4];
        toFloats(m.getColor(t.materialProperty), now);
        mix(now, value, t.channels);
        m.setColor(t.materialProperty, toColor(now));
        break;
    }
    // Already handled at the top, before a component was needed.
    case AnimatedFieldKind::Active: break;
    }
}

} // namespace engine
