#pragma once

#include "engine/data/Reflection.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"

namespace game {

// Scrolls the texture of a guiding prop (an arrow) at a constant speed in scaled time. The
// offset is never wrapped: the texture is expected to repeat.
class Animationtexture : public engine::Behaviour {
public:
    engine::Vector2 Animationspeed{-0.5f, 0.0f}; // texture units per second
    engine::Vector2 uvOffset;

    static void describe(engine::TypeBuilder<Animationtexture>& t);

    // After all frame updates of every frame.
    void lateUpdate() override;

private:
    engine::Ref<engine::Renderer> renderer_;
};

} // namespace game
