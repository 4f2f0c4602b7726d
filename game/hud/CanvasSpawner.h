#pragma once

#include <memory>

#include "engine/data/Describe.h"

namespace engine {
class ObjectTemplate;
} // namespace engine

namespace game {

// Makes the heads-up display: one instance of the display canvas and one of the quality-settings
// menu, when it is created.
class CanvasSpawner : public engine::Behaviour {
public:
    std::shared_ptr<const engine::ObjectTemplate> canvasTemplate;
    std::shared_ptr<const engine::ObjectTemplate> qualitySettingsTemplate;

    // On creation.
    void awake() override;

    static void describe(engine::TypeBuilder<CanvasSpawner>& t);
};

} // namespace game
