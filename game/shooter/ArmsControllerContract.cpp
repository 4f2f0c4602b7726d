#include "game/shooter/ArmsControllerContract.h"

#include <algorithm>
#include <optional>

#include "engine/anim/AnimatorController.h"

namespace game {

namespace {

// An action and how it ends: the states that start it, on the layers the character plays them on,
// and the event that clears its flag.
struct Action {
    const char* flag;
    std::vector<const char*> layers; // the state must end on at least one of them
    std::vector<const char*> states; // played by name ...
    const char* enteringBool;        // ... or entered by a transition that tests this bool (or null)
    const char* endEvent;
    const char* alsoEvent;           // another event the state itself must send (or null)
};

const std::vector<Action>& actions() {
    static const std::vector<Action> table = {
        {"reloading", {"Layer Actions"}, {"Reload", "Reload Empty"}, nullptr, "OnAnimationEndedReload", "OnAmmunitionFill"},
        {"reloading", {"Layer Actions"}, {"Reload Open"}, nullptr, "OnAnimationEndedReload", nullptr},
        {"inspecting", {"Layer Actions"}, {"Inspect"}, nullptr, "OnAnimationEndedInspect", nullptr},
        {"holstering", {"Layer Holster"}, {"Unholster"}, "Holstered", "OnAnimationEndedHolster", nullptr},
        {"bolting", {"Layer Actions"}, {}, "Bolt Action", "OnAnimationEndedBolt", nullptr},
        {"throwingGrenade", {"Layer Actions Arm Left", "Layer Actions Arm Right"}, {"Grenade Throw"}, nullptr,
         "OnAnimationEndedGrenadeThrow", nullptr},
        {"meleeing", {"Layer Actions Arm Left", "Layer Actions Arm Right"}, {"Knife Attack"}, nullptr,
         "OnAnimationEndedMelee", nullptr},
    };
    return table;
}

std::optional<float> eventTime(const engine::AnimatorState& state, const char* function) {
    for (const engine::AnimationEvent& e : state.events)
        if (e.function == function) return e.time;
    return std::nullopt;
}

// Whether every way of playing `index` out passes `event`. A state on the path twice can loop
// forever without it.
bool ends(const engine::AnimatorLayer& layer, int index, const char* event, std::vector<int>& path) {
    if (std::find(path.begin(), path.end(), index) != path.end()) return false;
    const engine::AnimatorState& state = layer.states[static_cast<std::size_t>(index)];
    const std::optional<float> at = eventTime(state, event);
    path.push_back(index);
    bool holds = at.has_value() || !state.transitions.empty();
    for (const engine::AnimatorTransition& t : state.transitions) {
        // A transition without an exit time may leave at any moment.
        const float leaves = t.hasExitTime ? t.exitTime * state.length : 0.0f;
        if (at && leaves >= *at) continue; // the event is sent before this way out
        if (t.destination < 0 || !ends(layer, t.destination, event, path)) holds = false;
    }
    path.pop_back();
    return holds;
}

bool testsBool(const engine::AnimatorTransition& t, int parameter) {
    return std::any_of(t.conditions.begin(), t.conditions.end(), [parameter](const engine::AnimatorCondition& c) {
        return c.parameter == parameter && c.mode == engine::AnimatorConditionMode::If;
    });
}

// The states of `layer` that `action` starts.
std::vector<int> startedStates(const engine::AnimatorController& controller, const engine::AnimatorLayer& layer,
                               const Action& action) {
    std::vector<int> out;
    for (std::size_t s = 0; s < layer.states.size(); ++s)
        for (const char* name : action.states)
            if (layer.states[s].name == name) out.push_back(static_cast<int>(s));
    if (!action.enteringBool) return out;
    const int parameter = controller.parameterIndex(std::string_view(action.enteringBool));
    if (parameter < 0) return out;
    auto add = [&](const engine::AnimatorTransition& t) {
        if (testsBool(t, parameter) && t.destination >= 0 &&
            std::find(out.begin(), out.end(), t.destination) == out.end())
            out.push_back(t.destination);
    };
    for (const engine::AnimatorState& s : layer.states)
        for (const engine::AnimatorTransition& t : s.transitions) add(t);
    for (const engine::AnimatorTransition& t : layer.anyStateTransitions) add(t);
    return out;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

} // namespace

const std::vector<std::string>& ArmsControllerContract::LayerNames() {
    static const std::vector<std::string> names = {"Layer Holster", "Layer Actions", "Layer Overlay",
                                                   "Layer Actions Arm Left", "Layer Actions Arm Right"};
    return names;
}

std::vector<std::string> ArmsControllerContract::Check(const engine::AnimatorController& controller) {
    std::vector<std::string> problems;
    const auto& names = LayerNames();
    const bool isArms = std::any_of(names.begin(), names.end(),
                                    [&](const std::string& n) { return controller.layerIndex(n) >= 0; });
    if (!isArms) return problems;
    for (const std::string& name : names)
        if (controller.layerIndex(name) < 0)
            problems.push_back("an arms' controller needs the layer " + quoted(name) + ", which the character plays on");

    for (const Action& action : actions()) {
        // Per state name (or entered state): ended on one of the action's layers, or not present at all.
        struct Seen {
            std::string state;
            bool ended = false;
            std::string where;
        };
        std::vector<Seen> seen;
        for (const char* layerName : action.layers) {
            const int li = controller.layerIndex(layerName);
            if (li < 0) continue;
            const engine::AnimatorLayer& layer = controller.layers()[static_cast<std::size_t>(li)];
            for (const int s : startedStates(controller, layer, action)) {
                const engine::AnimatorState& state = layer.states[static_cast<std::size_t>(s)];
                auto it = std::find_if(seen.begin(), seen.end(), [&](const Seen& x) { return x.state == state.name; });
                if (it == seen.end()) it = seen.insert(seen.end(), Seen{state.name, false, layerName});
                std::vector<int> path;
                if (ends(layer, s, action.endEvent, path)) it->ended = true;
                if (action.alsoEvent && !eventTime(state, action.alsoEvent))
                    problems.push_back("state " + quoted(state.name) + " on layer " + quoted(layerName) +
                                       " sends no " + action.alsoEvent + " event");
            }
        }
        for (const Seen& s : seen)
            if (!s.ended)
                problems.push_back("state " + quoted(s.state) + " on layer " + quoted(s.where) + " sets " +
                                   action.flag + " but can be played out without the event " + action.endEvent +
                                   " that clears it: the character would stay locked in it");
    }
    // The grenade is released from one of the arm layers (from both, two would be thrown).
    int present = 0, released = 0;
    for (const char* layerName : {"Layer Actions Arm Left", "Layer Actions Arm Right"}) {
        const int li = controller.layerIndex(layerName);
        if (li < 0) continue;
        for (const engine::AnimatorState& s : controller.layers()[static_cast<std::size_t>(li)].states)
            if (s.name == "Grenade Throw") {
                ++present;
                if (eventTime(s, "OnGrenade")) ++released;
            }
    }
    if (present > 0 && released != 1)
        problems.push_back(std::string("state \"Grenade Throw\" must send OnGrenade on exactly one arm layer (it does on ") +
                           std::to_string(released) + "): the grenade is released once per throw");
    return problems;
}

} // namespace game
