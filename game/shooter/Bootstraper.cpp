/*
 * Creates the service registry and fills it with the game-mode and audio services. The registry
 * must come first, since both registrations go through it.
 */
#include "game/shooter/Bootstraper.h"

#include <memory>

#include "engine/scene/World.h"
#include "game/shooter/AudioManagerService.h"
#include "game/shooter/GameModeService.h"
#include "game/shooter/ServiceLocator.h"

namespace game {

void Bootstraper::Initialize() {
    ServiceLocator::Initialize();
    ServiceLocator& services = ServiceLocator::Current();
    services.Register<IGameModeService>(std::make_shared<GameModeService>());

    engine::World& world = engine::World::current();
    engine::SceneObject& soundManager = world.createObject("Sound Manager");
    auto& audio = soundManager.addComponent<AudioManagerService>();
    // The audio service is a component and lives only as long as its object.
    world.dontDestroyOnLoad(soundManager);
    services.Register<IAudioManagerService>(audio);
}

} // namespace game
