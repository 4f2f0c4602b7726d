#pragma once

#include "engine/anim/Animator.h"
#include "engine/data/Reflection.h"

#include <string>
#include <vector>

namespace game {

// Lets authored events set the avatar's bool and trigger parameters by their index in a list.
class MyAnimatorController : public engine::Behaviour {
public:
    std::vector<std::string> booleanParameters;
    std::vector<std::string> triggerParameters;
    engine::Ref<engine::Animator> animator;

    static void describe(engine::TypeBuilder<MyAnimatorController>& t);

    // Once before the first frame.
    void start() override;

    void toggleBoolean(int index);
    void turnOnBoolean(int index);
    void turnOffBoolean(int index);
    void setTrigger(int index);
    void ResetTrigger(int index);

private:
    const std::string& named(const std::vector<std::string>& list, int index, const char* what) const;
};

} // namespace game
