/*
 * Turns the character's state into the crosshair's size, scale and opacity every tick. wantedSize
 * adds up the spread and Tick picks the visibility targets; then the size passes through a spring,
 * while the scale and the two opacities each close a share of their gap. The smoothed values stay
 * in members between ticks, so each frame continues from the one before.
 */
#include "game/hud/Crosshair.h"

#include "engine/data/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/shooter/CharacterBehaviour.h"
#include "game/shooter/Log.h"
#include "game/shooter/MovementBehaviour.h"

#include <algorithm>
#include <cmath>

namespace game {

void Crosshair::describe(engine::TypeBuilder<Crosshair>& t) {
    t.field("crosshairCanvasGroup", &Crosshair::crosshairCanvasGroup)
        .field("dotCanvasGroup", &Crosshair::dotCanvasGroup)
        .field("mainRectTransform", &Crosshair::mainRectTransform)
        .field("minMaxScale", &Crosshair::minMaxScale)
        .field("defaultScale", &Crosshair::defaultScale)
        .field("interpolationSpeed", &Crosshair::interpolationSpeed)
        .field("interpolationSpeedDot", &Crosshair::interpolationSpeedDot)
        .field("interpolationSizeDelta", &Crosshair::interpolationSizeDelta)
        .field("jumpingScaleAddition", &Crosshair::jumpingScaleAddition)
        .field("crouchingScaleAddition", &Crosshair::crouchingScaleAddition)
        .field("movementScaleAddition", &Crosshair::movementScaleAddition)
        .field("disabledVisibility", &Crosshair::disabledVisibility)
        .field("runningScaleAddition", &Crosshair::runningScaleAddition)
        .field("spreadIncrease", &Crosshair::spreadIncrease)
        .field("movementBehaviour", &Crosshair::movementBehaviour)
        .field("crosshairLocalScale", &Crosshair::crosshairLocalScale)
        .field("crosshairVisibility", &Crosshair::crosshairVisibility)
        .field("dotVisibility", &Crosshair::dotVisibility);
}

void Crosshair::awake() {
    // Fills characterBehaviour, without which Tick only logs an error. The movement component is
    // looked up later, in Tick.
    Element::awake();
    springCrosshairSizeDelta = Spring();
    crosshairVisibility = 1.0f;
}

// Dereferences both references unchecked, so both must be set before the call. Tick checks them
// first and uses the other overload.
float Crosshair::wantedSize() const { return wantedSize(*characterBehaviour, *movementBehaviour); }

// The order of the returns decides which terms count: aiming keeps only the base and shot spread,
// holstered adds crouching, and running replaces the movement term with a fixed amount. With the
// default values and no shot spread, crouching still on the ground gives 50 - 20 = 30.
float Crosshair::wantedSize(const CharacterBehaviour& c, const MovementBehaviour& movement) const {
    // A missing spread curve counts as 0.
    float size = defaultScale + (spreadIncrease.length() ? spreadIncrease.evaluate(static_cast<float>(c.GetShotsFired())) : 0.0f);
    if (c.IsAiming()) return size;
    // The airborne term is read only off the ground: the body's velocity comes from the physics.
    const bool grounded = movement.IsGrounded();
    const auto airborne = [&] {
        const float vertical = movement.GetVelocity().y;
        // Falling counts in full at any speed, rising in proportion up to 1: rising at 0.4 adds 50
        // * 0.4 = 20, falling adds 50.
        return jumpingScaleAddition * (vertical < 0.0f ? 1.0f : std::min(std::fabs(vertical), 1.0f));
    };
    if (c.IsCrouching()) size += crouchingScaleAddition;
    if (c.IsHolstered()) return size;
    if (c.IsRunning()) return size + (grounded ? 0.0f : airborne()) + runningScaleAddition;
    const engine::Vector2 move = c.GetInputMovement();
    // Uses the squared input length, so half input adds a quarter: 25 * 0.25 = 6.25.
    return size + (grounded ? movementScaleAddition * (move.x * move.x + move.y * move.y) : airborne());
}

void Crosshair::Tick() {
    CharacterBehaviour* character = characterBehaviour.get();
    // Runs until a movement component is found; one already assigned is kept.
    if (character && !movementBehaviour) movementBehaviour = character->sceneObject().getComponent<MovementBehaviour>();
    // Each reference resolved once for the frame.
    engine::CanvasGroup* lines = crosshairCanvasGroup.get();
    engine::CanvasGroup* dotGroup = dotCanvasGroup.get();
    engine::RectTransform* rect = mainRectTransform.get();
    const MovementBehaviour* movement = movementBehaviour.get();
    if (!lines || !dotGroup || !rect || !character || !movement) {
        Log::ReferenceError(*this, sceneObject());
        return;
    }
    const float size = wantedSize(*character, *movement);
    // Visibility and scale targets, by the first matching state.
    float visibility = 1.0f, dot = 1.0f, scale = 1.0f;
    // The first match wins, so aiming hides the dot even when the character is also holstered.
    // Running or busy states dim the lines but leave scale and dot at 1.
    if (character->IsAiming()) visibility = dot = scale = 0.0f;
    else if (character->IsHolstered()) visibility = scale = 0.0f;
    else if (character->IsRunning() || character->IsLowered() || character->IsInspecting() || character->IsReloading() ||
             character->IsMeleeing() || character->IsThrowingGrenade())
        visibility = disabledVisibility;
    visibility = engine::mathf::clamp01(visibility);

    const float dt = engine::Time::deltaTime();
    // Limited to 1 so a long frame lands on the target instead of passing it. At 0.02 s the
    // default rate 7 closes 0.14 of the gap, and the dot's rate 50 closes all of it.
    auto k = [dt](float rate) { return engine::mathf::clamp01(dt * rate); };
    dotVisibility += (dot - dotVisibility) * k(interpolationSpeedDot);
    crosshairLocalScale += (scale - crosshairLocalScale) * k(interpolationSpeed);
    crosshairVisibility += (visibility - crosshairVisibility) * k(interpolationSpeed);

    // The limits bound the spring's target, not its output: a wanted size of 30 becomes 50 here
    // before the spring sees it.
    const float s = engine::mathf::clamp(size, minMaxScale.x, minMaxScale.y);
    springCrosshairSizeDelta.UpdateEndValue({s, s, s});
    const engine::Vector3 v = springCrosshairSizeDelta.Evaluate(interpolationSizeDelta);
    rect->setSizeDelta({v.x, v.y});
    rect->setLocalScale({crosshairLocalScale, crosshairLocalScale, crosshairLocalScale});
    lines->setAlpha(crosshairVisibility);
    dotGroup->setAlpha(dotVisibility);
}

} // namespace game
