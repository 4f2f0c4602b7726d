#pragma once

#include "engine/data/AuthoredEvent.h"
#include "engine/data/Describe.h"
#include "engine/data/AuthoredEvent.h"

#include <string>
#include <vector>

namespace game {

// One press of a multi-step button.
struct MultipleFunctions {
    engine::AuthoredEvent wiredEvent;
    std::string buttonText;        // the button's label after this press
    bool isToDeactivateBtn = false; // hide the button after this press

    static void describe(engine::TypeBuilder<MultipleFunctions>& t);
};

// One button (or one authored call) that runs the next authored event at each press, relabelling
// the button as it goes; it ends after its last entry.
class MultipleFunctionsHandler : public engine::Behaviour {
public:
    bool isButton = false;
    engine::Ref<engine::SceneObject> buttonToCallFunction;
    std::vector<MultipleFunctions> multipleFunctions;
    int currentIndex = 0; // the entry the next press runs

    static void describe(engine::TypeBuilder<MultipleFunctionsHandler>& t);

    void performTask();
    void disableBtn();
    void enableBtn();
};

} // namespace game
