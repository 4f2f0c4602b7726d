#pragma once

#include "engine/anim/AnimatedTargets.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/AvatarIKGoal.h"
#include "engine/anim/NameHash.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BodyRig;

template <class T>
class TypeBuilder;
class StateCallback;
class Animator;
class AnimationSystem;

// Plays an animation controller on its scene object: parameter values, one state machine per
// layer, state callbacks, animation events and the inverse-kinematics pass. The animation step of
// the frame advances every enabled animator in scaled time (see AnimationSystem).
//
// Within one step, layer by layer: a state asked for by play or crossFade starts; the current
// state's time moves on and the events it passes are sent; a fade that is over ends (the state
// left gets its exit callback); the transitions are tried (any-state ones first, none while a fade
// runs); states that were already playing get their update callbacks. Then parameter curves and
// animated fields are written and layers with the IK flag call onAnimatorIK(layer) on the
// object's behaviours.
//
// Animated fields (a state's `properties`) are bound to the objects below the animator at its
// first step. Each layer's value of a field is its current state's curve, or during a fade the
// value handed over from the state fading out (a state that lacks the field counts as the
// field's rest value, what it held when bound); a layer above the base blends its value into the
// layers below by its weight. A field no playing state animates keeps what was last written.
//
// Names or their hashes (stringToHash) address parameters and states. A name the controller lacks
// is reported once per animator and otherwise ignored.
class Animator : public Behaviour {
public:
    // normalizedTime for play/crossFade: keep a state that is already playing, else start it from 0.
    static constexpr float defaultTime = -std::numeric_limits<float>::infinity();

    Animator();
    ~Animator() override;
    static void describe(TypeBuilder<Animator>& t);

    static int stringToHash(std::string_view name) { return animationNameHash(name); }

    // --- the controller (replacing it resets parameters and playback to its defaults) ---
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }
    void setRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);
    // Playback speed of every layer (1: as authored).
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }

    // --- parameters ---
    void setFloat(std::string_view name, float value) { writeFloat(stringToHash(name), value, name); }
    void setFloat(int id, float value) { writeFloat(id, value, {}); }
    // Moves the value toward `value` as a critically damped spring with `dampTime` seconds of lag,
    // over `deltaTime` seconds (the frame's time); repeated every frame it settles on the target.
    void setFloat(std::string_view name, float value, float dampTime, float deltaTime) {
        setFloatDamped(stringToHash(name), value, dampTime, deltaTime, name);
    }
    void setFloat(int id, float value, float dampTime, float deltaTime) {
        setFloatDamped(id, value, dampTime, deltaTime, {});
    }
    float getFloat(std::string_view name) const { return readFloat(stringToHash(name), name); }
    float getFloat(int id) const { return readFloat(id, {}); }
    void setInteger(std::string_view name, int value) { writeInt(stringToHash(name), value, name); }
    void setInteger(int id, int value) { writeInt(id, value, {}); }
    int getInteger(std::string_view name) const { return readInt(stringToHash(name), name); }
    int getInteger(int id) const { return readInt(id, {}); }
    // Bools; also read and write triggers.
    void setBool(std::string_view name, bool value) { writeBool(stringToHash(name), value, name); }
    void setBool(int id, bool value) { writeBool(id, value, {}); }
    bool getBool(std::string_view name) const { return readBool(stringToHash(name), name); }
    bool getBool(int id) const { return readBool(id, {}); }
    // A trigger stays set until a transition that tests it is taken, or until it is reset.
    void setTrigger(std::string_view name) { writeTrigger(stringToHash(name), true, name); }
    void setTrigger(int id) { writeTrigger(id, true, {}); }
    void resetTrigger(std::string_view name) { writeTrigger(stringToHash(name), false, name); }
    void resetTrigger(int id) { writeTrigger(id, false, {}); }
    bool hasParameter(std::string_view name) const { return hasParameter(stringToHash(name)); }
    bool hasParameter(int id) const;
    int parameterCount() const;

    // --- states (a request takes effect in the next animation step; layer -1: the first layer
    //     that has the state) ---
    void play(std::string_view state, int layer = -1, float normalizedTime = defaultTime) {
        request(stringToHash(state), layer, normalizedTime, 0.0f, false, false, state, "play");
    }
    void play(int stateHash, int layer = -1, float normalizedTime = defaultTime) {
        request(stateHash, layer, normalizedTime, 0.0f, false, false, {}, "play");
    }
    // Fades into `state` over `normalizedDuration` of that state's length, starting it at
    // `normalizedTimeOffset` (defaultTime: from 0, or no change if it is already playing).
    void crossFade(std::string_view state, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = defaultTime) {
        request(stringToHash(state), layer, normalizedTimeOffset, normalizedDuration, true, false, state, "crossFade");
    }
    void crossFade(int stateHash, float normalizedDuration, int layer = -1, float normalizedTimeOffset = defaultTime) {
        request(stateHash, layer, normalizedTimeOffset, normalizedDuration, true, false, {}, "crossFade");
    }
    // The same with the fade in seconds and the start in seconds into the state.
    void crossFadeInFixedTime(std::string_view state, float seconds, int layer = -1, float fixedTimeOffset = 0.0f) {
        request(stringToHash(state), layer, fixedTimeOffset, seconds, true, true, state, "crossFadeInFixedTime");
    }
    void crossFadeInFixedTime(int stateHash, float seconds, int layer = -1, float fixedTimeOffset = 0.0f) {
        request(stateHash, layer, fixedTimeOffset, seconds, true, true, {}, "crossFadeInFixedTime");
    }
    bool hasState(int layer, int stateHash) const;
    // The state a layer plays (before the first step: its default state at time 0). During a fade
    // it is the state being faded into.
    AnimatorStateInfo getCurrentAnimatorStateInfo(int layer) const;
    bool isInTransition(int layer) const;
    // The name of the clip the layer's current state plays; empty without a controller.
    const std::string& getCurrentClipName(int layer) const;
    // The name of the layer's current state; empty without a controller.
    const std::string& getCurrentStateName(int layer) const;

    // --- layers ---
    int layerCount() const;
    int getLayerIndex(std::string_view name) const;
    const std::string& getLayerName(int layer) const;
    float getLayerWeight(int layer) const;
    void setLayerWeight(int layer, float weight); // clamped to 0..1

    // --- hand and foot goals, set in onAnimatorIK and kept until changed ---
    void setIKPosition(AvatarIKGoal goal, Vector3 position) { ik(goal).position = position; }
    void setIKRotation(AvatarIKGoal goal, Quaternion rotation) { ik(goal).rotation = rotation; }
    void setIKPositionWeight(AvatarIKGoal goal, float weight);
    void setIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 getIKPosition(AvatarIKGoal goal) const { return ik(goal).position; }
    Quaternion getIKRotation(AvatarIKGoal goal) const { return ik(goal).rotation; }
    float getIKPositionWeight(AvatarIKGoal goal) const { return ik(goal).positionWeight; }
    float getIKRotationWeight(AvatarIKGoal goal) const { return ik(goal).rotationWeight; }

    // One animation step of `deltaTime` seconds (the animation system calls it every frame).
    void advance(float deltaTime);

    void onEnable() override;
    void onDisable() override;

    // The body rig on this object whose limbs follow the goals after each step; a rig that wakes
    // after the animator first looked for one says so here.
    void useRig(BodyRig& rig);

