#pragma once

#include "engine/core/Ref.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputModality.h"
#include "engine/scene/WorldSystem.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputRouter;

// The input's place in the frame (step 5 of World::step, before update): the changes queued
// since the last frame take effect one by one, every active InputRouter reads its actions
// after each of them (so a press and a release queued together are both seen), injected
// actions are delivered in their place in the queue, and the routers read once more for the
// timed interactions and the motion of this frame.
class InputSystem final : public WorldSystem {
public:
    InputDevice& device() { return device_; }
    const InputDevice& device() const { return device_; }
    InputModality& modality() { return modality_; }

    void inputStep() override;

    void addRouter(InputRouter& router);
    void removeRouter(InputRouter& router);
    // Whether an active router reads or routes an action of this name.
    bool hasAction(std::string_view action) const;

    // Reports a message the first time it comes up (unknown names read every frame).
    void reportOnce(std::string_view message);

private:
    void evaluateRouters(double now);

    InputDevice device_;
    InputModality modality_;
    std::vector<Ref<InputRouter>> routers_;
    std::vector<std::string> reported_;
};

} // namespace engine
