#pragma once

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "game/feel/Spring.h"
#include "game/feel/SpringSettings.h"
#include "game/hud/Element.h"

namespace engine {
class CanvasGroup;
class RectTransform;
} // namespace engine

namespace game {

class CharacterBehaviour;
class MovementBehaviour;

// The crosshair: its size spreads with the shots of the burst, movement, jumping and running
// (crouching tightens it), through a spring; it hides while aiming (the dot too), shows only the
// dot while holstered, and fades while running or busy.
class Crosshair : public Element {
public:
    engine::Ref<engine::CanvasGroup> crosshairCanvasGroup;
    engine::Ref<engine::CanvasGroup> dotCanvasGroup;
    engine::Ref<engine::RectTransform> mainRectTransform;
    engine::Vector2 minMaxScale{50.0f, 200.0f};
    float defaultScale = 50.0f;
    float interpolationSpeed = 7.0f;
    float interpolationSpeedDot = 50.0f;
    SpringSettings interpolationSizeDelta{15.0f, 150.0f, 1.0f, 1.0f};
    float jumpingScaleAddition = 50.0f;
    float crouchingScaleAddition = -20.0f;
    float movementScaleAddition = 25.0f;
    float disabledVisibility = 0.6f;
    float runningScaleAddition = 15.0f;
    engine::AnimationCurve spreadIncrease;
    engine::Ref<MovementBehaviour> movementBehaviour;

    float crosshairLocalScale = 0.0f;
    float crosshairVisibility = 1.0f;
    float dotVisibility = 0.0f;
    Spring springCrosshairSizeDelta;

    // On creation.
    void awake() override;
    void Tick() override;

    // The size the crosshair is heading for this frame (before clamping and the spring).
    float wantedSize() const;
    float wantedSize(const CharacterBehaviour& character, const MovementBehaviour& movement) const;

    static void describe(engine::TypeBuilder<Crosshair>& t);
};

} // namespace game
