#include "packages/tween/TweenSystem.h"

#include "engine/log/Console.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace packages {

using engine::Quaternion;
using engine::Vector3;

namespace {

// Runs user code (a getter, a setter, a completion callback); an exception is reported and goes
// no further. Returns false when it threw.
template <class Fn>
bool guarded(const char* where, Fn&& fn) {
    bool ok = true;
    auto run = [&] {
        try {
            fn();
        } catch (...) {
            ok = false;
            throw;
        }
    };
    if (engine::World* world = engine::World::currentOrNull()) {
        world->guarded(nullptr, where, run);
    } else {
        try {
            run();
        } catch (const std::exception& e) {
            engine::Console::exception(std::string(e.what()) + " (in " + where + ")");
        }
    }
    return ok;
}

bool movesTransform(TweenSystem::Kind k) { return k != TweenSystem::Kind::Value; }

} // namespace

void TweenSystem::tweenStep() {
    const engine::TimeState& t = engine::Time::state();
    advance(t.deltaTime, t.unscaledDeltaTime);
}

void TweenSystem::advance(float scaledDt, float realDt) {
    // Tweens started during the walk are appended past `n` and wait for the next step.
    const std::size_t n = order_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t index = order_[i];
        Record& r = records_[index];
        if (!r.live) continue;
        if (!targetAlive(r)) {
            release(index); // the target is gone: end quietly
            continue;
        }
        float dt = r.ignoreTimeScale ? realDt : scaledDt;
        if (r.delay > 0.0f) {
            r.delay -= dt;
            if (r.delay > 0.0f) continue;
            dt = -r.delay;
            r.delay = 0.0f;
        }
        if (!r.started) {
            begin(index);
            if (!r.live) continue;
        }
        r.elapsed += dt;
        // A microsecond of slack: 120 frames of 1/60 s make a 2-second tween, whatever the rounding.
        if (r.elapsed + 1e-6 >= r.plan.duration) {
            finish(index, true);
            continue;
        }
        apply(index, static_cast<float>(r.elapsed / r.plan.duration));
    }

    std::size_t kept = 0;
    for (std::size_t i = 0; i < order_.size(); ++i)
        if (records_[order_[i]].live) order_[kept++] = order_[i];
    order_.resize(kept);
    for (std::uint32_t index : released_) {
        Record& r = records_[index];
        // Nothing of these runs any more: let go of what their functions hold.
        r.plan.getter = nullptr;
        r.plan.setter = nullptr;
        r.onComplete = nullptr;
        free_.push_back(index);
    }
    released_.clear();
}

Tween TweenSystem::start(Plan plan) {
    if (!plan.target) {
        engine::Console::warning("Tween: the object to animate is missing or destroyed; nothing is started");
        return Tween();
    }
    if (!(plan.duration > 0.0f)) plan.duration = 0.0f; // also catches NaN: a zero tween ends at its first step
    // A turn toward a point replaces the running turn of the same transform: a look-at started
    // every frame (a gun following its target) keeps one live tween instead of a growing pile.
    // The newest would write last anyway, so what shows is the same; the older one ends without
    // calling back.
    if (plan.kind == Kind::LookAt) replaceLookAt(plan.transform.serial());
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
        // Room for every record in the lists a step refills, so steps never grow them.
        free_.reserve(records_.size());
        released_.reserve(records_.size());
    }
    order_.push_back(index);
    Record& r = records_[index];
    r.live = true;
    r.started = false;
    r.ignoreTimeScale = false;
    r.delay = 0.0f;
    r.elapsed = 0.0;
    r.plan = std::move(plan);
    r.onComplete = nullptr;
    r.shakePoints.clear();
    r.shakeEnds.clear();
    if (r.plan.kind == Kind::Shake) {
        r.plan.ease = Ease::Linear;
        buildShake(r);
    }
    return Tween(index, r.generation);
}

