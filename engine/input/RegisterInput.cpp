#include "engine/input/RegisterInput.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/Reflection.h"
#include "engine/input/CallbackContext.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputRoute.h"
#include "engine/input/InputRouter.h"

#include <typeindex>

namespace engine {

void registerInputTypes(TypeRegistry& registry) {
    registry.add<CallbackContext>();
    registry.add<InputRoute>();
    registry.add<InputRouter>();
    AssetDatabase::registerLoader(
        std::type_index(typeid(InputActionAsset)), {".yaml"},
        [](const std::filesystem::path& file, const YAML::Node& root, LoadContext& ctx) -> std::shared_ptr<Object> {
            auto asset = InputActionAsset::read(root, ctx);
            asset->setName(file.filename().string());
            return asset;
        });
}

} // namespace engine
