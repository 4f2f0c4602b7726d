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
        float& v = values_[static_cast<std::size_t>(channel)];
        v += (value - v) * weight;
        touched_[static_cast<std::size_t>(channel) >> 2] = 1;
    }
    // The same at full weight: the value replaces what was blended so far.
    void set(int channel, float value) {
        values_[static_cast<std::size_t>(channel)] = value;
        touched_[static_cast<std::size_t>(channel) >> 2] = 1;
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
        std::ptrdiff_t member = -1; // from there to a member field's value (-1: a property, set through its setter)
        std::string materialProperty;
        float rest[4] = {0, 0, 0, 0};
        unsigned char channels = 0; // bit per bound channel
        // Transforms are animated most: their three fields are written straight, not by description.
        enum class Direct : unsigned char { None, Position, Rotation, Scale } direct = Direct::None;
        unsigned char width = 1;    // channels of the field's value: 1, 2 (Vector2), 3 (Vector3) or 4 (Color)
    };
    void write(Target& t, const float value[4]);
    void readRest(Target& t);

    std::vector<Target> targets_;
    // The step's blends, four channels per target, kept flat so that a blend is a few instructions:
    // each starts the step at its rest value. A target is written when a channel of it was blended.
    std::vector<float> values_;
    std::vector<unsigned char> touched_; // per target
};

} // namespace engine
