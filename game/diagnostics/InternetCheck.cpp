/*
 * Polls the platform's network state each frame and keeps one notice in step with it.
 * isDialogShown records the last action taken, so the notice is created or destroyed on a change
 * of state and not again every frame.
 */
#include "game/diagnostics/InternetCheck.h"

#include "engine/data/SceneLoader.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"

#include <stdexcept>

namespace game {

void InternetCheck::describe(engine::TypeBuilder<InternetCheck>& t) {
    t.field("isToCheckInternetConnection", &InternetCheck::isToCheckInternetConnection)
        .field("noInternetDialog", &InternetCheck::noInternetDialog)
        .state("netCheckDialog", &InternetCheck::netCheckDialog)
        .state("isDialogShown", &InternetCheck::isDialogShown);
}

void InternetCheck::awake() {
    engine::World& world = engine::World::current();
    // The first instance keeps its place. A later one leaves before the assignment below, so
    // Instance goes on pointing at the survivor.
    if (Instance && Instance.get() != this) {
        world.destroy(sceneObject());
        return;
    }
    Instance = this;
    world.dontDestroyOnLoad(sceneObject());
}

void InternetCheck::update() {
    if (!isToCheckInternetConnection) return;
    const engine::NetworkReachability reach = engine::Platform::current().internetReachability();
    if (reach == engine::NetworkReachability::NotReachable && !isDialogShown) {
        if (!noInternetDialog) throw std::runtime_error("InternetCheck: noInternetDialog has no template to show");
        // The copy belongs to the scene active now and goes with it.
        netCheckDialog = engine::instantiate(*noInternetDialog);
        isDialogShown = true;
    } else if (reach != engine::NetworkReachability::NotReachable && isDialogShown) {
        // The notice may already have gone with its scene, hence the check; the flag is cleared
        // either way so the next outage can show a new one.
        if (netCheckDialog) engine::World::current().destroy(*netCheckDialog);
        isDialogShown = false;
    }
}

} // namespace game
