#pragma once

#include "engine/anim/Animator.h"
#include "engine/data/Reflection.h"
#include "game/avatar/AnimationTypes.h"

#include <string>
#include <vector>

namespace game {

// The sequence of a non-player avatar: its first step after `timeToStartAnim`, later ones through
// authored events (setInteger); its exit flag is "canExit".
class AnimationSequenceDefiner : public engine::Behaviour {
public:
    static constexpr const char* exitFlag = "canExit";

    bool isPlayOnAwake = true;
    bool isToCompleteLevelOnEnd = false; // authored; nothing acts on it
    float timeToStartAnim = 0.0f;
    std::vector<AnimationTypes> animationTypes;
    int currentAnimationTypeIndex = 0;
    bool isAnimStarted = false;
    std::string sittingBool;
    std::string animInteger;
    engine::Ref<engine::Animator> animator;

    static void describe(engine::TypeBuilder<AnimationSequenceDefiner>& t);

    void onEnable() override;

    void startAnimation(float time);
    void startAnimation();
    int getNextAnim();
    void checkIsSitting();
    void checkCanExitBool();
    void setInteger(int value);

private:
    const AnimationTypes& current() const;
};

} // namespace game
