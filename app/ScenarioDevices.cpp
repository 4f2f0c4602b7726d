#include "app/ScenarioDevices.h"

namespace app {

DeviceResult applyDeviceCommand(engine::World&, const std::vector<std::string>& words, std::string& message) {
    message = "'" + words[0] + "' is not available in this build";
    return DeviceResult::Bad;
}

bool readShownText(const engine::SceneObject&, std::string&) { return false; }

} // namespace app
