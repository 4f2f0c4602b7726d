/*
 * Plays the layered state machines of a controller on one scene object. Giving it a controller
 * flattens layers, states, callbacks and events into index arrays; after that each step moves the
 * layers one by one through time, events, fades and transitions, then writes curve-driven
 * parameters and animated properties, runs the IK hooks and solves the body rig. Play requests are
 * only noted on their layer and carried out by its next step. Parameter values sit in one array
 * that setters, conditions, speeds and curves share. Callbacks may destroy the animator or swap
 * its controller, so the step functions return false once it is gone, and a new controller waits
 * until the step is over.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/BodyRig.h"
#include "engine/anim/StateCallback.h"
#include "engine/data/Reflection.h"
#include "engine/log/Console.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// Runs a callback of `component`; an exception is reported and goes no further.
template <class Fn>
void guarded(const Component* component, std::string_view where, Fn&& fn) {
    if (World* world = World::currentOrNull()) {
        world->guarded(component, where, fn);
        return;
    }
    // Without a current world the message goes straight to the console, with the place it came
    // from added to it.
    try {
        fn();
    } catch (const std::exception& e) {
        Console::exception(std::string(e.what()) + " (in " + std::string(where) + ")");
    }
}

// Seconds into the pass of state `s` at normalised time `normalized` (held at the end unless it loops).
float localTime(const AnimatorState& s, double normalized) {
    // Negative times count as the start. With a length of 2 s, time 2.25 gives 0.5 s when looping
    // (the 0.25 left after whole passes) and 2 s otherwise. A looping state at exactly 1.0 is back
    // at 0 s.
    double n = normalized < 0.0 ? 0.0 : normalized;
    n = s.loop ? n - std::floor(n) : std::min(n, 1.0);
    return static_cast<float>(n * s.length);
}

const std::string& emptyString() {
    // The getters return references, so the empty answer has to outlive the call; a static string
    // does.
    static const std::string empty;
    return empty;
}

} // namespace

Animator::Animator() = default;

Animator::~Animator() {
    // A negative slot means there is no registration to undo.
    if (systemSlot_ < 0) return;
    // The world or its animation system may already be gone when the animator dies, so both are
    // looked up in a way that can come back empty.
    if (World* world = World::currentOrNull())
        if (AnimationSystem* system = world->findSystem<AnimationSystem>()) system->remove(*this);
}

void Animator::describe(TypeBuilder<Animator>& t) {
    // The writable properties are registered with their setters, so a controller assigned by name
    // goes through the same rebuild as one set from code. The current state can only be read.
    t.property("runtimeAnimatorController", &Animator::runtimeAnimatorController,
               &Animator::setRuntimeAnimatorController)
        .property("speed", &Animator::speed, &Animator::setSpeed)
        .readOnly("state", &Animator::baseLayerState)
        .method("play", &Animator::playNamed)
        .method("setTrigger", &Animator::setTriggerNamed)
        .method("resetTrigger", &Animator::resetTriggerNamed)
        .checkLoaded(&Animator::checkLoaded);
}

// Goes through the states of every layer, not just the default ones, so a property that does not
// fit the object can come to light before its state is ever played.
void Animator::checkLoaded(Animator& animator, LoadContext& ctx) {
    if (!animator.controller_) return;
    for (const AnimatorLayer& layer : animator.controller_->layers())
        for (const AnimatorState& state : layer.states) checkAnimatedProperties(animator.sceneObject(), state.properties, ctx);
}

// Marks the search as done too, so that advance neither looks for a rig itself nor replaces this
// one.
void Animator::useRig(BodyRig& rig) {
    rig_ = Ref<BodyRig>(&rig);
    rigLooked_ = true;
}

void Animator::onEnable() { World::current().system<AnimationSystem>().add(*this); }

void Animator::onDisable() {
    // Unlike onEnable this accepts having no current world, in which case there is no system to
    // leave.
    if (World* world = World::currentOrNull()) world->system<AnimationSystem>().remove(*this);
}

// ---------------------------------------------------------------------------------------------
// The controller

void Animator::setRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    if (advancing_) {
        // Callbacks of the current controller may be running: swap once the step is over.
        pendingController_ = std::move(controller);
        // A flag of its own is needed because null is a valid controller to wait for. A second
        // call in the same step replaces the first.
        controllerPending_ = true;
        return;
    }
    // Setting the same controller again changes nothing: parameters, states and running fades are
    // kept, where a rebuild would reset them all.
    if (controller == controller_) return;
    controller_ = std::move(controller);
    rebuild();
}

// Puts parameters and layers back to the controller's defaults and lays out the per-state data
// flat. States are numbered across all layers in order, and a base array holds where each one's
// entries begin, the next entry being the end. States with 2, 0 and 3 callbacks give callbackBase_
// 0, 2, 2, 5. The order must match firstStateOf, which the readers use to find a state's number.
void Animator::rebuild() {
    values_.clear();
    kinds_.clear();
    velocities_.clear();
    curveWritten_.clear();
    layers_.clear();
    callbacks_.clear();
    callbackBase_.clear();
    groupCallbacks_.clear();
    groupCallbackBase_.clear();
    firstGroup_.clear();
    eventBase_.clear();
    eventWarned_.clear();
    hasCurves_ = false;
    targets_.clear();
    // The samplers point at curves inside the previous controller, so they must go with it. They
    // are made again by the first step that writes properties.
    samplers_.clear();
    samplerBase_.clear();
    hasProperties_ = false;
    propertiesBound_ = false;
    // With no controller everything stays empty, and advance returns at once.
    if (!controller_) return;
    const AnimatorController& c = *controller_;
    for (const AnimatorParameter& p : c.parameters()) {
        Value v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        // Only a Bool takes its default; a trigger starts out unset.
        v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
        values_.push_back(v);
        // The type is stored as one bit (type number 2 becomes 4), so a single test against a mask
        // can accept several types, as readBool asks for.
        kinds_.push_back(static_cast<unsigned char>(1u << static_cast<unsigned>(p.type)));
    }
    velocities_.assign(values_.size(), 0.0f);
    curveWritten_.assign(values_.size(), 0);
    int events = 0;
    for (const AnimatorLayer& layer : c.layers()) {
        LayerPlayback playback;
        playback.weight = layer.weight;
        layers_.push_back(playback);
        for (const AnimatorState& state : layer.states) {
            callbackBase_.push_back(static_cast<int>(callbacks_.size()));
            // Events are numbered across all states, which gives each its own place in
            // eventWarned_. States with 2 and 3 events get the bases 0 and 2, and 5 places in all.
            eventBase_.push_back(events);
            events += static_cast<int>(state.events.size());
            hasCurves_ = hasCurves_ || !state.curves.empty();
            hasProperties_ = hasProperties_ || !state.properties.empty();
            for (const StateCallbackDescription& d : state.callbacks) {
                Callback cb;
                cb.callback = d.instantiate(cb.owner);
                if (!cb.callback)
                    Console::error("Animator: state callback of state '" + state.name + "' could not be made");
                // A callback that could not be made still takes its place as a null entry, which
                // runCallbacks skips.
                callbacks_.push_back(std::move(cb));
            }
        }
        // Taken before the layer's groups are added, so it is the flat number of its first group.
        // Layers with 2 and 1 groups get 0 and 2.
        firstGroup_.push_back(static_cast<int>(groupCallbackBase_.size()));
        for (const AnimatorStateGroup& group : layer.groups) {
            groupCallbackBase_.push_back(static_cast<int>(groupCallbacks_.size()));
            for (const StateCallbackDescription& d : group.callbacks) {
                Callback cb;
                cb.callback = d.instantiate(cb.owner);
                if (!cb.callback)
                    Console::error("Animator: a callback of state group '" + group.name + "' could not be made");
                groupCallbacks_.push_back(std::move(cb));
            }
        }
    }
    // These closing entries give the last state and the last group an end; the readers look at
    // entry n + 1, which would otherwise lie outside the array.
    callbackBase_.push_back(static_cast<int>(callbacks_.size()));
    groupCallbackBase_.push_back(static_cast<int>(groupCallbacks_.size()));
    eventWarned_.assign(static_cast<std::size_t>(events), 0);
}

// ---------------------------------------------------------------------------------------------
// Parameters

void Animator::warnOnce(WarnKind kind, int key, const std::string& message) const {
    // The kind goes in the upper 32 bits and the key in the lower ones. The unsigned cast keeps a
    // negative key from spreading its sign over the kind: kind 2 with key -1 becomes 0x2FFFFFFFF.
    // The list is not cleared by rebuild, so a warning given once stays silent under a new
    // controller too.
    const long long id = (static_cast<long long>(kind) << 32) | static_cast<std::uint32_t>(key);
    if (std::find(warned_.begin(), warned_.end(), id) != warned_.end()) return;
    warned_.push_back(id);
    Console::warning(message);
}

std::string Animator::describeName(int id, std::string_view name) const {
    const std::string where = " on '" + sceneObject().path() + "'";
    // Gives "'Run' on 'path'" when the caller knew the name, and "with hash 42 on 'path'" when
    // only the hash was passed.
    if (!name.empty()) return "'" + std::string(name) + "'" + where;
    return "with hash " + std::to_string(id) + where;
}

// Finds out why a parameter could not be used: no controller, unknown id, or wrong type. The last
// two share one warning key per id, and the operation is not part of it, so a parameter is
// complained about once however many calls go wrong.
void Animator::reportParameter(int id, unsigned accepted, const char* op, std::string_view name) const {
    if (!controller_) {
        warnOnce(WarnController, 0, "Animator." + std::string(op) + ": the animator on '" + sceneObject().path() +
                                        "' has no controller");
        return;
    }
    const int index = controller_->parameterIndex(id);
    if (index < 0) {
        warnOnce(WarnParameter, id, "Animator." + std::string(op) + ": no parameter " + describeName(id, name));
        return;
    }
    // Where several types are accepted the first match names them: the Bool and Trigger mask of
    // readBool is reported as "bool".
    const char* wanted = accepted & FloatBit ? "float" : accepted & IntBit ? "int" : accepted & BoolBit ? "bool" : "trigger";
    const AnimatorParameter& p = controller_->parameters()[static_cast<std::size_t>(index)];
    warnOnce(WarnParameter, id, "Animator." + std::string(op) + ": parameter '" + p.name + "' on '" +
                                    sceneObject().path() + "' is of type " + animatorParameterTypeName(p.type) +
                                    ", not " + wanted);
}

void Animator::setFloatDamped(int id, float value, float dampTime, float deltaTime, std::string_view name) {
    const int i = parameterSlot(id, FloatBit, "setFloat", name);
    if (i < 0) return;
    const auto k = static_cast<std::size_t>(i);
    // Without damping the value jumps to the target, and the stored velocity is cleared so that
    // later damping starts from rest. This comes before the time check, so the jump also happens
    // when no time has passed.
    if (dampTime <= 0.0f) {
        values_[k].f = value;
        velocities_[k] = 0.0f;
        return;
    }
    // Written as a negation so that a NaN delta time is turned away as well.
    if (!(deltaTime > 0.0f)) return; // no time passed: the value stays
    values_[k].f = mathf::smoothDamp(values_[k].f, value, velocities_[k], dampTime, deltaTime);
}

float Animator::readFloat(int id, std::string_view name) const {
    const int i = parameterSlot(id, FloatBit, "getFloat", name);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.0f;
}

int Animator::readInt(int id, std::string_view name) const {
    const int i = parameterSlot(id, IntBit, "getInteger", name);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}

bool Animator::readBool(int id, std::string_view name) const {
    // Triggers can be read as well: one reads true from the moment it is set until a transition
    // uses it up or it is reset.
    const int i = parameterSlot(id, BoolBit | TriggerBit, "getBool", name);
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}

void Animator::writeTrigger(int id, bool value, std::string_view name) {
    // One function serves both directions, so the operation named in a warning follows the value.
    const int i = parameterSlot(id, TriggerBit, value ? "setTrigger" : "resetTrigger", name);
    if (i >= 0) values_[static_cast<std::size_t>(i)].b = value;
}

bool Animator::hasParameter(int id) const { return controller_ && controller_->parameterIndex(id) >= 0; }

int Animator::parameterCount() const { return controller_ ? static_cast<int>(controller_->parameters().size()) : 0; }

// ---------------------------------------------------------------------------------------------
// States and layers

bool Animator::validLayer(int layer, const char* op) const {
    // The layer number is the warning key, so each wrong number is reported once, whichever
    // operation met it first. Callers test for a controller beforehand, because without one there
    // are no layers and every number would be reported as missing.
    if (layer >= 0 && layer < static_cast<int>(layers_.size())) return true;
    warnOnce(WarnLayer, layer, "Animator." + std::string(op) + ": layer " + std::to_string(layer) + " does not exist on '" +
                             sceneObject().path() + "' (it has " + std::to_string(layers_.size()) + ")");
    return false;
}

// Only notes what is wanted on the layer; no state changes and no callback runs here. A second
// request before the layer's next step replaces the first.
void Animator::request(int stateHash, int layer, float time, float fade, bool isFade, bool fixed,
                       std::string_view name, const char* op) {
    if (!controller_) {
        warnOnce(WarnController, 0, "Animator." + std::string(op) + ": the animator on '" + sceneObject().path() + "' has no controller");
        return;
    }
    int state = -1;
    if (layer < 0) {
        // A negative layer means the first layer that has the state, searched from the base up.
        // The loop ends as soon as a state is found, with `layer` left on the layer of the hit.
        for (int l = 0; l < static_cast<int>(layers_.size()) && state < 0; ++l) {
            state = controller_->stateIndex(l, stateHash);
            layer = l;
        }
    } else if (validLayer(layer, op)) {
        state = controller_->stateIndex(layer, stateHash);
    } else {
        return;
    }
    if (state < 0) {
        warnOnce(WarnState, stateHash, "Animator." + std::string(op) + ": no state " + describeName(stateHash, name));
        return;
    }
    LayerPlayback& r = layers_[static_cast<std::size_t>(layer)];
    r.pending = true;
    r.pendingState = state;
    r.pendingTime = time;
    // A negative fade becomes 0, which applyRequest treats as a cut. Time and fade are stored as
    // given; pendingFixed says whether they are seconds or fractions of a state's length.
    r.pendingFade = std::max(0.0f, fade);
    r.pendingIsFade = isFade;
    r.pendingFixed = fixed;
}

bool Animator::hasState(int layer, int stateHash) const {
    return controller_ && controller_->stateIndex(layer, stateHash) >= 0;
}

AnimatorStateInfo Animator::getCurrentAnimatorStateInfo(int layer) const {
    if (!controller_ || !validLayer(layer, "getCurrentAnimatorStateInfo")) return {};
    const LayerPlayback& r = layers_[static_cast<std::size_t>(layer)];
    // Until the first step the layer has no state, so the default state at time 0 is reported,
    // which is what that step enters first.
    if (r.state < 0) return info(layer, controller_->layers()[static_cast<std::size_t>(layer)].defaultState, 0.0);
    return info(layer, r.state, r.time);
}

bool Animator::isInTransition(int layer) const {
    if (!controller_ || !validLayer(layer, "isInTransition")) return false;
    // A layer has a previous state exactly while a fade is running.
    return layers_[static_cast<std::size_t>(layer)].previous >= 0;
}

const std::string& Animator::getCurrentClipName(int layer) const {
    if (!controller_ || !validLayer(layer, "getCurrentClipName")) return emptyString();
    const AnimatorLayer& l = controller_->layers()[static_cast<std::size_t>(layer)];
    // During a fade this is already the new state, because `state` switches when the fade begins,
    // not when it ends.
    const int state = layers_[static_cast<std::size_t>(layer)].state;
    return l.states[static_cast<std::size_t>(state < 0 ? l.defaultState : state)].clip;
}

const std::string& Animator::getCurrentStateName(int layer) const {
    if (!controller_ || !validLayer(layer, "getCurrentStateName")) return emptyString();
    const AnimatorLayer& l = controller_->layers()[static_cast<std::size_t>(layer)];
    const int state = layers_[static_cast<std::size_t>(layer)].state;
    return l.states[static_cast<std::size_t>(state < 0 ? l.defaultState : state)].name;
}

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }

int Animator::getLayerIndex(std::string_view name) const { return controller_ ? controller_->layerIndex(name) : -1; }

const std::string& Animator::getLayerName(int layer) const {
    if (!controller_ || !validLayer(layer, "getLayerName")) return emptyString();
    return controller_->layers()[static_cast<std::size_t>(layer)].name;
}

float Animator::getLayerWeight(int layer) const {
    if (!controller_ || !validLayer(layer, "getLayerWeight")) return 0.0f;
    return layers_[static_cast<std::size_t>(layer)].weight;
}

void Animator::setLayerWeight(int layer, float weight) {
    if (!controller_ || !validLayer(layer, "setLayerWeight")) return;
    // The base layer's weight is stored and returned like any other but has no effect on the
    // result: events, curves and properties treat layer 0 as full weight.
    layers_[static_cast<std::size_t>(layer)].weight = mathf::clamp01(weight);
}

void Animator::setIKPositionWeight(AvatarIKGoal goal, float weight) { ik(goal).positionWeight = mathf::clamp01(weight); }
void Animator::setIKRotationWeight(AvatarIKGoal goal, float weight) { ik(goal).rotationWeight = mathf::clamp01(weight); }

// The time is passed in because the caller may mean a state that is fading out or has just been
// left, whose time is not the layer's current one. It is not wrapped, so 2.25 means a quarter into
// the third pass. The speeds reported leave out the animator's own speed, which stateSpeed
// includes.
AnimatorStateInfo Animator::info(int layer, int state, double time) const {
    const AnimatorLayer& l = controller_->layers()[static_cast<std::size_t>(layer)];
    const AnimatorState& s = l.states[static_cast<std::size_t>(state)];
    AnimatorStateInfo i;
    i.nameHash = s.nameHash;
    i.shortNameHash = s.nameHash;
    i.fullPathHash = s.fullPathHash;
    i.normalizedTime = static_cast<float>(time);
    i.length = s.length;
    i.speed = s.speed;
    i.speedMultiplier = s.speedParameter >= 0 ? values_[static_cast<std::size_t>(s.speedParameter)].f : 1.0f;
    i.loop = s.loop;
    return i;
}

// The factors multiply: state speed 1.5, animator speed 2 and a parameter at 0.5 give 1.5. A
// parameter at 0 freezes the state, and a negative product runs its time backwards.
float Animator::stateSpeed(const AnimatorState& s) const {
    float speed = s.speed * speed_;
    if (s.speedParameter >= 0) speed *= values_[static_cast<std::size_t>(s.speedParameter)].f;
    return speed;
}

// ---------------------------------------------------------------------------------------------
// The step

void Animator::advance(float deltaTime) {
    // The flag also keeps a callback from starting a second step inside this one.
    if (!controller_ || advancing_) return;
    // Reads as null once the animator has been destroyed. It lives on the stack, so it can still
    // be asked after a callback has taken the object away; on a false result no member may be
    // touched, not even advancing_.
    const Ref<Animator> self(this);
    advancing_ = true;
    for (int l = 0; l < static_cast<int>(layers_.size()); ++l)
        if (!stepLayer(l, deltaTime, self)) return; // destroyed by a callback
    // Curves are written after all layers have moved, so the conditions and speeds above worked
    // with the curve values of the step before. The IK hooks run after both writes and find the
    // new values in place.
    if (hasCurves_) writeCurves();
    if (hasProperties_) writeProperties();
    if (!runInverseKinematics(self)) return;
    // The goals set in the IK pass move the limbs of a body of rigid parts.
    if (!rigLooked_) {
        // Set whether or not a rig is found, so an object without one is not searched at every
        // step. A rig added later has to come in through useRig.
        rigLooked_ = true;
        if (BodyRig* rig = sceneObject().getComponent<BodyRig>()) rig_ = Ref<BodyRig>(rig);
    }
    if (BodyRig* rig = rig_.get(); rig && rig->isActiveAndEnabled())
        guarded(rig, "solve", [&] { rig->solve(*this); });
    // Must be cleared before the waiting controller is set, or the setter would only put it off
    // again.
    advancing_ = false;
    if (controllerPending_) {
        controllerPending_ = false;
        setRuntimeAnimatorController(std::move(pendingController_));
        pendingController_.reset();
    }
}

// Moves one layer: enters the default state on the first step, takes up a request, advances time
// and sends events, ends a finished fade, looks for a transition and last runs the updates. The
// layer array keeps its size during a step because a controller swap is put off, so references
// into it stay good across callbacks. False means a callback destroyed the animator.
bool Animator::stepLayer(int layer, float dt, const Ref<Animator>& self) {
    const AnimatorLayer& L = controller_->layers()[static_cast<std::size_t>(layer)];
    // True once a state has been entered in this step; such a state gets its first update in the
    // next one.
    bool entered = false;
    if (layers_[static_cast<std::size_t>(layer)].state < 0) {
        LayerPlayback& r = layers_[static_cast<std::size_t>(layer)];
        r.state = L.defaultState;
        r.time = 0.0;
        entered = true;
        if (!enterState(layer, r.state, self)) return false;
    }
    if (layers_[static_cast<std::size_t>(layer)].pending) {
        const int before = layers_[static_cast<std::size_t>(layer)].state;
        const double beforeTime = layers_[static_cast<std::size_t>(layer)].time;
        if (!applyRequest(layer, self)) return false;
        const LayerPlayback& r = layers_[static_cast<std::size_t>(layer)];
        // A request that found its state already playing and let it carry on leaves both values as
        // they were, so the state still gets its update in this step.
        entered = entered || r.state != before || r.time != beforeTime;
    }

    // Time moves on; the current state sends the events it passes.
    LayerPlayback& r = layers_[static_cast<std::size_t>(layer)];
    const int state = r.state;
    const AnimatorState& s = L.states[static_cast<std::size_t>(state)];
    const double before = r.time;
    // Time counts passes, not seconds: 0.5 s at speed 1 in a state 2 s long adds 0.25. The old and
    // new values are both kept, since events and exit times depend on what lies between them.
    r.time += static_cast<double>(dt) * stateSpeed(s) / s.length;
    const double after = r.time;
    if (r.previous >= 0) {
        const AnimatorState& p = L.states[static_cast<std::size_t>(r.previous)];
        // The state fading out moves on at its own speed but sends no events. The fade itself
        // counts plain seconds, so the animator's speed does not stretch or shorten it.
        r.previousTime += static_cast<double>(dt) * stateSpeed(p) / p.length;
        r.fadeElapsed += dt;
    }
    // A layer above the base sends no events while its weight is 0.
    if (!s.events.empty() && (layer == 0 || r.weight > 0.0f))
        if (!sendEvents(layer, state, before, after, self)) return false;

    // A fade that is over ends.
    bool fading = layers_[static_cast<std::size_t>(layer)].previous >= 0;
    // A microsecond of slack, so frames that add up to the fade end it whatever the rounding.
    if (fading && layers_[static_cast<std::size_t>(layer)].fadeElapsed + 1e-6 >=
                      layers_[static_cast<std::size_t>(layer)].fadeDuration) {
        LayerPlayback& rr = layers_[static_cast<std::size_t>(layer)];
        const int left = rr.previous;
        const double leftTime = rr.previousTime;
        // Cleared before the exit callbacks, so they see the transition as over. `faded` remembers
        // the state for writeProperties, which has one last write to make for it.
        rr.previous = -1;
        rr.faded = left;
        fading = false;
        if (!exitState(layer, left, leftTime, self)) return false;
    }

    // Transitions, unless a fade is running or the state changed under the callbacks.
    if (!fading && layers_[static_cast<std::size_t>(layer)].state == state) {
        // At most one transition is taken per layer and step, even if the new state could leave
        // again at once.
        if (const AnimatorTransition* t = findTransition(layer, before, after)) {
            entered = true;
            if (!takeTransition(layer, *t, self)) return false;
        }
    }

    // States that were already playing get their update.
    const LayerPlayback& now = layers_[static_cast<std::size_t>(layer)];
    const int current = now.state;
    const int leaving = now.previous;
    const double leavingTime = now.previousTime;
    if (!entered && current == state)
        if (!updateState(layer, current, now.time, self)) return false;
    // The state fading out is still updated, also in the step in which the fade began. When a
    // state fades into itself both indices are the same, and this skips a second update.
    if (leaving >= 0 && leaving != current)
        if (!updateState(layer, leaving, leavingTime, self)) return false;
    return true;
}

bool Animator::applyRequest(int layer, const Ref<Animator>& self) {
    LayerPlayback& r = layers_[static_cast<std::size_t>(layer)];
    // Cleared first, so that a request made by one of the callbacks below is kept for the next
    // step.
    r.pending = false;
    const int target = r.pendingState;
    const AnimatorState& s = controller_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(target)];
    // Start time in passes. A fixed time is in seconds, so 0.5 s in a state 2 s long starts at
    // 0.25. Minus infinity stands for no time given: it restarts nothing if the target already
    // plays and otherwise starts at 0. Other values are taken as they are.
    double start = 0.0;
    if (r.pendingFixed) {
        start = static_cast<double>(r.pendingTime) / s.length;
    } else if (std::isinf(r.pendingTime) && r.pendingTime < 0.0f) {
        if (target == r.state) return true; // already playing: carry on
        start = 0.0;
    } else {
        start = r.pendingTime;
    }
    // The fade ends up in seconds: one given as 0.25 of a target state 2 s long lasts 0.5 s.
    const float fade = r.pendingIsFade ? (r.pendingFixed ? r.pendingFade : r.pendingFade * s.length) : 0.0f;

    // Whatever was fading out stops now.
    if (r.previous >= 0) {
        const int left = r.previous;
        const double leftTime = r.previousTime;
        // A layer can hold only one state fading out, so the older one has to exit before the
        // current state can take its place.
        r.previous = -1;
        if (!exitState(layer, left, leftTime, self)) return false;
    }
    LayerPlayback& q = layers_[static_cast<std::size_t>(layer)];
    if (fade > 0.0f) {
        // With a fade the current state moves to `previous` and exits when the fade is over; with
        // a cut it exits now, before the new state enters.
        q.previous = q.state;
        q.previousTime = q.time;
        q.fadeDuration = fade;
        q.fadeElapsed = 0.0;
    } else {
        if (!exitState(layer, q.state, q.time, self)) return false;
    }
    LayerPlayback& n = layers_[static_cast<std::size_t>(layer)];
    // State and time must be in place before enterState, which reads the layer's time for the info
    // it hands to the callbacks.
    n.state = target;
    n.time = start;
    return enterState(layer, target, self);
}

const AnimatorTransition* Animator::findTransition(int layer, double before, double after) const {
    const AnimatorLayer& L = controller_->layers()[static_cast<std::size_t>(layer)];
    const int current = layers_[static_cast<std::size_t>(layer)].state;
    // A transition without conditions holds at once.
    auto holds = [&](const AnimatorTransition& t) {
        for (const AnimatorCondition& c : t.conditions)
            if (!conditionHolds(c)) return false;
        return true;
    };
    // These come before the state's own transitions and so win over them; inside each list the
    // first that holds is taken.
    for (const AnimatorTransition& t : L.anyStateTransitions) {
        // Without this a condition that stays true would restart the state at every step.
        if (t.destination == current && !t.canTransitionToSelf) continue;
        if (holds(t)) return &t;
    }
    const AnimatorState& s = L.states[static_cast<std::size_t>(current)];
    for (const AnimatorTransition& t : s.transitions) {
        if (t.hasExitTime) {
            bool reached;
            // The floor grows by one whenever a pass crosses the exit time. With exitTime 0.75,
            // going from 1.7 to 1.8 gives 0 and then 1, so it is reached; going from 1.8 to 1.9
            // gives 1 both times. The conditions must therefore hold in the very step that crosses
            // the point.
            if (s.loop && t.exitTime < 1.0f) {
                // Every pass: the transition waits for the point `exitTime` of a pass.
                reached = std::floor(after - t.exitTime) > std::floor(before - t.exitTime);
            } else {
                // Counts total time, so once passed it stays reached and the conditions may come
                // true later. The small slack absorbs rounding when frames add up to the exit
                // time.
                reached = after + 1e-6 >= t.exitTime;
            }
            if (!reached) continue;
        }
        if (holds(t)) return &t;
    }
    return nullptr;
}

bool Animator::conditionHolds(const AnimatorCondition& c) const {
    const Value& v = values_[static_cast<std::size_t>(c.parameter)];
    const bool isInteger = controller_->parameters()[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Int;
    const float number = isInteger ? static_cast<float>(v.i) : v.f;
    // Equality compares whole numbers, so the threshold is rounded first and 2.9999 counts as 3.
    // Greater and Less use it unrounded.
    const int whole = static_cast<int>(std::lround(c.threshold));
    switch (c.mode) {
    case AnimatorConditionMode::If: return v.b;
    case AnimatorConditionMode::IfNot: return !v.b;
    case AnimatorConditionMode::Greater: return number > c.threshold;
    case AnimatorConditionMode::Less: return number < c.threshold;
    case AnimatorConditionMode::Equals: return v.i == whole;
    case AnimatorConditionMode::NotEqual: return v.i != whole;
    }
    return false;
}

// The triggers are cleared before any callback runs, so one set in onStateExit or onStateEnter is
// kept for a later test. Layers further up no longer see a trigger that a lower one used in this
// step.
bool Animator::takeTransition(int layer, const AnimatorTransition& t, const Ref<Animator>& self) {
    // The triggers it tested are used up.
    for (const AnimatorCondition& c : t.conditions)
        if (controller_->parameters()[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
            values_[static_cast<std::size_t>(c.parameter)].b = false;
    LayerPlayback& r = layers_[static_cast<std::size_t>(layer)];
    const AnimatorState& source = controller_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(r.state)];
    // In seconds; a relative duration is a share of the state being left, so 0.25 of 2 s is 0.5 s.
    const float fade = t.fixedDuration ? t.duration : t.duration * source.length;
    if (fade > 0.0f) {
        // The slot is free, because stepLayer looks for transitions only when no fade is running.
        r.previous = r.state;
        r.previousTime = r.time;
        r.fadeDuration = fade;
        r.fadeElapsed = 0.0;
    } else if (!exitState(layer, r.state, r.time, self)) {
        return false;
    }
    LayerPlayback& n = layers_[static_cast<std::size_t>(layer)];
    n.state = t.destination;
    // The offset is in passes, like the layer's time: 0.5 starts halfway through the new state.
    n.time = t.offset;
    return enterState(layer, t.destination, self);
}

bool Animator::sendEvents(int layer, int state, double before, double after, const Ref<Animator>& self) {
    const AnimatorState& s = controller_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    const auto warnedBase = static_cast<std::size_t>(eventBase_[static_cast<std::size_t>(controller_->firstStateOf(layer) + state)]);
    return forEachPassedEvent(s.events, s.length, s.loop, before, after, [&](std::size_t e) {
        const bool received = sendAnimationEvent(*this, s.events[e]);
        // Checked before eventWarned_ is touched, since the receiver may have destroyed the
        // animator. Returning false ends the walk over the events.
        if (!self.get()) return false;
        if (!received && !eventWarned_[warnedBase + e]) {
            // An event without a receiver is reported once, not at every pass of its state.
            eventWarned_[warnedBase + e] = 1;
            Console::error("Animation event '" + s.events[e].function + "' of state '" + s.name + "' has no receiver on '" +
                           sceneObject().path() + "': no component there describes an operation of that name");
        }
        return true;
    });
}

// Runs `fn` on the state's callbacks in the order of their descriptions. One that throws does not
// keep the next from running; the loop stops early only when the animator is gone.
template <class Fn>
bool Animator::runCallbacks(int layer, int state, Fn&& fn, const Ref<Animator>& self) {
    const int global = controller_->firstStateOf(layer) + state;
    const int begin = callbackBase_[static_cast<std::size_t>(global)];
    const int end = callbackBase_[static_cast<std::size_t>(global) + 1];
    for (int i = begin; i < end; ++i) {
        StateCallback* cb = callbacks_[static_cast<std::size_t>(i)].callback;
        if (!cb) continue;
        guarded(this, "state callback", [&] { fn(*cb); });
        if (!self.get()) return false;
    }
    return true;
}

bool Animator::changeGroup(int layer, int state, const AnimatorStateInfo& entered, const Ref<Animator>& self) {
    const AnimatorLayer& L = controller_->layers()[static_cast<std::size_t>(layer)];
    const int to = L.states[static_cast<std::size_t>(state)].group;
    const int from = layers_[static_cast<std::size_t>(layer)].group;
    if (to == from) return true; // a move inside a group (or between ungrouped states)
    // Set before the callbacks run, so the layer already counts as being in the new group. The old
    // group exits before the new one enters, and both are told about the state being entered.
    layers_[static_cast<std::size_t>(layer)].group = to;
    auto run = [&](int group, bool entering) {
        const int flat = firstGroup_[static_cast<std::size_t>(layer)] + group;
        const int end = groupCallbackBase_[static_cast<std::size_t>(flat) + 1];
        for (int i = groupCallbackBase_[static_cast<std::size_t>(flat)]; i < end; ++i) {
            StateCallback* cb = groupCallbacks_[static_cast<std::size_t>(i)].callback;
            if (!cb) continue;
            guarded(this, entering ? "group callback (enter)" : "group callback (exit)", [&] {
                if (entering) cb->onGroupEnter(*this, entered, layer);
                else cb->onGroupExit(*this, entered, layer);
            });
            if (!self.get()) return false;
        }
        return true;
    };
    if (from >= 0 && !run(from, false)) return false;
    // A negative target means the state belongs to no group, so there is nothing to enter.
    return to < 0 || run(to, true);
}

// Group callbacks come before the state's own onStateEnter. When the move fades, the old group
// thus exits at the start of the fade, while the old state's onStateExit waits for its end.
bool Animator::enterState(int layer, int state, const Ref<Animator>& self) {
    const AnimatorStateInfo i = info(layer, state, layers_[static_cast<std::size_t>(layer)].time);
    if (!changeGroup(layer, state, i, self)) return false;
    return runCallbacks(layer, state, [&](StateCallback& cb) { cb.onStateEnter(*this, i, layer); }, self);
}

bool Animator::exitState(int layer, int state, double time, const Ref<Animator>& self) {
    const AnimatorStateInfo i = info(layer, state, time);
    return runCallbacks(layer, state, [&](StateCallback& cb) { cb.onStateExit(*this, i, layer); }, self);
}

bool Animator::updateState(int layer, int state, double time, const Ref<Animator>& self) {
    // Most states have no callbacks: no state info is made for them every step.
    const auto global = static_cast<std::size_t>(controller_->firstStateOf(layer) + state);
    // Equal neighbours in the base array mean an empty range.
    if (callbackBase_[global] == callbackBase_[global + 1]) return true;
    const AnimatorStateInfo i = info(layer, state, time);
    return runCallbacks(layer, state, [&](StateCallback& cb) { cb.onStateUpdate(*this, i, layer); }, self);
}

// Parameters driven by the playing states' curves. A layer above the base blends its values into
// what the layers below wrote this step (or the parameter's default) by its weight; during a fade
// the state fading out hands its value over to the new one.
void Animator::writeCurves() {
    // The marks last for one step, so the first layer to write a parameter blends from its default
    // and not from last step's result.
    std::fill(curveWritten_.begin(), curveWritten_.end(), 0);
    const auto& params = controller_->parameters();
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        const LayerPlayback& r = layers_[l];
        const float weight = l == 0 ? 1.0f : r.weight;
        if (r.state < 0 || weight <= 0.0f) continue;
        const AnimatorLayer& L = controller_->layers()[l];
        const AnimatorState& s = L.states[static_cast<std::size_t>(r.state)];
        const AnimatorState* p = r.previous >= 0 ? &L.states[static_cast<std::size_t>(r.previous)] : nullptr;
        // 0 is all old state and 1 all new; 0.1 s into a fade of 0.4 s gives 0.25.
        const float blend = p && r.fadeDuration > 0.0f ? mathf::clamp01(static_cast<float>(r.fadeElapsed / r.fadeDuration)) : 1.0f;
        for (const ParameterCurve& c : s.curves) {
            float v = c.curve.evaluate(localTime(s, r.time));
            // The hand-over needs a curve for the parameter in both states. One that only the new
            // state drives takes that state's value from the start of the fade.
            if (p) {
                for (const ParameterCurve& pc : p->curves)
                    if (pc.parameter == c.parameter) {
                        v = mathf::lerpUnclamped(pc.curve.evaluate(localTime(*p, r.previousTime)), v, blend);
                        break;
                    }
            }
            const auto k = static_cast<std::size_t>(c.parameter);
            const float base = curveWritten_[k] ? values_[k].f : params[k].defaultFloat;
            // If a lower layer wrote 2 and this one has 6 at weight 0.25, the result is 2 + 0.25 *
            // 4 = 3.
            values_[k].f = mathf::lerpUnclamped(base, v, weight);
            curveWritten_[k] = 1;
        }
    }
}

// Finds the target of each animated property once, so later steps work with channel numbers alone.
// A property that cannot be bound is reported and left out; the bases are taken from the sampler
// count, so they stay right all the same.
void Animator::bindProperties() {
    propertiesBound_ = true;
    for (const AnimatorLayer& layer : controller_->layers())
        for (const AnimatorState& state : layer.states) {
            samplerBase_.push_back(static_cast<int>(samplers_.size()));
            for (const AnimatedProperty& p : state.properties) {
                std::string message;
                const int channel = targets_.bind(sceneObject(), p, message);
                // Points into the controller, which controller_ keeps alive until rebuild throws
                // the samplers away.
                if (channel >= 0) samplers_.push_back({&p.curve, channel});
                else
                    Console::warning("Animator on '" + sceneObject().path() + "': state '" + state.name + "' animates " +
                                     p.fieldText() + " (" + p.place() + "): " + message);
            }
        }
    samplerBase_.push_back(static_cast<int>(samplers_.size()));
    sampled_.assign(targets_.channelCount(), 0.0f);
    // Stamps start at 0 and stamp_ is raised before each use, so fresh entries do not match the
    // first one.
    sampledStamp_.assign(targets_.channelCount(), 0u);
    handedStamp_.assign(targets_.channelCount(), 0u);
}

// Layer by layer: the current state's values (during a fade, the state fading out hands each value
// over to it), blended into the layers below by the layer's weight; then every field is written once.
void Animator::writeProperties() {
    if (!propertiesBound_) bindProperties();
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        LayerPlayback& r = layers_[l];
        const float weight = l == 0 ? 1.0f : r.weight;
        // A fade that ended in this step writes once more, all the way into the new state.
        const int from = r.previous >= 0 ? r.previous : r.faded;
        // Cleared even if the layer is skipped below, so a fade that ended is not caught up on in
        // a later step.
        r.faded = -1;
        if (r.state < 0 || weight <= 0.0f) continue;
        const AnimatorLayer& L = controller_->layers()[l];
        const auto first = static_cast<std::size_t>(controller_->firstStateOf(static_cast<int>(l)));
        const float t = localTime(L.states[static_cast<std::size_t>(r.state)], r.time);
        const Sampler* begin = samplers_.data() + samplerBase_[first + static_cast<std::size_t>(r.state)];
        const Sampler* end = samplers_.data() + samplerBase_[first + static_cast<std::size_t>(r.state) + 1];
        // Without a fade the values go straight to the targets; at full weight they replace what
        // lies below instead of being blended with it.
        if (from < 0) {
            if (weight >= 1.0f)
                for (const Sampler* s = begin; s != end; ++s) targets_.set(s->channel, s->curve->evaluate(t));
            else
                for (const Sampler* s = begin; s != end; ++s) targets_.blend(s->channel, s->curve->evaluate(t), weight);
            continue;
        }
        const float pt = localTime(L.states[static_cast<std::size_t>(from)], r.previousTime);
        const Sampler* pbegin = samplers_.data() + samplerBase_[first + static_cast<std::size_t>(from)];
        const Sampler* pend = samplers_.data() + samplerBase_[first + static_cast<std::size_t>(from) + 1];
        // For a fade that has just ended this is 1. That last write brings fields only the old
        // state animated fully back to rest, where they would otherwise stop a little short.
        const float blend = r.previous >= 0 && r.fadeDuration > 0.0f
                                ? mathf::clamp01(static_cast<float>(r.fadeElapsed / r.fadeDuration))
                                : 1.0f;
        // A new number per fading layer makes older marks in the channel arrays invalid without
        // clearing them.
        const unsigned stamp = ++stamp_;
        for (const Sampler* s = begin; s != end; ++s) {
            const auto k = static_cast<std::size_t>(s->channel);
            sampled_[k] = s->curve->evaluate(t);
            sampledStamp_[k] = stamp;
        }
        for (const Sampler* s = pbegin; s != pend; ++s) {
            const auto k = static_cast<std::size_t>(s->channel);
            // A field the new state does not animate fades to its rest value: old value 10, rest 0
            // and blend 0.25 give 7.5.
            const float to = sampledStamp_[k] == stamp ? sampled_[k] : targets_.rest(s->channel);
            targets_.blend(s->channel, mathf::lerpUnclamped(s->curve->evaluate(pt), to, blend), weight);
            handedStamp_[k] = stamp;
        }
        for (const Sampler* s = begin; s != end; ++s) {
            const auto k = static_cast<std::size_t>(s->channel);
            // Already blended together with the old state's value above; a second blend would
            // count the layer twice. What remains is animated by the new state alone and fades in
            // from rest, so rest 0, value 8 and blend 0.25 give 2.
            if (handedStamp_[k] == stamp) continue;
            targets_.blend(s->channel, mathf::lerpUnclamped(targets_.rest(s->channel), sampled_[k], blend), weight);
        }
    }
    targets_.apply();
}

bool Animator::runInverseKinematics(const Ref<Animator>& self) {
    const auto& layers = controller_->layers();
    for (std::size_t l = 0; l < layers.size(); ++l) {
        // The hooks run once for each layer with an IK pass and are given its index.
        if (!layers[l].ikPass) continue;
        const SceneObject& owner = sceneObject();
        // Goes by index and asks for the size each time, because a hook may add or remove
        // components while the loop runs.
        for (std::size_t i = 0; i < owner.components().size(); ++i) {
            Component* c = owner.components()[i].get();
            // Only behaviours have hook bits, so the bit tells the kind without a cast search.
            if (!(c->hooks() & HookOnAnimatorIK)) continue;
            auto* b = static_cast<Behaviour*>(c);
            if (!b->isActiveAndEnabled()) continue;
            guarded(b, "onAnimatorIK", [&] { b->onAnimatorIK(static_cast<int>(l)); });
            // Must come before the component list is read again, since the hook may have destroyed
            // the animator.
            if (!self.get()) return false;
        }
    }
    return true;
}

} // namespace engine
