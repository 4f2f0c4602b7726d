#include "engine/render/MeshRenderer.h"

namespace engine {

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
    t.base<Renderer>().field("mesh", &MeshRenderer::mesh);
}

} // namespace engine