// The swings of a shake, as offsets from the start scaled by the strength per axis. Each swing
// heads roughly back the way the previous one came, turned by up to `randomness` degrees in the
// plane and out of it; with fade-out the swings shrink and slow toward the end. The last point is
// the start itself.
void TweenSystem::buildShake(Record& r) {
    const Plan& s = r.plan;
    const int count = std::max(2, static_cast<int>(static_cast<float>(std::max(0, s.vibrato)) * s.duration));
    const float randomness = engine::mathf::clamp(s.randomness, 0.0f, 180.0f);
    std::uniform_real_distribution<float> spread(-randomness, randomness);
    std::uniform_real_distribution<float> turn(0.0f, 360.0f);

    float total = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float share = s.fadeOut ? static_cast<float>(i + 1) / static_cast<float>(count) : 1.0f;
        total += share;
        r.shakeEnds.push_back(total);
    }
    for (float& end : r.shakeEnds) end /= total;
    r.shakeEnds.back() = 1.0f;

    float magnitude = 1.0f;
    const float decay = 1.0f / static_cast<float>(count);
    float angle = turn(random_);
    for (int i = 0; i < count; ++i) {
        if (i == count - 1) {
            r.shakePoints.push_back(Vector3{});
            break;
        }
        if (i > 0) angle = angle - 180.0f + spread(random_);
        const float radians = angle * engine::mathf::deg2Rad;
        const Vector3 inPlane{std::cos(radians), std::sin(radians), 0.0f};
        const Vector3 direction = Quaternion::angleAxis(spread(random_), Vector3::up()) * inPlane;
        r.shakePoints.push_back(Vector3::scale(direction * magnitude, s.shakeStrength));
        if (s.fadeOut) magnitude -= decay;
    }
}

void TweenSystem::replaceLookAt(std::uint64_t transformSerial) {
    for (std::uint32_t index : order_) {
        const Record& r = records_[index];
        if (r.live && r.plan.kind == Kind::LookAt && r.plan.transform.serial() == transformSerial) {
            release(index);
            return; // there is never more than one
        }
    }
}

bool TweenSystem::targetAlive(const Record& r) const {
    if (!r.plan.target) return false;
    return !movesTransform(r.plan.kind) || static_cast<bool>(r.plan.transform);
}

void TweenSystem::begin(std::uint32_t index) {
    Record& r = records_[index];
    r.started = true;
    engine::Transform* t = r.plan.transform.get();
    switch (r.plan.kind) {
    case Kind::Move:
    case Kind::Shake: r.from = t->position(); break;
    case Kind::LocalMove: r.from = t->localPosition(); break;
    case Kind::Rotate:
        r.fromRotation = t->rotation();
        r.toRotation = Quaternion::euler(r.plan.to);
        break;
    case Kind::LocalRotate:
        r.fromRotation = t->localRotation();
        r.toRotation = Quaternion::euler(r.plan.to);
        break;
    case Kind::LookAt: {
        r.fromRotation = t->rotation();
        const Vector3 direction = r.plan.to - t->position();
        if (direction.sqrMagnitude() < 1e-12f) {
            r.toRotation = r.fromRotation; // already there: nothing to turn toward
            break;
        }
        const Quaternion look = Quaternion::lookRotation(direction, r.plan.up);
        if (r.plan.axis == AxisConstraint::None) {
            r.toRotation = look;
            break;
        }
        Vector3 euler = r.fromRotation.eulerAngles();
        const Vector3 wanted = look.eulerAngles();
        if (r.plan.axis == AxisConstraint::X) euler.x = wanted.x;
        if (r.plan.axis == AxisConstraint::Y) euler.y = wanted.y;
        if (r.plan.axis == AxisConstraint::Z) euler.z = wanted.z;
        r.toRotation = Quaternion::euler(euler);
        break;
    }
    case Kind::Value: {
        float value = 0.0f;
        if (!guarded("tween getter", [&] { value = r.plan.getter(); })) {
            release(index);
            return;
        }
        r.fromValue = value;
        break;
    }
    }
}

