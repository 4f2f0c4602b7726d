/*
 * Turns device state into action phases and calls the component methods that routes name. Binding
 * comes first: bind copies the actions with the current bindings applied, looks up device ids and
 * resolves each route's method. After that, evaluate reads a value per action and feeds it to that
 * action's state, which reports phases back through dispatch. Injected actions enter through
 * deliver, which skips the reading and the state and matches routes by name. Both paths end in
 * call, which finds the target component and runs the method under the world's guard.
 */
#include "engine/input/InputRouter.h"

#include "engine/data/Reflection.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Console.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Told apart by the record's description rather than by the field type's address: GCC gives
// record field types one instance per translation unit, while typeInfoOf is one per program.
bool takesContext(const MethodInfo& m) {
    // A method without an argument has a null pointer here, which the cast passes through, so the
    // answer is false.
    const auto* record = dynamic_cast<const fields::RecordFieldType*>(m.argument);
    return record && &record->info() == &typeInfoOf<CallbackContext>();
}

} // namespace

void InputRouter::describe(TypeBuilder<InputRouter>& t) {
    t.field("actions", &InputRouter::actions).field("routes", &InputRouter::routes);
}

void InputRouter::onEnable() {
    needsBind_ = true; // bound at the next input step, never in the middle of one
    World::current().system<InputSystem>().addRouter(*this);
}

void InputRouter::onDisable() {
    // The actions start afresh when the router comes back: no press survives a deactivation.
    for (InputActionState& s : states_) s.reset();
    if (World* w = World::currentOrNull())
        if (InputSystem* system = w->findSystem<InputSystem>()) system->removeRouter(*this);
}

void InputRouter::report(const std::string& what) const {
    Console::error("InputRouter on '" + sceneObject().name() + "': " + what);
}

void InputRouter::ensureBound(InputDevice& device) {
    // Another asset or a new bindings revision causes a rebind; editing routes alone does not, so
    // such edits wait for the next bind.
    if (needsBind_ || bound_ != actions || bindingsRevision_ != InputBindings::current().revision()) bind(device);
}

void InputRouter::bind(InputDevice& device) {
    needsBind_ = false;
    bound_ = actions;
    bindingsRevision_ = InputBindings::current().revision();
    bindings_ = bound_ ? InputBindings::current().apply(*bound_) : std::vector<InputActionDefinition>{};
    const std::size_t n = bindings_.size();
    // Rebinding starts every action at rest; a press in progress is dropped here without a
    // callback.
    states_.assign(n, InputActionState{});
    contexts_.assign(n, CallbackContext{});
    // One flat list for all actions, in the order read() walks it. A key, a stick and an axis give
    // -1, the stick's X id, its Y id, then the axis id; the -1 keeps the places aligned.
    bindingIds_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const InputActionDefinition& a = bindings_[i];
        contexts_[i].action = a.name;
        for (const InputBinding& b : a.bindings) {
            if (b.source == InputBindingSource::Axis) bindingIds_.push_back(device.axisId(b.name));
            else if (b.source == InputBindingSource::OnScreen) bindingIds_.push_back(device.onScreenId(b.name));
            else if (b.source == InputBindingSource::Stick) {
                // A stick reads two axes: both ids, X then Y.
                bindingIds_.push_back(device.axisId(b.name + " X"));
                bindingIds_.push_back(device.axisId(b.name + " Y"));
            }
            else bindingIds_.push_back(-1);
        }
    }
    if (!bound_ && !routes.empty())
        Console::warning("InputRouter on '" + sceneObject().name() +
                         "' has no actions asset: only injected actions reach its routes");
    boundRoutes_.clear();
    for (const InputRoute& r : routes) {
        BoundRoute b;
        b.action = r.action;
        b.text = r.action + " -> " + r.call;
        b.target = r.target;
        // Remembered separately so that targetOf can tell a route that names no target from one
        // whose target has since gone.
        b.ownObject = r.target.empty();
        // dispatch compares this index with positions in bindings_, so the applied bindings must
        // keep the asset's order of actions.
        b.index = bound_ ? bound_->indexOf(r.action) : -1;
        if (bound_ && b.index < 0)
            report("route '" + b.text + "': the actions asset has no action '" + r.action + "'");
        // A failed route stays in the list with a null type, which makes call() skip it.
        if (!resolveRoute(r.call, b)) b.type = nullptr;
        boundRoutes_.push_back(std::move(b));
    }
}

