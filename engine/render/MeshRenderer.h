#pragma once

#include "engine/render/Model.h"
#include "engine/render/Renderer.h"

#include <span>

namespace engine {

// The built-in meshes, each centred on its object's origin: a 1-unit box, a sphere of diameter 1,
// a capsule and a cylinder 2 units tall and 1 across (along y), a 10 x 10 plane facing +y and a
// 1 x 1 quad facing -z.
enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Plane, Quad };

inline std::span<const EnumMember<PrimitiveMesh>> enumMembers(PrimitiveMesh) {
    static constexpr EnumMember<PrimitiveMesh> m[] = {{"Box", PrimitiveMesh::Box},
                                                      {"Sphere", PrimitiveMesh::Sphere},
                                                      {"Capsule", PrimitiveMesh::Capsule},
                                                      {"Cylinder", PrimitiveMesh::Cylinder},
                                                      {"Plane", PrimitiveMesh::Plane},
                                                      {"Quad", PrimitiveMesh::Quad}};
    return m;
}

// Draws one of the built-in meshes, or mesh `modelMesh` of a glTF `model`, with its materials (a
// model's submesh i with material slot i, or the last slot when there are fewer), lit by the
// scene's lights.
class MeshRenderer final : public Renderer {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    std::shared_ptr<const Model> model; // drawn instead of `mesh` when set
    int modelMesh = 0;

    Kind kind() const override { return Kind::Mesh; }
    static void describe(TypeBuilder<MeshRenderer>& t);
};

} // namespace engine
