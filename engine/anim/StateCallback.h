#pragma once

#include "engine/anim/AnimatorStateInfo.h"

#include <memory>

namespace engine {

class Animator;
struct TypeInfo;

// Behaviour attached to a controller state: a described type deriving from this class, named in
// the controller asset with its authored fields. Every animator makes its own instances, so a
// callback may keep state (cached references) for the life of its animator.
//
//   class RandomBehaviour : public engine::StateCallback {
//   public:
//       std::string parameter; int range = 1;
//       static void describe(engine::TypeBuilder<RandomBehaviour>& t) { t.field("parameter", ...); }
//       void onStateEnter(engine::Animator& a, const engine::AnimatorStateInfo&, int) override;
//   };
//   registry.add<RandomBehaviour>();   // in the module's registration function
class StateCallback {
public:
    StateCallback();
    StateCallback(const StateCallback&);
    StateCallback& operator=(const StateCallback&) = default;
    virtual ~StateCallback() = default;

    // The first step the state plays in (the step it is entered in, by a transition, play or cross-fade).
    virtual void onStateEnter(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    // Each later step while the state plays, also while it fades out.
    virtual void onStateUpdate(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    // The step it stops playing in (at the end of its fade-out).
    virtual void onStateExit(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    // On a group of states: the layer entered one of the group's states (`entered`) from outside
    // the group, or left the group for a state outside it (`entered` is that state). Callbacks on
    // a single state never hear these.
    virtual void onGroupEnter(Animator&, const AnimatorStateInfo& /*entered*/, int /*layer*/) {}
    virtual void onGroupExit(Animator&, const AnimatorStateInfo& /*entered*/, int /*layer*/) {}

    // A fresh default instance of the described type `info` seen as a callback; `owner` keeps it
    // alive. Returns nullptr (owner empty) when the type cannot be made or is not a callback.
    static StateCallback* make(const TypeInfo& info, std::shared_ptr<void>& owner);
};

} // namespace engine
