#pragma once

#include "engine/data/TypeBuilder.h"
#include "engine/input/CallbackContext.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionState.h"
#include "engine/input/InputRoute.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputDevice;
struct TypeInfo;
struct MethodInfo;

// Reads the actions of an input-action asset for one player and calls the component
// operations its routes name, in the input step of the frame:
//
//   - type: InputRouter
//     actions: input/Character.yaml
//     routes:
//       - {action: Fire, call: Character.OnTryFire}
//       - {action: Move, call: Character.OnMove}
//       - {action: Crouch, call: CrouchingInput.Crouch, target: /Player/Helpers}
//
// Actions injected by name (Input::injectAction) reach the routes of that name as well.
// Routes whose type, operation or component cannot be found are reported once and skipped.
class InputRouter : public Behaviour {
public:
    std::shared_ptr<const InputActionAsset> actions;
    std::vector<InputRoute> routes;

    void onEnable() override;
    void onDisable() override;

    // --- the input step (InputSystem) ---
    void evaluate(InputDevice& device, double now);
    void deliver(InputDevice& device, std::string_view action, InputActionPhase phase, const InputValue& value);
    bool handles(std::string_view action) const;

    static void describe(TypeBuilder<InputRouter>& t);

private:
    struct BoundRoute {
        std::string action;
        std::string text;                 // "Fire -> Character.OnTryFire", for messages
        int index = -1;                   // the action's index in the asset, -1: injected only
        Ref<SceneObject> target;          // empty: the router's own scene object
        bool ownObject = true;
        const TypeInfo* type = nullptr;   // nullptr: the route could not be resolved
        const MethodInfo* withContext = nullptr;
        const MethodInfo* plain = nullptr; // called on performed when there is no context form
        Ref<Component> component;
        bool reported = false;            // a missing target was reported
    };
    void ensureBound(InputDevice& device);
    void bind(InputDevice& device);
    bool resolveRoute(const std::string& call, BoundRoute& route) const;
    InputValue read(const InputActionDefinition& action, const InputDevice& device, std::size_t& binding) const;
    void dispatch(std::size_t action, InputActionPhase phase, const InputValue& value);
    void call(BoundRoute& route, const CallbackContext& context);
    Component* targetOf(BoundRoute& route);
    void report(const std::string& what) const;

    bool needsBind_ = true;
    std::shared_ptr<const InputActionAsset> bound_; // kept alive while its actions are read
    std::vector<InputActionDefinition> bindings_;   // bound_'s actions with the player's bindings in place
    std::uint64_t bindingsRevision_ = 0;
    std::vector<InputActionState> states_;
    std::vector<CallbackContext> contexts_;
    std::vector<int> bindingIds_; // per binding of every action, in order: axis or control id (two for a stick)
    std::vector<BoundRoute> boundRoutes_;
    CallbackContext injected_;
};

} // namespace engine
