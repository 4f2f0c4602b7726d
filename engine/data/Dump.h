#pragma once

#include <string>

namespace engine {

class Component;
class SceneObject;
class Scene;

// A readable dump of described state: every described field of every component, by path.
std::string dumpComponent(const Component& component);
std::string dumpObject(const SceneObject& object, int indent = 0);
std::string dumpScene(const Scene& scene);

// Reads a described field of a component as text ("" with `found` false when there is none).
std::string readFieldText(const Component& component, const std::string& field, bool& found);

} // namespace engine
