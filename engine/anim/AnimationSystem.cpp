#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

void AnimationSystem::animationStep() { advance(Time::deltaTime()); }

void AnimationSystem::advance(float deltaTime) {
    // Stop at the counts taken now: what is enabled during the walk waits for the next frame, and
    // what is disabled leaves a hole (nullptr) closed below.
    const std::size_t animators = animators_.size();
    for (std::size_t i = 0; i < animators; ++i)
        if (Animator* a = animators_[i]) a->advance(deltaTime);
    const std::size_t animations = animations_.size();
    for (std::size_t i = 0; i < animations; ++i)
        if (Animation* a = animations_[i]) a->advance(deltaTime);
    if (dirty_) {
        dirty_ = false;
        compact(animators_);
        compact(animations_);
    }
}

template <class T>
void AnimationSystem::compact(std::vector<T*>& list) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        list[i]->systemSlot_ = static_cast<int>(out);
        list[out++] = list[i];
    }
    list.resize(out);
}

void AnimationSystem::add(Animator& animator) {
    if (animator.systemSlot_ >= 0) return;
    animator.systemSlot_ = static_cast<int>(animators_.size());
    animators_.push_back(&animator);
}

void AnimationSystem::remove(Animator& animator) { release(animators_, animator); }

void AnimationSystem::add(Animation& animation) {
    if (animation.systemSlot_ >= 0) return;
    animation.systemSlot_ = static_cast<int>(animations_.size());
    animations_.push_back(&animation);
}

void AnimationSystem::remove(Animation& animation) { release(animations_, animation); }

// Leaves a hole where `item` was. Its slot may be one of another world's system (an object that
// outlived the world it was enabled in): then there is nothing of it here to clear.
template <class T>
void AnimationSystem::release(std::vector<T*>& list, T& item) {
    if (item.systemSlot_ < 0) return;
    const auto slot = static_cast<std::size_t>(item.systemSlot_);
    item.systemSlot_ = -1;
    if (slot >= list.size() || list[slot] != &item) return;
    list[slot] = nullptr;
    dirty_ = true;
}

} // namespace engine
