/*
 * Translates list indices from authored events into animator parameter names, then sets, clears or
 * toggles the parameter. Each call goes through named, which picks the name from the bool list or
 * the trigger list and rejects a bad index. start has to run first, because it finds the Animator
 * that the other methods write to.
 */
#include "game/avatar/MyAnimatorController.h"

#include <stdexcept>

namespace game {

void MyAnimatorController::describe(engine::TypeBuilder<MyAnimatorController>& t) {
    t.field("booleanParameters", &MyAnimatorController::booleanParameters)
        .field("triggerParameters", &MyAnimatorController::triggerParameters)
        .method("toggleBoolean", &MyAnimatorController::toggleBoolean)
        .method("turnOnBoolean", &MyAnimatorController::turnOnBoolean)
        .method("turnOffBoolean", &MyAnimatorController::turnOffBoolean)
        .method("setTrigger", &MyAnimatorController::setTrigger)
        .method("ResetTrigger", &MyAnimatorController::ResetTrigger);
}

// Fails at once with the object's name if the Animator is missing, rather than at the first event.
void MyAnimatorController::start() {
    engine::Animator* own = getComponent<engine::Animator>();
    if (!own) throw std::runtime_error("MyAnimatorController: '" + sceneObject().name() + "' has no Animator");
    animator = own;
}

// Returns a reference into the list, so it must not be kept across a change to that list. An index
// that is negative or equal to the size throws, and an empty list accepts none; `what` goes into
// the message to tell the two lists apart.
const std::string& MyAnimatorController::named(const std::vector<std::string>& list, int index, const char* what) const {
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw std::out_of_range(std::string("MyAnimatorController: ") + what + " " + std::to_string(index) +
                                " is not one of the " + std::to_string(list.size()) + " listed");
    return list[static_cast<std::size_t>(index)];
}

// The new value comes from the animator's present one, not from a copy kept here, so toggling
// stays right after other code has set the parameter.
void MyAnimatorController::toggleBoolean(int index) {
    const std::string& name = named(booleanParameters, index, "bool parameter");
    animator->setBool(name, !animator->getBool(name));
}

void MyAnimatorController::turnOnBoolean(int index) { animator->setBool(named(booleanParameters, index, "bool parameter"), true); }

void MyAnimatorController::turnOffBoolean(int index) { animator->setBool(named(booleanParameters, index, "bool parameter"), false); }

void MyAnimatorController::setTrigger(int index) { animator->setTrigger(named(triggerParameters, index, "trigger parameter")); }

void MyAnimatorController::ResetTrigger(int index) { animator->resetTrigger(named(triggerParameters, index, "trigger parameter")); }

} // namespace game