void TweenSystem::apply(std::uint32_t index, float progress) {
    Record& r = records_[index];
    const float e = applyEase(r.plan.ease, progress);
    engine::Transform* t = r.plan.transform.get();
    switch (r.plan.kind) {
    case Kind::Move: t->setPosition(Vector3::lerpUnclamped(r.from, r.plan.to, e)); break;
    case Kind::LocalMove: t->setLocalPosition(Vector3::lerpUnclamped(r.from, r.plan.to, e)); break;
    case Kind::Rotate:
    case Kind::LookAt: t->setRotation(Quaternion::slerp(r.fromRotation, r.toRotation, e)); break;
    case Kind::LocalRotate: t->setLocalRotation(Quaternion::slerp(r.fromRotation, r.toRotation, e)); break;
    case Kind::Shake: {
        if (progress >= 1.0f) {
            t->setPosition(r.from); // exactly where it started
            break;
        }
        std::size_t s = 0;
        while (s + 1 < r.shakeEnds.size() && r.shakeEnds[s] < e) ++s;
        const float segmentStart = s == 0 ? 0.0f : r.shakeEnds[s - 1];
        const float span = r.shakeEnds[s] - segmentStart;
        const float local = span > 0.0f ? (e - segmentStart) / span : 1.0f;
        const Vector3 previous = s == 0 ? Vector3{} : r.shakePoints[s - 1];
        Vector3 p = r.from + Vector3::lerp(previous, r.shakePoints[s], local);
        if (r.plan.snapping) p = {std::round(p.x), std::round(p.y), std::round(p.z)};
        t->setPosition(p);
        break;
    }
    case Kind::Value: {
        float v = engine::mathf::lerpUnclamped(r.fromValue, r.plan.toValue, e);
        if (r.plan.clamp01) v = engine::mathf::clamp01(v);
        if (!guarded("tween setter", [&] { r.plan.setter(v); })) release(index);
        break;
    }
    }
}

void TweenSystem::finish(std::uint32_t index, bool complete) {
    std::function<void()> callback;
    {
        Record& r = records_[index];
        if (!r.live) return;
        if (complete && targetAlive(r)) {
            if (!r.started) begin(index);
            if (r.live) {
                apply(index, 1.0f);
                if (r.live) callback = std::move(r.onComplete);
            }
        }
        release(index);
    }
    // The record may be reused by tweens the callback starts; it is not touched after this.
    if (callback) guarded("tween completion", callback);
}

void TweenSystem::release(std::uint32_t index) {
    Record& r = records_[index];
    if (!r.live) return;
    r.live = false;
    if (++r.generation == 0) r.generation = 1; // 0 means "no tween" in handles
    released_.push_back(index);
}

TweenSystem::Record* TweenSystem::find(const Tween& t) {
    if (t.generation_ == 0 || t.index_ >= records_.size()) return nullptr;
    Record& r = records_[t.index_];
    return r.live && r.generation == t.generation_ ? &r : nullptr;
}

const TweenSystem::Record* TweenSystem::find(const Tween& t) const {
    return const_cast<TweenSystem*>(this)->find(t);
}

int TweenSystem::killTweensOf(const engine::Object& target, bool complete) {
    std::uint64_t alsoSerial = 0;
    if (const auto* object = dynamic_cast<const engine::SceneObject*>(&target)) alsoSerial = object->transform().serial();
    int killed = 0;
    const std::size_t n = order_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t index = order_[i];
        const Record& r = records_[index];
        if (!r.live) continue;
        const std::uint64_t serial = r.plan.target.serial();
        if (serial != target.serial() && (alsoSerial == 0 || serial != alsoSerial)) continue;
        ++killed;
        finish(index, complete);
    }
    return killed;
}

void TweenSystem::killAll() {
    for (std::uint32_t index : order_)
        if (records_[index].live) release(index);
}

int TweenSystem::activeCount() const {
    int count = 0;
    for (std::uint32_t index : order_) count += records_[index].live ? 1 : 0;
    return count;
}

void TweenSystem::setOnComplete(const Tween& t, std::function<void()> callback) {
    if (Record* r = find(t)) r->onComplete = std::move(callback);
}

void TweenSystem::setEase(const Tween& t, Ease ease) {
    if (Record* r = find(t)) r->plan.ease = ease;
}

void TweenSystem::setDelay(const Tween& t, float seconds) {
    if (Record* r = find(t); r && !r->started) r->delay = std::max(0.0f, seconds);
}

void TweenSystem::setIgnoreTimeScale(const Tween& t, bool ignore) {
    if (Record* r = find(t)) r->ignoreTimeScale = ignore;
}

void TweenSystem::kill(const Tween& t, bool complete) {
    if (find(t)) finish(t.index_, complete);
}

bool TweenSystem::isActive(const Tween& t) const { return find(t) != nullptr; }

float TweenSystem::elapsed(const Tween& t) const {
    const Record* r = find(t);
    return r ? static_cast<float>(r->elapsed) : 0.0f;
}

} // namespace packages
