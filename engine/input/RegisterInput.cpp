/*
 * Connects the input module to the engine at startup: described types go into the registry passed
 * in, while the asset loader and the reset hook are installed through static calls. The loader
 * ignores the path and passes the parsed YAML root to InputActionAsset::read.
 */
#include "engine/input/RegisterInput.h"

#include "engine/core/ResetRegistry.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Reflection.h"
#include "engine/input/CallbackContext.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputRoute.h"
#include "engine/input/InputRouter.h"


namespace engine {

void registerInputTypes(TypeRegistry& registry) {
    registry.add<CallbackContext>();
    registry.add<InputRoute>();
    registry.add<InputRouter>();
    AssetDatabase::registerLoader(typeid(InputActionAsset), {"input"},
                                  [](const std::filesystem::path&, const YamlNode& root,
                                     LoadContext& ctx) -> std::shared_ptr<Object> {
                                      return InputActionAsset::read(root, ctx);
                                  });
    // A new world starts with the authored bindings; the game gives it the player's afterwards.
    ResetRegistry::add([] {
        // current() is called when the reset runs, not at registration, so the hook acts on the
        // bindings in use at that time.
        InputBindings::current().clear();
        InputBindings::current().setListening(false);
    });
}

} // namespace engine
