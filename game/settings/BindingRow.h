#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Describe.h"
#include "engine/input/InputActionAsset.h"
#include "engine/scene/Behaviour.h"

#include <memory>
#include <string>

namespace engine {
class Text;
}

namespace game {

// One action on the controls screen: its name, what drives it from the keyboard and mouse, and
// from a gamepad. Pressing either control's button asks the controls screen to listen for the
// new key (ControlsScreen::listen).
class BindingRow : public engine::Behaviour {
public:
    std::shared_ptr<const engine::InputActionAsset> actions;
    std::string action;
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Text> keyboardText;
    engine::Ref<engine::Text> gamepadText;

    static void describe(engine::TypeBuilder<BindingRow>& t);

    // Bound to the row's two buttons.
    void rebindKeyboard();
    void rebindGamepad();
    // Shows the bindings as the input module has them now.
    void refresh();

    void onEnable() override { refresh(); }
};

} // namespace game
