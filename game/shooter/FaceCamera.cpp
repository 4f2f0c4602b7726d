/*
 * Keeps an object turned toward the camera that was the main one at start; with none found then,
 * the object keeps its own rotation.
 */
#include "game/shooter/FaceCamera.h"

#include "engine/data/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace game {

void FaceCamera::describe(engine::TypeBuilder<FaceCamera>& t) { t.state("cameraTransform", &FaceCamera::cameraTransform); }

void FaceCamera::start() {
    if (engine::Camera* camera = engine::Camera::main()) cameraTransform = &camera->transform();
}

void FaceCamera::update() {
    if (const engine::Transform* camera = cameraTransform.get()) transform().lookAt(*camera, engine::Vector3::up());
}

} // namespace game
