#pragma once

#include "engine/math/AnimationCurve.h"

#include "engine/data/YamlNode.h"

#include <string>
#include <vector>

namespace engine {

class Component;
class LoadContext;
class SceneObject;
struct FieldInfo;
struct TypeInfo;

// What an animated property writes to.
enum class AnimatedFieldKind : unsigned char {
    Float,         // a described float field
    Int,           // a described int field (rounded)
    Bool,          // a described bool field (on from 0.5)
    Vector,        // one channel of a described Vector2, Vector3 or Color field
    EulerAngles,   // one axis of a transform's local rotation, in degrees
    MaterialFloat, // a float of the renderer's own material ("_Cutoff")
    MaterialColor, // one channel of a colour of the renderer's own material ("_Color", "_EmissionColor")
    Active,        // the object's own active flag (on from 0.5)
};

// One curve of a clip or controller state, bound to a described field of a component on an object
// below the animated one. Authored as an entry of `properties:`:
//
//   - path: Camera/Lens                  # child path from the animated object; omitted: the object itself
//     field: Transform.localPosition     # Type.field
//     x: [[0, 0], [4, 10]]               # one curve per channel: x y z (w) or r g b a
//     z: [[0, -20], [4, 20]]
//   - { field: CanvasGroup.alpha, keys: [[0, 0], [0.3, 1]] }          # a single value: keys
//   - { path: Glow, field: Image.color.a, keys: [[0, 0], [1, 1]] }     # one channel named in the field
//   - { path: Door, field: MeshRenderer.material._Cutoff, keys: [[0, 0.1], [1, 0.9]] }
//   - { path: Lamp, field: SceneObject.active, keys: [[0, 0], [0.5, 1]] }
//
// Curve keys are rows [time, value, inTangent, outTangent] (seconds into the clip or state), or
// { keys: [...] }. An entry with several channels becomes one AnimatedProperty per channel.
struct AnimatedProperty {
    std::string path;     // empty: the animated object itself
    std::string typeName; // "Transform", "Image", "MeshRenderer", "SceneObject", ...
    const TypeInfo* type = nullptr;  // nullptr for SceneObject.active
    const FieldInfo* field = nullptr; // for the described-field kinds
    AnimatedFieldKind kind = AnimatedFieldKind::Float;
    std::string materialProperty; // for the material kinds
    int channel = 0;              // 0..3: x y z w / r g b a
    AnimationCurve curve;
    // Where it was authored, for messages.
    std::string file;
    int line = 0;
    int column = 0;

    // "Transform.localPosition.x", as it reads in messages.
    std::string fieldText() const;
    // "controllers/Intro.yaml:12:7", the authored place.
    std::string place() const;
    // Whether `other` writes the same value (same path, field and channel).
    bool sameTarget(const AnimatedProperty& other) const;
};

// Reads a `properties:` list into `out`; every problem is reported to `ctx` with its place.
void readAnimatedProperties(const YamlNode& list, std::vector<AnimatedProperty>& out, LoadContext& ctx);

// The component (or object, for SceneObject.active) a property writes to, found below `root`; nullptr
// with `message` saying what is missing.
struct AnimatedPropertyTarget {
    SceneObject* object = nullptr;
    Component* component = nullptr;
};
AnimatedPropertyTarget findAnimatedTarget(SceneObject& root, const AnimatedProperty& property, std::string& message);

// Checks at load that every property finds its object and component below `root`; a missing one is
// an error at the property's authored place, naming the animated object.
void checkAnimatedProperties(SceneObject& root, const std::vector<AnimatedProperty>& properties, LoadContext& ctx);

} // namespace engine
