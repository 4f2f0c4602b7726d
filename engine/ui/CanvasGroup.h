#pragma once

#include "engine/data/Describe.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class SceneObject;

// Settings for a whole subtree of the interface: its opacity (multiplied into every element
// below), whether its controls can be used, and whether it takes clicks at all. Groups nest:
// each one below multiplies in, unless it ignores the groups above it. A disabled group has no
// effect.
class CanvasGroup : public Behaviour {
public:
    static void describe(TypeBuilder<CanvasGroup>& t);

    float alpha() const { return alpha_; }
    // Clamped to 0..1.
    void setAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void setInteractable(bool v);
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool v);
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void setIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    // The combined effect of the groups on `object` and above it.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
        const CanvasGroup* blocker = nullptr; // the first group that stops clicks or interaction
    };
    static Effect effectAt(const SceneObject& object);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

} // namespace engine
