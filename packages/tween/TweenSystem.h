#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/WorldSystem.h"
#include "packages/tween/AxisConstraint.h"
#include "packages/tween/Ease.h"
#include "packages/tween/Tween.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <vector>

namespace engine {
class Transform;
}

namespace packages {

// The world's running tweens, advanced in the tween step of the frame (after routines and
// scheduled calls, before the animation step). Tweens started during the step, by a completion
// callback for example, first run in the next frame. A step allocates nothing.
class TweenSystem final : public engine::WorldSystem {
public:
    enum class Kind { Move, LocalMove, Rotate, LocalRotate, LookAt, Shake, Value };

    // Everything a tween needs; the static functions of Tween fill one in.
    struct Plan {
        Kind kind = Kind::Value;
        engine::Ref<engine::Object> target;
        engine::Ref<engine::Transform> transform;
        float duration = 0.0f;
        Ease ease = Ease::OutQuad;
        engine::Vector3 to{};
        engine::Vector3 up = engine::Vector3::up();
        AxisConstraint axis = AxisConstraint::None;
        engine::Vector3 shakeStrength{1, 1, 1};
        int vibrato = 10;
        float randomness = 90.0f;
        bool snapping = false;
        bool fadeOut = true;
        std::function<float()> getter;
        std::function<void(float)> setter;
        float toValue = 0.0f;
        bool clamp01 = false;
    };

    void tweenStep() override;
    // Advances every tween by `scaledDt` (or `realDt` for those that ignore the time scale).
    void advance(float scaledDt, float realDt);

    Tween start(Plan plan);
    int killTweensOf(const engine::Object& target, bool complete);
    void killAll();
    int activeCount() const;

    // Handle operations (no-ops for a tween that is gone).
    void setOnComplete(const Tween& t, std::function<void()> callback);
    void setEase(const Tween& t, Ease ease);
    void setDelay(const Tween& t, float seconds);
    void setIgnoreTimeScale(const Tween& t, bool ignore);
    void kill(const Tween& t, bool complete);
    bool isActive(const Tween& t) const;
    float elapsed(const Tween& t) const;

private:
    struct Record {
        std::uint32_t generation = 1;
        bool live = false;
        bool started = false;
        bool ignoreTimeScale = false;
        float delay = 0.0f;
        double elapsed = 0.0; // summed in double so many small frames add up to the duration
        Plan plan;
        engine::Vector3 from{};
        engine::Quaternion fromRotation{};
        engine::Quaternion toRotation{};
        float fromValue = 0.0f;
        std::vector<engine::Vector3> shakePoints; // offsets from the start; the last is zero
        std::vector<float> shakeEnds;             // the time each swing ends, as a share of the duration
        std::function<void()> onComplete;
    };

    Record* find(const Tween& t);
    const Record* find(const Tween& t) const;
    bool targetAlive(const Record& r) const;
    void begin(std::uint32_t index);
    void apply(std::uint32_t index, float progress);
    // Ends a tween: calls back first when `complete` (the record may be reused afterwards).
    void finish(std::uint32_t index, bool complete);
    void buildShake(Record& r);
    // Ends the live look-at turn of the transform with this serial, if there is one.
    void replaceLookAt(std::uint64_t transformSerial);
    void release(std::uint32_t index);

    std::deque<Record> records_;          // stable addresses while callbacks start more tweens
    std::vector<std::uint32_t> order_;    // live tweens in the order they started
    std::vector<std::uint32_t> free_;     // records ready for reuse
    std::vector<std::uint32_t> released_; // ended since the last step; reusable after it
    std::minstd_rand random_{0x7ee7u};
};

} // namespace packages
