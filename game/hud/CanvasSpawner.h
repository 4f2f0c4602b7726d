#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Describe.h"
#include "engine/scene/SceneObject.h"

#include <memory>

namespace engine {
class ObjectTemplate;
} // namespace engine

namespace game {

// Makes the heads-up display: one instance of the display canvas and one of the quality-settings
// menu, when it is created. The two stand aside while the rig does (the player has taken the wheel)
// and come back with it.
class CanvasSpawner : public engine::Behaviour {
public:
    std::shared_ptr<const engine::ObjectTemplate> canvasTemplate;
    std::shared_ptr<const engine::ObjectTemplate> qualitySettingsTemplate;

    // On creation.
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    static void describe(engine::TypeBuilder<CanvasSpawner>& t);

private:
    void showSpawned(bool shown);
    engine::Ref<engine::SceneObject> canvas_, qualityMenu_;
};

} // namespace game
