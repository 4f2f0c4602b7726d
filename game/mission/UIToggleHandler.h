#pragma once

#include "engine/data/Describe.h"
#include "engine/ui/Image.h"

#include <vector>

namespace game {

// Hides and shows the gameplay interface (joystick, mini-map, touch canvas and an authored list)
// around jeep levels, cutscenes, chats and the enemy encounter.
class UIToggleHandler : public engine::Behaviour {
public:
    static inline engine::Ref<UIToggleHandler> Instance;

    engine::Ref<engine::SceneObject> joyStick;
    engine::Ref<engine::SceneObject> miniMap;
    std::vector<engine::Ref<engine::SceneObject>> objectsToDisable;
    engine::Ref<engine::SceneObject> touchCanvas;
    // Authored, or collected at the first enableJoyStick().
    std::vector<engine::Ref<engine::Image>> joyStickImages;

    static void describe(engine::TypeBuilder<UIToggleHandler>& t);

    void awake() override;

    void disableUI();
    void enableUI();
    void disableJoyStick();
    void enableJoyStick();
};

} // namespace game
