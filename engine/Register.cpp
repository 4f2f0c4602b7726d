/*
 * Fills a TypeRegistry with the engine's described types and installs the loader that turns
 * template files into ObjectTemplate assets. The loader takes a YAML template as it stands and
 * first converts a glTF model to template text. With an asset database at hand, both kinds then go
 * through the same trial build, and a template that fails it is reported to the load context and
 * not returned.
 */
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
#include "engine/render/Model.h"
#include "engine/render/RegisterRender.h"
#include "engine/ui/RegisterUi.h"

namespace engine {

// The scene folder sits below the data folder, so its two described types are described here.
void SceneObject::describe(TypeBuilder<SceneObject>& t) {
    // The active state is described as read-only here; a change goes through the setActive method.
    // The animation code treats SceneObject.active as a case of its own and does not look it up in
    // this description.
    t.readOnly("activeSelf", &SceneObject::activeSelf)
        .readOnly("activeInHierarchy", &SceneObject::activeInHierarchy)
        .readOnly("tag", &SceneObject::tag)
        .readOnly("layer", &SceneObject::layer)
        .method("setActive", &SceneObject::setActive);
}

void Transform::describe(TypeBuilder<Transform>& t) {
    // The names localPosition, localRotation and localScale are also compared as text in the
    // animation code: parseField maps localEulerAngles to localRotation, and AnimatedTargets::bind
    // picks its direct Transform setters by them. A name changed here has to change there too.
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
        typeid(ObjectTemplate), {"templates"}, // and models/*.gltf, *.glb, named as templates
        [](const std::filesystem::path& file, const YamlNode& root, LoadContext& ctx) -> std::shared_ptr<Object> {
            // Without an asset database the trial build below cannot run, so the template is
            // returned untried, straight from its YAML root.
            if (!ctx.assets()) return std::make_shared<ObjectTemplate>(file.string(), root);
            std::shared_ptr<ObjectTemplate> tmpl;
            const std::string ext = file.extension().string();
            if (ext == ".gltf" || ext == ".glb") {
                // A model's node tree as a template: one object per node, meshes drawn with the
                // materials of the same names under materials/ where there are such files.
                AssetDatabase& db = *ctx.assets();
                // The model is requested by its path relative to the database root, with forward
                // slashes: root data and file data/models/Chair.glb give models/Chair.glb.
                const std::string path = file.lexically_relative(db.root()).generic_string();
                auto model = db.load<Model>(path, ctx);
                if (!model) return nullptr;
                const std::string text = model->templateText(file.stem().string(), [&](const std::string& name) {
                    const std::string m = "materials/" + name + ".yaml";
                    std::error_code ec;
                    // The name Wood gives materials/Wood.yaml when that file exists, otherwise an
                    // empty string. The error_code form of exists answers false on a failed lookup
                    // instead of throwing.
                    return !name.empty() && std::filesystem::exists(db.resolve(m), ec) ? m : std::string();
                });
                const YamlDocument doc = YamlDocument::parse(text, ctx);
                if (!doc.ok()) return nullptr;
                tmpl = std::make_shared<ObjectTemplate>(file.string(), doc.root());
            } else {
                tmpl = std::make_shared<ObjectTemplate>(file.string(), root);
            }
            std::vector<LoadError> errors;
            // Both branches meet here, so a model's generated text has to pass the same build as a
            // hand-written template.
            if (!SceneLoader(*ctx.assets()).buildTemplate(*tmpl, errors)) {
                ctx.addErrors(errors);
                return nullptr;
            }
            return tmpl;
        });
}

} // namespace engine
