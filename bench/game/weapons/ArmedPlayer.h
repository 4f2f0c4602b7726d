#pragma once

#include "engine/anim/Animator.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/shooter/Character.h"
#include "game/shooter/InventoryBehaviour.h"

namespace bench {

// The weapon benches' player: a root "Player" with a "View" camera holding the shipped arms, and
// the character wired to the arms' inventory, animator and that camera.
inline game::Character& addArmedPlayer(engine::Scene& scene, const engine::ObjectTemplate& arms) {
    engine::SceneObject& player = scene.createRoot("Player");
    engine::SceneObject& view = player.createChild("View");
    auto& camera = view.addComponent<engine::Camera>();
    engine::SceneObject* armsObject = engine::instantiate(arms, &view.transform());
    auto& c = player.addComponent<game::Character>();
    c.inventory = armsObject->findChild("Inventory")->getComponent<game::InventoryBehaviour>();
    c.cameraWorld = &camera;
    c.characterAnimator = armsObject->getComponent<engine::Animator>();
    return c;
}

} // namespace bench
