/*
 * Works through a list of authored events, one for each performTask() call, with currentIndex as
 * the only progress kept between calls. A call runs the entry at that index, relabels the button
 * or hides it when isButton is set, and then moves the index on.
 */
#include "game/mission/MultipleFunctionsHandler.h"

#include "engine/data/Reflection.h"
#include "engine/ui/Text.h"

#include <stdexcept>

namespace game {

void MultipleFunctions::describe(engine::TypeBuilder<MultipleFunctions>& t) {
    t.field("wiredEvent", &MultipleFunctions::wiredEvent)
        .field("buttonText", &MultipleFunctions::buttonText)
        .field("isToDeactivateBtn", &MultipleFunctions::isToDeactivateBtn);
}

void MultipleFunctionsHandler::describe(engine::TypeBuilder<MultipleFunctionsHandler>& t) {
    t.field("isButton", &MultipleFunctionsHandler::isButton)
        .field("buttonToCallFunction", &MultipleFunctionsHandler::buttonToCallFunction)
        .field("multipleFunctions", &MultipleFunctionsHandler::multipleFunctions)
        .field("currentIndex", &MultipleFunctionsHandler::currentIndex)
        .method("performTask", &MultipleFunctionsHandler::performTask)
        .method("disableBtn", &MultipleFunctionsHandler::disableBtn)
        .method("enableBtn", &MultipleFunctionsHandler::enableBtn);
}

void MultipleFunctionsHandler::performTask() {
    const int count = static_cast<int>(multipleFunctions.size());
    if (currentIndex < 0)
        throw std::runtime_error("MultipleFunctionsHandler: currentIndex " + std::to_string(currentIndex) +
                                 " is below 0; it counts the entries from 0");
    // The entry about to run is the last one: the button goes.
    if (isButton && currentIndex + 1 >= count) buttonToCallFunction->setActive(false);
    // Reached with an empty list or after the last entry: no event runs, and in button mode the
    // line above has hidden the button again.
    if (currentIndex >= count) return;
    const MultipleFunctions& entry = multipleFunctions[static_cast<std::size_t>(currentIndex)];
    entry.wiredEvent.invoke();
    if (isButton) {
        engine::Text* label = buttonToCallFunction->getComponentInChildren<engine::Text>(true);
        if (!label)
            throw std::runtime_error("MultipleFunctionsHandler: the button '" + buttonToCallFunction->name() +
                                     "' has no Text among its children to relabel");
        label->setText(entry.buttonText);
        // The last entry's button is already hidden before its event, but that event may show it
        // again through enableBtn(); this flag hides it after the event.
        if (entry.isToDeactivateBtn) buttonToCallFunction->setActive(false);
    }
    // Advanced last, so a call that throws on a missing label leaves the index alone and the next
    // call repeats the same entry.
    ++currentIndex;
}

void MultipleFunctionsHandler::disableBtn() {
    if (isButton) buttonToCallFunction->setActive(false);
}

// Leaves currentIndex as it is: a button shown again after the last entry only hides itself at the
// next press.
void MultipleFunctionsHandler::enableBtn() {
    if (isButton) buttonToCallFunction->setActive(true);
}

} // namespace game
