#include "engine/input/InputSystem.h"

#include "engine/input/InputRouter.h"
#include "engine/log/Console.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

void InputSystem::inputStep() {
    const std::int64_t frame = Time::frameCount();
    // Holds and taps are timed in real seconds: a paused game still tells them apart.
    const double now = Time::state().unscaledTime;
    std::erase_if(routers_, [](const Ref<InputRouter>& r) { return !r; });

    std::vector<InputEvent>& events = device_.beginFrame(frame);
    for (const InputEvent& e : events) {
        if (e.type == InputEvent::Type::Action) {
            for (std::size_t i = 0, n = routers_.size(); i < n; ++i)
                if (InputRouter* r = routers_[i].get(); r && r->isActiveAndEnabled())
                    r->deliver(device_, e.action, e.phase, e.value);
        } else {
            device_.apply(e, frame);
            evaluateRouters(now);
        }
    }
    evaluateRouters(now);
    device_.endFrame();
}

void InputSystem::evaluateRouters(double now) {
    // Routers enabled by a callback join at the end and are read from the next change on.
    for (std::size_t i = 0; i < routers_.size(); ++i)
        if (InputRouter* r = routers_[i].get(); r && r->isActiveAndEnabled()) r->evaluate(device_, now);
}

void InputSystem::addRouter(InputRouter& router) {
    for (const Ref<InputRouter>& r : routers_)
        if (r.get() == &router) return;
    routers_.emplace_back(&router);
}

void InputSystem::removeRouter(InputRouter& router) {
    // Left as an empty slot while a step may be walking the list; the next step drops it.
    for (Ref<InputRouter>& r : routers_)
        if (r.get() == &router) r.reset();
}

bool InputSystem::hasAction(std::string_view action) const {
    return std::any_of(routers_.begin(), routers_.end(), [&](const Ref<InputRouter>& r) {
        const InputRouter* router = r.get();
        return router && router->isActiveAndEnabled() && router->handles(action);
    });
}

void InputSystem::reportOnce(std::string_view message) {
    for (const std::string& m : reported_)
        if (m == message) return;
    reported_.emplace_back(message);
    Console::error(message);
}

} // namespace engine
