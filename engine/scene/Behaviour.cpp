/*
 * Gives a component its enabled state, its routines and its delayed calls. The behaviour stores
 * only the flag: routines and scheduled calls live in the current world, which is passed this
 * object to tell whose they are. Names are resolved through the hooks in Operations, and a name
 * that cannot be resolved is logged and nothing is started.
 */
#include "engine/scene/Behaviour.h"

#include "engine/log/Console.h"
#include "engine/scene/Operations.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace engine {

Behaviour::~Behaviour() = default;

void Behaviour::setEnabled(bool enabled) {
    // Setting the same value again must not notify the world a second time.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, so code run from this notification sees the new state. Without a
    // world only the flag changes.
    if (World* w = World::currentOrNull()) w->behaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && sceneObject().activeInHierarchy(); }

RoutineHandle Behaviour::startRoutine(Routine routine) { return startRoutine(std::string{}, std::move(routine)); }

RoutineHandle Behaviour::startRoutine(std::string name, Routine routine) {
    // Only the object's active state counts here; a disabled behaviour on an active object can
    // still start routines.
    if (!sceneObject().activeInHierarchy()) {
        Console::error("Routine '" + name + "' couldn't be started because the scene object '" +
                       sceneObject().path() + "' is inactive!");
        return {};
    }
    return World::current().routines().start(std::move(routine), *this, std::move(name));
}

RoutineHandle Behaviour::startRoutine(std::string_view name) {
    // An unset hook gives an empty routine and so ends in the same error as an unknown name.
    Routine r = Operations::makeRoutine ? Operations::makeRoutine(*this, name) : Routine{};
    if (!r) {
        Console::error("Routine '" + std::string(name) + "' couldn't be started: " + typeName() +
                       " has no routine of that name");
        return {};
    }
    // Passes through the overload above, so the inactive-object check applies to routines started
    // by name too.
    return startRoutine(std::string(name), std::move(r));
}

void Behaviour::stopRoutine(RoutineHandle handle) { World::current().routines().stop(handle); }

void Behaviour::stopRoutine(std::string_view name) { World::current().routines().stopNamed(*this, name); }

void Behaviour::stopAllRoutines() { World::current().routines().stopAll(*this); }

void Behaviour::invoke(std::string_view operation, float delaySeconds) {
    // A single call is scheduled with a repeat interval of 0.
    invokeRepeating(operation, delaySeconds, 0.0f);
}

void Behaviour::invokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds) {
    // The name is resolved now, not when the call falls due, so a wrong one is reported at once.
    Operations::Call call = Operations::findCall ? Operations::findCall(*this, operation) : Operations::Call{};
    if (!call) {
        Console::error("Trying to invoke method: " + typeName() + "." + std::string(operation) +
                       " couldn't be called.");
        return;
    }
    // The delay becomes an absolute game time: at time 12.5 a delay of 2 is scheduled for 14.5.
    World::current().invokes().schedule(*this, std::string(operation), std::move(call),
                                        Time::state().time + delaySeconds, repeatSeconds);
}

void Behaviour::cancelInvoke(std::string_view operation) { World::current().invokes().cancel(*this, operation); }

void Behaviour::cancelInvoke() { World::current().invokes().cancelAll(*this); }

bool Behaviour::isInvoking(std::string_view operation) const {
    return World::current().invokes().isInvoking(*this, operation);
}

bool Behaviour::isInvoking() const { return World::current().invokes().isInvoking(*this); }

} // namespace engine
