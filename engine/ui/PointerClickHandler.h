#pragma once

namespace engine {

// Implemented by components that react to a pointer click on their scene object (a tap on the
// phone, a mouse click on the desktop, `click` in a scenario). The event system calls it only
// when the component is enabled, its object is active in the hierarchy and no canvas group above
// blocks the click. A component implements it beside its Behaviour base:
//
//   class PulseOnClick : public engine::Behaviour, public engine::PointerClickHandler {
//       void onPointerClick() override;
//   };
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick() = 0;
};

} // namespace engine
