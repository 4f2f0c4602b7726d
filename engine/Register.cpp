#include "engine/Register.h"

#include "engine/data/Reflection.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/data/SceneLoader.h"
#include "engine/anim/RegisterAnim.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/input/RegisterInput.h"
#include "engine/nav/RegisterNav.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/render/RegisterRender.h"
#include "engine/ui/RegisterUi.h"

namespace engine {

// The scene folder sits below the data folder, so its two described types are described here.
void SceneObject::describe(TypeBuilder<SceneObject>& t) {
    t.readOnly("activeSelf", &SceneObject::activeSelf)
        .readOnly("activeInHierarchy", &SceneObject::activeInHierarchy)
        .readOnly("tag", &SceneObject::tag)
        .readOnly("layer", &SceneObject::layer)
        .method("setActive", &SceneObject::setActive);
}

void Transform::describe(TypeBuilder<Transform>& t) {
    t.property("localPosition", &Transform::localPosition, &Transform::setLocalPosition)
        .property("localRotation", &Transform::localRotation, &Transform::setLocalRotation)
        .property("localScale", &Transform::localScale, &Transform::setLocalScale)
        .readOnly("position", &Transform::position)
        .readOnly("rotation", &Transform::rotation)
        .method("setPosition", &Transform::setPosition)
        .method("setLocalPosition", &Transform::setLocalPosition)
        .method("setLocalScale", &Transform::setLocalScale)
        .method("setEulerAngles", &Transform::setEulerAngles)
        .method("setLocalEulerAngles", &Transform::setLocalEulerAngles)
        .method("setAsFirstSibling", &Transform::setAsFirstSibling)
        .method("setAsLastSibling", &Transform::setAsLastSibling);
}

void registerEngineTypes(TypeRegistry& registry) {
    registry.add<SceneObject>();
    registry.add<Transform>();
    registerInputTypes(registry);
    registerUiTypes(registry);
    registerAudioTypes(registry);
    registerAnimTypes(registry);
    registerRenderTypes(registry);
    registerPhysicsTypes(registry);
    registerNavTypes(registry);
    // Object templates are validated by building a throwaway instance when first loaded.
    AssetDatabase::registerLoader(
        typeid(ObjectTemplate), {"templates"},
        [](const std::filesystem::path& file, const YamlNode& root, LoadContext& ctx) -> std::shared_ptr<Object> {
            auto tmpl = std::make_shared<ObjectTemplate>(file.string(), root);
            if (!ctx.assets()) return tmpl;
            std::vector<LoadError> errors;
            if (!SceneLoader(*ctx.assets()).buildTemplate(*tmpl, errors)) {
                ctx.addErrors(errors);
                return nullptr;
            }
            return tmpl;
        });
}

} // namespace engine
