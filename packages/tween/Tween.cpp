#include "packages/tween/Tween.h"

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/log/Console.h"
#include "engine/math/Mathf.h"
#include "packages/tween/TweenSystem.h"

namespace packages {

namespace {

TweenSystem& system() { return engine::World::current().system<TweenSystem>(); }

TweenSystem* existingSystem() {
    engine::World* world = engine::World::currentOrNull();
    return world ? world->findSystem<TweenSystem>() : nullptr;
}

TweenSystem::Spec transformSpec(TweenSystem::Kind kind, engine::Transform& transform, float duration) {
    TweenSystem::Spec spec;
    spec.kind = kind;
    spec.target = engine::Ref<engine::Object>(&transform);
    spec.transform = engine::Ref<engine::Transform>(&transform);
    spec.duration = duration;
    return spec;
}

Tween startValue(const engine::Object& target, std::function<float()> getter, std::function<void(float)> setter,
                 float endValue, float duration, bool clamp01) {
    if (!getter || !setter) {
        engine::Console::warning("Tween: a value tween needs both a getter and a setter; nothing is started");
        return Tween();
    }
    TweenSystem::Spec spec;
    spec.kind = TweenSystem::Kind::Value;
    spec.target = engine::Ref<engine::Object>(const_cast<engine::Object*>(&target));
    spec.duration = duration;
    spec.getter = std::move(getter);
    spec.setter = std::move(setter);
    spec.toValue = endValue;
    spec.clamp01 = clamp01;
    return system().start(std::move(spec));
}

} // namespace

Tween Tween::move(engine::Transform& transform, engine::Vector3 to, float duration) {
    auto spec = transformSpec(TweenSystem::Kind::Move, transform, duration);
    spec.to = to;
    return system().start(std::move(spec));
}

Tween Tween::localMove(engine::Transform& transform, engine::Vector3 to, float duration) {
    auto spec = transformSpec(TweenSystem::Kind::LocalMove, transform, duration);
    spec.to = to;
    return system().start(std::move(spec));
}

Tween Tween::rotate(engine::Transform& transform, engine::Vector3 to, float duration) {
    auto spec = transformSpec(TweenSystem::Kind::Rotate, transform, duration);
    spec.to = to;
    return system().start(std::move(spec));
}

Tween Tween::localRotate(engine::Transform& transform, engine::Vector3 to, float duration) {
    auto spec = transformSpec(TweenSystem::Kind::LocalRotate, transform, duration);
    spec.to = to;
    return system().start(std::move(spec));
}

Tween Tween::lookAt(engine::Transform& transform, engine::Vector3 towards, float duration, AxisConstraint axis,
                    engine::Vector3 up) {
    auto spec = transformSpec(TweenSystem::Kind::LookAt, transform, duration);
    spec.to = towards;
    spec.axis = axis;
    spec.up = up;
    return system().start(std::move(spec));
}

Tween Tween::shakePosition(engine::Transform& transform, float duration, float strength, int vibrato, float randomness,
                           bool snapping, bool fadeOut) {
    return shakePosition(transform, duration, engine::Vector3{strength, strength, strength}, vibrato, randomness,
                         snapping, fadeOut);
}

Tween Tween::shakePosition(engine::Transform& transform, float duration, engine::Vector3 strength, int vibrato,
                           float randomness, bool snapping, bool fadeOut) {
    auto spec = transformSpec(TweenSystem::Kind::Shake, transform, duration);
    spec.shakeStrength = strength;
    spec.vibrato = vibrato;
    spec.randomness = randomness;
    spec.snapping = snapping;
    spec.fadeOut = fadeOut;
    return system().start(std::move(spec));
}

Tween Tween::to(const engine::Object& target, std::function<float()> getter, std::function<void(float)> setter,
                float endValue, float duration) {
    return startValue(target, std::move(getter), std::move(setter), endValue, duration, false);
}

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

float Tween::elapsed() const {
    TweenSystem* s = existingSystem();
    return s ? s->elapsed(*this) : 0.0f;
}

} // namespace packages
