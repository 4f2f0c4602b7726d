#pragma once

#include "engine/anim/AnimatedProperty.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {

class Component;
class SceneObject;

// The fields an animator or clip player writes, bound once to the live objects below it. Each
// bound field is a target with up to four channels; a property binds to one channel. A step
// blends values into channels (starting from the value the field had when it was bound, its rest
// value), then apply() writes every target touched in the step once and forgets the blend.
// Nothing allocates after binding.
class AnimatedTargets {
public:
    // The channel `property` writes below `root` (shared with earlier properties naming the same
    // field), or -1 when its object or component is missing (`message` says which).
    int bind(SceneObject& root, const AnimatedProperty& property, std::string& message);
    void clear();
    bool empty() const { return targets_.empty(); }
    std::size_t channelCount() const { return targets_.size() * 4; }

    float rest(int channel) const { return targets_[static_cast<std::size_t>(channel) >> 2].rest[channel & 3]; }
    // value <- lerp(value so far in this step, `value`, `weight`); the first blend starts at rest.
    void blend(int channel, float value, float weight) {
        Target& t = targets_[static_cast<std::size_t>(channel) >> 2];
        float& v = t.value[channel & 3];
        v += (value - v) * weight;
        if (!t.touched) {
            t.touched = true;
            touched_.push_back(static_cast<int>(static_cast<std::size_t>(channel) >> 2));
        }
    }
    // Writes the touched targets; a target whose object is gone is skipped.
    void apply();

private:
    struct Target {
        AnimatedFieldKind kind = AnimatedFieldKind::Float;
        Ref<Component> component;
        Ref<SceneObject> object;
        const FieldInfo* field = nullptr;
        std::ptrdiff_t offset = 0; // from the component's Object to the described type's own pointer
        std::string materialProperty;
        float rest[4] = {0, 0, 0, 0};
        float value[4] = {0, 0, 0, 0};
        unsigned char channels = 0; // bit per bound channel
        // Transforms are animated most: their three fields are written straight, not by description.
        enum class Direct : unsigned char { None, Position, Rotation, Scale } direct = Direct::None;
        unsigned char width = 1;    // channels of the field's value: 1, 2 (Vector2), 3 (Vector3) or 4 (Color)
        bool touched = false;
    };
    void write(Target& t);
    void readRest(Target& t);

    std::vector<Target> targets_;
    std::vector<int> touched_; // capacity: one per target
};

} // namespace engine
