#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Hooks.h"
#include "engine/time/Routine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Collider;
struct Collision;
struct ControllerColliderHit;

// A component with an enabled flag and the lifecycle hooks, all empty by default. The engine
// calls a hook only on types that override it.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // --- lifecycle hooks ---
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onControllerColliderHit(const ControllerColliderHit&) {}
    virtual void onApplicationFocus(bool) {}
    virtual void onAnimatorIK(int) {}

    // --- deferred routines (stopped by deactivation and by destruction) ---
    RoutineHandle startRoutine(Routine routine);
    RoutineHandle startRoutine(std::string name, Routine routine);
    // Starts the routine operation of this component's type registered under `name`.
    RoutineHandle startRoutine(std::string_view name);
    void stopRoutine(RoutineHandle handle);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();

    // --- scheduled calls of this component's own operations, in scaled time ---
    void invoke(std::string_view operation, float delaySeconds);
    void invokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds);
    void cancelInvoke(std::string_view operation);
    void cancelInvoke();
    bool isInvoking(std::string_view operation) const;
    bool isInvoking() const;

private:
    friend class World;
    friend class RoutineScheduler;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool live_ = false; // onEnable has run and onDisable has not: in the dispatch lists
    bool destroyed_ = false;
    std::int32_t listIndex_[5] = {-1, -1, -1, -1, -1};
    std::vector<RoutineHandle> routines_;
};

} // namespace engine