bool InputRouter::resolveRoute(const std::string& call, BoundRoute& route) const {
    // Split at the last dot, so a type name may itself contain dots: A.B.Run means operation Run
    // on type A.B.
    const std::size_t dot = call.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == call.size()) {
        report("route '" + route.text + "': the call must be written Type.operation (Character.OnTryFire)");
        return false;
    }
    const std::string typeName = call.substr(0, dot), methodName = call.substr(dot + 1);
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    if (!type || !type->isComponent || !type->fromObject) {
        report("route '" + route.text + "': no component type named '" + typeName + "'");
        return false;
    }
    for (const MethodInfo& m : type->methods) {
        if (m.name != methodName) continue;
        // Methods of the same name may differ in argument. A context form wins over a plain one,
        // wherever it stands in the list; methods with another argument type are passed over.
        if (takesContext(m)) route.withContext = &m;
        else if (!m.argument && !route.plain) route.plain = &m;
    }
    if (route.withContext) route.plain = nullptr;
    if (!route.withContext && !route.plain) {
        report("route '" + route.text + "': " + typeName + " has no operation '" + methodName +
               "' taking a CallbackContext (or nothing)");
        return false;
    }
    route.type = type;
    return true;
}

InputValue InputRouter::read(const InputActionDefinition& action, const InputDevice& device,
                             std::size_t& binding) const {
    // Several bindings: the most actuated control drives the action (the first among equals).
    InputValue best;
    // Below any magnitude, so the first binding is taken even at rest and gives the result its
    // kind.
    float bestMagnitude = -1.0f;
    for (const InputBinding& b : action.bindings) {
        // The cursor runs on across actions. Each binding must consume as many ids as bind()
        // stored for it, or every later binding reads the wrong control.
        const int id = bindingIds_[binding++];
        InputValue v;
        switch (b.source) {
        case InputBindingSource::Key: v = InputValue::axis(device.key(b.key) ? 1.0f : 0.0f); break;
        case InputBindingSource::MouseDelta:
            v = InputValue::vector({device.axisRaw(InputDevice::MouseX), device.axisRaw(InputDevice::MouseY)});
            break;
        case InputBindingSource::MouseScroll:
            // Sideways wheel comes straight from the device, while forward wheel goes through the
            // axis so that a value set on it counts too.
            v = InputValue::vector({device.scrollDelta().x, device.axisRaw(InputDevice::MouseScrollWheel)});
            break;
        case InputBindingSource::Axis: v = InputValue::axis(device.axisRaw(id)); break;
        case InputBindingSource::OnScreen: v = device.onScreen(id); break;
        case InputBindingSource::Composite1D:
            v = InputValue::axis((device.key(b.right) ? 1.0f : 0.0f) - (device.key(b.left) ? 1.0f : 0.0f));
            break;
        case InputBindingSource::Stick: {
            const int y = bindingIds_[binding++];
            const Vector2 d{device.axisRaw(id), device.axisRaw(y)};
            v = InputValue::vector(d.sqrMagnitude() > 1.0f ? d.normalized() : d);
            break;
        }
        case InputBindingSource::Composite2D: {
            Vector2 d{(device.key(b.right) ? 1.0f : 0.0f) - (device.key(b.left) ? 1.0f : 0.0f),
                      (device.key(b.up) ? 1.0f : 0.0f) - (device.key(b.down) ? 1.0f : 0.0f)};
            // Two keys give (1, 1), of length about 1.41, which is scaled to about (0.71, 0.71) so
            // that diagonals are no stronger than a single key.
            v = InputValue::vector(d.sqrMagnitude() > 1.0f ? d.normalized() : d);
            break;
        }
        }
        const float m = v.magnitude();
        if (m > bestMagnitude) {
            best = v;
            bestMagnitude = m;
        }
    }
    // The winning value is fitted to the action's kind: a Value action keeps only x, and a
    // one-axis control drives a Vector2 action as (x, 0).
    switch (action.kind) {
    case InputActionKind::Button: return best;
    case InputActionKind::Value: return InputValue::axis(best.v.x);
    case InputActionKind::Vector2:
        return InputValue::vector(best.kind == InputValueKind::Vector2 ? best.v : Vector2{best.v.x, 0.0f});
    }
    return best;
}

