/*
 * Publishes the mesh renderer's three fields to reflection by name, after those of its Renderer
 * base.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/data/Reflection.h"

namespace engine {

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
    t.base<Renderer>().field("mesh", &MeshRenderer::mesh).field("model", &MeshRenderer::model).field("modelMesh", &MeshRenderer::modelMesh);
}

} // namespace engine
