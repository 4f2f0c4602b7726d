/*
 * Adds the animation components to the given registry and ties the controller and clip asset types
 * to the functions that read them from parsed YAML.
 */
#include "engine/anim/RegisterAnim.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/BodyRig.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorControllerReader.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Reflection.h"

namespace engine {

void registerAnimTypes(TypeRegistry& registry) {
    registry.add<Animator>();
    registry.add<BodyRig>();
    registry.add<Animation>();
    // Both loaders claim .yaml, so the asset type, not the extension, tells them apart.
    AssetDatabase::registerLoader(
        typeid(AnimatorController), {".yaml"},
        [](const std::filesystem::path&, const YamlNode& root, LoadContext& ctx) -> std::shared_ptr<Object> {
            // A failed read gives nullptr, which stays null when converted to the Object pointer.
            return AnimatorControllerReader::read(root, ctx);
        });
    AssetDatabase::registerLoader(
        typeid(AnimationClip), {".yaml"},
        [](const std::filesystem::path&, const YamlNode& root, LoadContext& ctx) -> std::shared_ptr<Object> {
            return AnimationClip::read(root, ctx);
        });
}

} // namespace engine
