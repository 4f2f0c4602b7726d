#pragma once

namespace engine {

class Scene;
class SceneObject;

// An engine module's presence in the frame (physics, input, tweens, animation, the presenter).
// The world owns one of each kind and calls its steps at their places in World::step.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void fixedStep() {}     // one physics step and its callbacks, after fixedUpdate
    virtual void inputStep() {}     // queued input callbacks, key and axis state
    virtual void tweenStep() {}     // scaled-time tweens
    virtual void animationStep() {} // controllers, state callbacks, events, inverse kinematics
    virtual void draw() {}          // the front end
    virtual void endOfFrame() {}
    // An object stopped being active in the hierarchy or is about to be destroyed.
    virtual void objectDeactivated(SceneObject&) {}
};

} // namespace engine
