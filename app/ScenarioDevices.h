#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
class World;
} // namespace engine

namespace app {

enum class DeviceResult { Done, Failed, Bad };

// The scenario commands that act like a player's devices: click, key, action, axis, network.
// `message` says what was expected (Failed) or what is wrong with the line (Bad).
// `stepFrame` advances one frame (a key press is down in one frame and up in the next).
DeviceResult applyDeviceCommand(engine::World& world, const std::vector<std::string>& words, std::string& message,
                                const std::function<void()>& stepFrame);

// The text an interface element at this object shows; false when it has no text element.
bool readShownText(const engine::SceneObject& object, std::string& text);

} // namespace app
