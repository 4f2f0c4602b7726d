#pragma once

#include "engine/scene/WorldSystem.h"

#include <vector>

namespace engine {

class Animation;
class Animator;

// The world's animation step: advances every enabled animator and clip player by the frame's
// scaled time, in the order they were enabled. Components join in onEnable and leave in onDisable;
// ones enabled during the step wait for the next frame, ones disabled during it are skipped.
class AnimationSystem final : public WorldSystem {
public:
    void animationStep() override;
    // Advances everything by `deltaTime` (the frame's step uses the scaled frame time).
    void advance(float deltaTime);

    void add(Animator& animator);
    void remove(Animator& animator);
    void add(Animation& animation);
    void remove(Animation& animation);
    std::size_t animatorCount() const { return animators_.size(); }

private:
    template <class T>
    void compact(std::vector<T*>& list);
    template <class T>
    void release(std::vector<T*>& list, T& item);

    std::vector<Animator*> animators_;
    std::vector<Animation*> animations_;
    bool dirty_ = false;
};

} // namespace engine