private:
    friend class AnimationSystem;

    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct LayerPlayback {
        int state = -1;           // current state (index in the layer); -1 before the first step
        double time = 0.0;        // its normalised time
        int previous = -1;        // the state fading out, or -1
        double previousTime = 0.0;
        float fadeDuration = 0.0f; // seconds
        double fadeElapsed = 0.0;
        int faded = -1; // the state whose fade ended in this step: its fields get their last write
        int group = -1; // the group of states the layer is in, or -1
        float weight = 1.0f;
        // A play or cross-fade waiting for the next step.
        bool pending = false;
        int pendingState = -1;
        float pendingTime = 0.0f;
        float pendingFade = 0.0f;
        bool pendingIsFade = false;
        bool pendingFixed = false;
    };
    struct Callback {
        std::shared_ptr<void> owner;
        StateCallback* callback = nullptr;
    };
    struct Goal {
        Vector3 position{};
        Quaternion rotation{};
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };

    void rebuild();
    // Parameter kinds as bits, for the type check of a parameter operation.
    static constexpr unsigned FloatBit = 1, IntBit = 2, BoolBit = 4, TriggerBit = 8;
    // The index of parameter `id` if it is of an accepted kind; otherwise reports once and gives -1.
    int parameterSlot(int id, unsigned accepted, const char* op, std::string_view name) const {
        if (controller_) {
            const int i = controller_->parameterIndex(id);
            if (i >= 0 && (kinds_[static_cast<std::size_t>(i)] & accepted)) return i;
        }
        reportParameter(id, accepted, op, name);
        return -1;
    }
    void reportParameter(int id, unsigned accepted, const char* op, std::string_view name) const;
    void writeFloat(int id, float value, std::string_view name) {
        const int i = parameterSlot(id, FloatBit, "setFloat", name);
        if (i >= 0) values_[static_cast<std::size_t>(i)].f = value;
    }
    void setFloatDamped(int id, float value, float dampTime, float deltaTime, std::string_view name);
    float readFloat(int id, std::string_view name) const;
    void writeInt(int id, int value, std::string_view name) {
        const int i = parameterSlot(id, IntBit, "setInteger", name);
        if (i >= 0) values_[static_cast<std::size_t>(i)].i = value;
    }
    int readInt(int id, std::string_view name) const;
    void writeBool(int id, bool value, std::string_view name) {
        const int i = parameterSlot(id, BoolBit | TriggerBit, "setBool", name);
        if (i >= 0) values_[static_cast<std::size_t>(i)].b = value;
    }
    bool readBool(int id, std::string_view name) const;
    void writeTrigger(int id, bool value, std::string_view name);
    void request(int stateHash, int layer, float time, float fade, bool isFade, bool fixed, std::string_view name,
                 const char* op);
    bool validLayer(int layer, const char* op) const;
    enum WarnKind { WarnController, WarnParameter, WarnState, WarnLayer };
    void warnOnce(WarnKind kind, int key, const std::string& message) const;
    std::string describeName(int id, std::string_view name) const;

    // Steps; each returns false when a callback destroyed this animator (nothing may be touched then).
    bool stepLayer(int layer, float dt, const Ref<Animator>& self);
    bool applyRequest(int layer, const Ref<Animator>& self);
    bool takeTransition(int layer, const AnimatorTransition& t, const Ref<Animator>& self);
    const AnimatorTransition* findTransition(int layer, double before, double after) const;
    bool conditionHolds(const AnimatorCondition& c) const;
    bool sendEvents(int layer, int state, double before, double after, const Ref<Animator>& self);
    bool enterState(int layer, int state, const Ref<Animator>& self);
    bool exitState(int layer, int state, double time, const Ref<Animator>& self);
    // Tells the group callbacks when entering `state` moves the layer into or out of a group.
    bool changeGroup(int layer, int state, const AnimatorStateInfo& entered, const Ref<Animator>& self);
    bool updateState(int layer, int state, double time, const Ref<Animator>& self);
    template <class Fn>
    bool runCallbacks(int layer, int state, Fn&& fn, const Ref<Animator>& self);
    void writeCurves();
    void bindProperties();
    void writeProperties();
    static void checkLoaded(Animator& animator, LoadContext& ctx);
    bool runInverseKinematics(const Ref<Animator>& self);
    float stateSpeed(const AnimatorState& s) const;
    AnimatorStateInfo info(int layer, int state, double time) const;
    Goal& ik(AvatarIKGoal goal) { return goals_[static_cast<int>(goal) & 3]; }
    const Goal& ik(AvatarIKGoal goal) const { return goals_[static_cast<int>(goal) & 3]; }

    // Authored-event forms, and the base layer's state for dumps and scenario expectations.
    std::string baseLayerState() const { return controller_ ? getCurrentStateName(0) : std::string(); }
    void playNamed(const std::string& state) { play(std::string_view(state)); }
    void setTriggerNamed(const std::string& name) { setTrigger(std::string_view(name)); }
    void resetTriggerNamed(const std::string& name) { resetTrigger(std::string_view(name)); }

    std::shared_ptr<const AnimatorController> controller_;
    std::shared_ptr<const AnimatorController> pendingController_;
    bool controllerPending_ = false;
    bool advancing_ = false;
    float speed_ = 1.0f;
    std::vector<Value> values_;
    std::vector<unsigned char> kinds_;  // per parameter: its kind's bit
    std::vector<float> velocities_;     // damped floats
    std::vector<unsigned char> curveWritten_;
    std::vector<LayerPlayback> layers_;
    std::vector<Callback> callbacks_;
    std::vector<int> callbackBase_;     // per state of all layers: first index in callbacks_
    std::vector<Callback> groupCallbacks_;
    std::vector<int> groupCallbackBase_; // per group of all layers: first index in groupCallbacks_
    std::vector<int> firstGroup_;        // per layer: its first group's index among all layers' groups
    std::vector<int> eventBase_;        // per state of all layers: first index in eventWarned_
    std::vector<unsigned char> eventWarned_;
    bool hasCurves_ = false;
    // Animated fields: the bound curves of every state (flat, state by state; the curves belong to
    // the controller this animator holds), where each state's begin, and per channel the value of
    // the state being sampled.
    struct Sampler {
        const AnimationCurve* curve = nullptr;
        int channel = 0;
    };
    AnimatedTargets targets_;
    std::vector<Sampler> samplers_;
    std::vector<int> samplerBase_;
    std::vector<float> sampled_;
    std::vector<unsigned> sampledStamp_;
    std::vector<unsigned> handedStamp_;
    unsigned stamp_ = 0;
    bool hasProperties_ = false;
    bool propertiesBound_ = false;
    Ref<BodyRig> rig_; // looked for once, not every step
    bool rigLooked_ = false;
    Goal goals_[4];
    mutable std::vector<long long> warned_; // what has been reported once already
    int systemSlot_ = -1;
};

} // namespace engine
