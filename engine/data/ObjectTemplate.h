#pragma once

#include "engine/data/DataAsset.h"

#include <yaml-cpp/yaml.h>

#include <string>

namespace engine {

class SceneObject;
class Transform;

// An object template (assets/templates/*.yaml): a subtree of scene objects instantiated at run
// time. Validated when it is first loaded.
class ObjectTemplate final : public DataAsset {
public:
    ObjectTemplate(std::string file, YAML::Node root) : file_(std::move(file)), root_(std::move(root)) {}
    const std::string& file() const { return file_; }
    const YAML::Node& root() const { return root_; }

private:
    std::string file_;
    YAML::Node root_;
};

} // namespace engine
