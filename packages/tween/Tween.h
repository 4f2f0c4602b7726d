#pragma once

#include "engine/math/Vector3.h"
#include "packages/tween/AxisConstraint.h"
#include "packages/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace engine {
class Object;
class Transform;
} // namespace engine

namespace packages {

class TweenSystem;

// A timed change of a value, run by the world's tween step in scaled time (see TweenSystem).
// The static functions start one and hand back this handle; the handle outlives its tween safely
// (its operations then do nothing). A tween dies with its target: once the target object is
// destroyed the tween ends without calling back.
//
//   packages::Tween::move(transform(), waypoint->position(), 2.0f);
//   packages::Tween::shakePosition(transform(), 1.0f, 1.0f, 10, 90.0f, false, true)
//       .onComplete([this] { packages::Tween::move(transform(), endPoint->position(), 6.0f); });
//
// Start values are taken when a tween first runs (after its delay), so a new tween of a transform
// carries on from wherever earlier ones left it; tweens of one value run in the order they were
// started and the newest writes last.
class Tween {
public:
    Tween() = default;

    // World position to `to`.
    static Tween move(engine::Transform& transform, engine::Vector3 to, float duration);
    // Local position to `to`.
    static Tween localMove(engine::Transform& transform, engine::Vector3 to, float duration);
    // World / local rotation to the Euler angles `to` (degrees), by the shortest way.
    static Tween rotate(engine::Transform& transform, engine::Vector3 to, float duration);
    static Tween localRotate(engine::Transform& transform, engine::Vector3 to, float duration);
    // Turns so the forward axis points at `towards` (a world point), keeping `up` up; with an axis
    // constraint only that Euler angle changes. A new turn of a transform replaces its running
    // turn (which ends without calling back), so one started every frame keeps a single tween.
    static Tween lookAt(engine::Transform& transform, engine::Vector3 towards, float duration,
                        AxisConstraint axis = AxisConstraint::None, engine::Vector3 up = engine::Vector3::up());
    // Shakes the world position around where it is and ends exactly there. `vibrato` is the number
    // of swings per second, `randomness` (0..180 degrees) how far each swing's direction strays from
    // the reverse of the previous one; `snapping` rounds positions to whole units; `fadeOut` makes
    // the swings shrink toward the end. Shakes run linearly unless given another ease.
    static Tween shakePosition(engine::Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                               float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    static Tween shakePosition(engine::Transform& transform, float duration, engine::Vector3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    // Any float read and written through a getter and a setter, alive as long as `target` is.
    static Tween to(const engine::Object& target, std::function<float()> getter, std::function<void(float)> setter,
                    float endValue, float duration);
    // The same for an alpha (an image's, a canvas group's): values written stay within 0..1.
    static Tween fade(const engine::Object& target, std::function<float()> getAlpha,
                      std::function<void(float)> setAlpha, float endAlpha, float duration);

    // Ends every tween of `target` (for a scene object, also those of its transform); with
    // `complete` they jump to their end and call back first. Returns how many ended.
    static int killTweensOf(const engine::Object& target, bool complete = false);
    static void killAll();
    static int activeCount();

    // Called once when the tween reaches its end (not when it is killed or its target dies).
    Tween& onComplete(std::function<void()> callback);
    Tween& setEase(Ease ease);
    // Waits this many seconds before starting.
    Tween& setDelay(float seconds);
    // Runs in real time instead of scaled time (keeps going while the game is paused).
    Tween& setIgnoreTimeScale(bool ignore);
    // Ends the tween; with `complete` it jumps to its end and calls back first.
    void kill(bool complete = false);
    bool isActive() const;
    // Seconds it has run (after its delay); 0 once it is gone.
    float elapsed() const;

private:
    friend class TweenSystem;
    Tween(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}

    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0; // 0: no tween
};

} // namespace packages
