#pragma once

#include "engine/data/ObjectTemplate.h"
#include "engine/data/Describe.h"

#include <memory>

namespace game {

// The device's back key (Escape on a keyboard) in a scene that has one: opens the exit dialog
// with the game paused, and closes it again at the next press.
class GameBackHandler : public engine::Behaviour {
public:
    static inline engine::Ref<GameBackHandler> Instance;
    static constexpr const char* backKey = "Escape";

    std::shared_ptr<const engine::ObjectTemplate> exitDialogTemplate;
    engine::Ref<engine::SceneObject> exitDialog; // the copy currently open, if any
    bool isDialogOpen = false;

    static void describe(engine::TypeBuilder<GameBackHandler>& t);

    // On creation.
    void awake() override;
    // Every frame: the back key going down toggles the dialog.
    void update() override;

    void showBackDialog();
};

} // namespace game
