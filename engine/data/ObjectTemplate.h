#pragma once

#include "engine/data/DataAsset.h"

#include "engine/data/YamlDocument.h"

#include <string>

namespace engine {

class SceneObject;
class Transform;

// An object template (assets/templates/*.yaml): a subtree of scene objects instantiated at run
// time. Validated when it is first loaded.
class ObjectTemplate final : public DataAsset {
public:
    // Keeps the parsed document of `root` (instances are built from it each time).
    ObjectTemplate(std::string file, const YamlNode& root) : file_(std::move(file)), document_(root.document()), root_(root) {}
    const std::string& file() const { return file_; }
    const YamlNode& root() const { return root_; }

private:
    std::string file_;
    YamlDocument document_;
    YamlNode root_;
};

} // namespace engine