void InputRouter::evaluate(InputDevice& device, double now) {
    ensureBound(device);
    if (!bound_) return;
    std::size_t binding = 0;
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        const InputActionDefinition& a = bindings_[i];
        const InputValue value = read(a, device, binding);
        // Callbacks run inside this update, so the router may be disabled or given another asset
        // by the time it returns.
        states_[i].update(a, value, now, [&](InputActionPhase phase, const InputValue& v) { dispatch(i, phase, v); });
        // A callback turned this router off or gave it other actions: the rest waits.
        if (needsBind_ || bound_ != actions || !isActiveAndEnabled()) return;
    }
}

void InputRouter::dispatch(std::size_t action, InputActionPhase phase, const InputValue& value) {
    // Stops further phases once an earlier callback has disabled the router. If it was also
    // enabled again, needsBind_ is set and the old binding must not be used.
    if (!isActiveAndEnabled() || needsBind_) return;
    CallbackContext& context = contexts_[action];
    context.phase = phase;
    context.setValue(value);
    for (BoundRoute& r : boundRoutes_)
        if (r.index == static_cast<int>(action)) call(r, context);
}

void InputRouter::deliver(InputDevice& device, std::string_view action, InputActionPhase phase,
                          const InputValue& value) {
    // There is no check of bound_ afterwards: routes are built without an asset too, so injected
    // actions still reach them.
    ensureBound(device);
    injected_.action.assign(action);
    injected_.phase = phase;
    injected_.setValue(value);
    for (BoundRoute& r : boundRoutes_)
        if (r.action == action) call(r, injected_);
}

bool InputRouter::handles(std::string_view action) const {
    // Asks the public fields rather than the bound copies, so the answer is right even before the
    // first bind.
    if (actions && actions->indexOf(action) >= 0) return true;
    for (const InputRoute& r : routes)
        if (r.action == action) return true;
    return false;
}

Component* InputRouter::targetOf(BoundRoute& route) {
    // The component found last time is reused; once that reference is empty, the target is
    // searched again.
    if (Component* c = route.component.get()) return c;
    SceneObject* target = route.ownObject ? &sceneObject() : route.target.get();
    if (!target) {
        // The flag lasts until the next bind, so a route called every frame reports a missing
        // target once.
        if (!route.reported) report("route '" + route.text + "': its target object is gone");
        route.reported = true;
        return nullptr;
    }
    // The first component that converts to the route's type is taken when the object has several.
    for (const auto& c : target->components())
        if (route.type->fromObject(c.get())) {
            route.component = Ref<Component>(c.get());
            return c.get();
        }
    if (!route.reported)
        report("route '" + route.text + "': no " + route.type->name + " on '" + target->name() + "'");
    route.reported = true;
    return nullptr;
}

void InputRouter::call(BoundRoute& route, const CallbackContext& context) {
    if (!route.type) return;
    // A plain method cannot see the phase, so it runs on performed only; otherwise one press could
    // call it several times.
    if (!route.withContext && !context.performed()) return;
    Component* component = targetOf(route);
    if (!component) return;
    // The method expects a pointer to its own type, which fromObject derives from the Component
    // base.
    void* self = route.type->fromObject(component);
    const MethodInfo* method = route.withContext ? route.withContext : route.plain;
    const void* argument = route.withContext ? &context : nullptr;
    World::current().guarded(component, "input action callback", [&] { method->call(self, argument); });
}

} // namespace engine
