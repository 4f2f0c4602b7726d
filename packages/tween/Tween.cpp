/*
 * Front end for tweens: the static starters fill a TweenSystem::Plan and hand it to the current
 * world's TweenSystem, and the Tween they return is the handle that later calls pass back to that
 * system. Transform tweens build on transformPlan, value tweens on startValue. Setters, queries
 * and kills look the system up without requiring a world, and do nothing or report 0 or false when
 * there is none. The setters return the same handle, so they can be chained onto a start.
 */
#include "packages/tween/Tween.h"

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/log/Console.h"
#include "engine/math/Mathf.h"
#include "packages/tween/TweenSystem.h"

namespace packages {

namespace {

// Serves the starting paths only; calls on tweens that may already be gone use existingSystem.
TweenSystem& system() { return engine::World::current().system<TweenSystem>(); }

// Null when there is no current world or it has no TweenSystem, so a handle that outlives its
// world can still be used: kill does nothing and isActive reports false.
TweenSystem* existingSystem() {
    engine::World* world = engine::World::currentOrNull();
    return world ? world->findSystem<TweenSystem>() : nullptr;
}

// Fills the fields that all transform tweens share; the caller adds those of its kind. Both
// references point at the same transform: `target` is the general field that value tweens fill
// too.
TweenSystem::Plan transformPlan(TweenSystem::Kind kind, engine::Transform& transform, float duration) {
    TweenSystem::Plan plan;
    plan.kind = kind;
    plan.target = engine::Ref<engine::Object>(&transform);
    plan.transform = engine::Ref<engine::Transform>(&transform);
    plan.duration = duration;
    return plan;
}

// A move or turn of `transform` to `to` (a position or Euler angles) over `duration`.
Tween startTo(TweenSystem::Kind kind, engine::Transform& transform, engine::Vector3 to, float duration) {
    auto plan = transformPlan(kind, transform, duration);
    plan.to = to;
    return system().start(std::move(plan));
}

// Common path of `to` and `fade`. If either callback is empty it returns a default-constructed
// Tween, so the caller still gets an object to chain on.
Tween startValue(const engine::Object& target, std::function<float()> getter, std::function<void(float)> setter,
                 float endValue, float duration, bool clamp01) {
    if (!getter || !setter) {
        engine::Console::warning("Tween: a value tween needs both a getter and a setter; nothing is started");
        return Tween();
    }
    TweenSystem::Plan plan;
    plan.kind = TweenSystem::Kind::Value;
    // The cast is there because the reference is built from a non-const pointer; nothing here
    // modifies the target.
    plan.target = engine::Ref<engine::Object>(const_cast<engine::Object*>(&target));
    plan.duration = duration;
    plan.getter = std::move(getter);
    plan.setter = std::move(setter);
    plan.toValue = endValue;
    plan.clamp01 = clamp01;
    return system().start(std::move(plan));
}

} // namespace

Tween Tween::move(engine::Transform& transform, engine::Vector3 to, float duration) {
    return startTo(TweenSystem::Kind::Move, transform, to, duration);
}

Tween Tween::localMove(engine::Transform& transform, engine::Vector3 to, float duration) {
    return startTo(TweenSystem::Kind::LocalMove, transform, to, duration);
}

Tween Tween::rotate(engine::Transform& transform, engine::Vector3 to, float duration) {
    return startTo(TweenSystem::Kind::Rotate, transform, to, duration);
}

Tween Tween::localRotate(engine::Transform& transform, engine::Vector3 to, float duration) {
    return startTo(TweenSystem::Kind::LocalRotate, transform, to, duration);
}

Tween Tween::lookAt(engine::Transform& transform, engine::Vector3 towards, float duration, AxisConstraint axis,
                    engine::Vector3 up) {
    auto plan = transformPlan(TweenSystem::Kind::LookAt, transform, duration);
    // `towards` travels in the same plan field that holds the destination of moves and turns, so
    // its meaning depends on the plan's kind.
    plan.to = towards;
    plan.axis = axis;
    plan.up = up;
    return system().start(std::move(plan));
}

// Spreads one strength over the three axes, 0.5 becoming (0.5, 0.5, 0.5), and leaves the plan to
// the overload below.
Tween Tween::shakePosition(engine::Transform& transform, float duration, float strength, int vibrato, float randomness,
                           bool snapping, bool fadeOut) {
    return shakePosition(transform, duration, engine::Vector3{strength, strength, strength}, vibrato, randomness,
                         snapping, fadeOut);
}

Tween Tween::shakePosition(engine::Transform& transform, float duration, engine::Vector3 strength, int vibrato,
                           float randomness, bool snapping, bool fadeOut) {
    auto plan = transformPlan(TweenSystem::Kind::Shake, transform, duration);
    plan.shakeStrength = strength;
    plan.vibrato = vibrato;
    plan.randomness = randomness;
    plan.snapping = snapping;
    plan.fadeOut = fadeOut;
    return system().start(std::move(plan));
}

// Unlike fade, passes the end value on unlimited and leaves the plan's clamp01 off.
Tween Tween::to(const engine::Object& target, std::function<float()> getter, std::function<void(float)> setter,
                float endValue, float duration) {
    return startValue(target, std::move(getter), std::move(setter), endValue, duration, false);
}

// Limiting the end value alone would not be enough: an endAlpha of 1.5 becomes 1, yet OutBack from
// 0 to 1 would still peak near 1.1 on the way. The final `true` sets the plan's clamp01 for that.
Tween Tween::fade(const engine::Object& target, std::function<float()> getAlpha, std::function<void(float)> setAlpha,
                  float endAlpha, float duration) {
    // An alpha never leaves 0..1, whatever the ease does on the way.
    return startValue(target, std::move(getAlpha), std::move(setAlpha), engine::mathf::clamp01(endAlpha), duration, true);
}

int Tween::killTweensOf(const engine::Object& target, bool complete) {
    TweenSystem* s = existingSystem();
    return s ? s->killTweensOf(target, complete) : 0;
}

void Tween::killAll() {
    if (TweenSystem* s = existingSystem()) s->killAll();
}

int Tween::activeCount() {
    TweenSystem* s = existingSystem();
    return s ? s->activeCount() : 0;
}

// Without a system the callback is discarded uncalled, and the handle is still returned so that a
// chain carries on.
Tween& Tween::onComplete(std::function<void()> callback) {
    if (TweenSystem* s = existingSystem()) s->setOnComplete(*this, std::move(callback));
    return *this;
}

Tween& Tween::setEase(Ease ease) {
    if (TweenSystem* s = existingSystem()) s->setEase(*this, ease);
    return *this;
}

Tween& Tween::setDelay(float seconds) {
    if (TweenSystem* s = existingSystem()) s->setDelay(*this, seconds);
    return *this;
}

Tween& Tween::setIgnoreTimeScale(bool ignore) {
    if (TweenSystem* s = existingSystem()) s->setIgnoreTimeScale(*this, ignore);
    return *this;
}

void Tween::kill(bool complete) {
    if (TweenSystem* s = existingSystem()) s->kill(*this, complete);
}

bool Tween::isActive() const {
    TweenSystem* s = existingSystem();
    return s && s->isActive(*this);
}

// Also 0 when there is no system, so 0 alone does not prove that the tween exists; isActive
// answers that.
float Tween::elapsed() const {
    TweenSystem* s = existingSystem();
    return s ? s->elapsed(*this) : 0.0f;
}

} // namespace packages
