#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Scene;

// Where scenes come from by name: scene files, or C++ builders in tests.
class SceneProvider {
public:
    virtual ~SceneProvider() = default;
    virtual bool hasScene(std::string_view name) const = 0;
    // Builds the named scene (not yet live). Returns nullptr and fills `error` when it cannot.
    virtual std::unique_ptr<Scene> buildScene(std::string_view name, std::string& error) = 0;
};

} // namespace engine
