#pragma once

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A static model from assets/models/ (glTF 2.0, `.gltf` or `.glb`, read with tinygltf): its meshes,
// each a list of submeshes (one per glTF primitive, drawn with the renderer's material slot of the
// same index), and its node tree, which can be placed as an object template
// (`template: models/Jeep.gltf`).
//
// glTF's right-handed space is turned into this world's left-handed one by mirroring x (positions,
// normals, rotations) and reversing the triangles' winding: a model's front (+z in glTF) is its
// object's forward, its right (-x in glTF) the object's right. Only triangles are kept. Buffers must be
// inside the file (a .glb's own chunk or data: URIs): a model never reads other files. A file that is
// not glTF, is damaged, points outside its buffers or is too large (over 256 MB, or over a million
// vertices a submesh) is refused with a message naming what is wrong.
class Model final : public Object {
public:
    static constexpr std::uintmax_t maxFileBytes = 256u * 1024u * 1024u;
    static constexpr std::size_t maxVertices = 1u << 20;

    struct Vertex {
        float position[3];
        float normal[3];
        float uv[2];
    };
    struct Submesh {
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices; // triangles
        int material = -1;                  // the glTF material's index, -1 for none
    };
    struct Mesh {
        std::string name;
        std::vector<Submesh> submeshes;
    };
    struct Node {
        std::string name;
        Vector3 position{};
        Quaternion rotation{};
        Vector3 scale{1, 1, 1};
        int mesh = -1;
        std::vector<int> children;
    };

    const std::vector<Mesh>& meshes() const { return meshes_; }
    const std::vector<Node>& nodes() const { return nodes_; }
    const std::vector<int>& roots() const { return roots_; }
    // Material names by glTF index (the scene's materials/<name>.yaml where one exists).
    const std::vector<std::string>& materialNames() const { return materialNames_; }
    const std::string& assetPath() const { return assetPath_; }
    void setAssetPath(std::string path) { assetPath_ = std::move(path); }

    // From the bytes of a .gltf (JSON) or .glb file; nullptr with `error` (without the file's name).
    static std::shared_ptr<Model> fromMemory(const std::uint8_t* data, std::size_t size, std::string& error);
    static std::shared_ptr<Model> fromFile(const std::filesystem::path& file, std::string& error);

    // The object template text of the node tree: a root named `rootName` holding the scene's root
    // nodes, each with its transform and, with a mesh, a MeshRenderer naming `assetPath` and the
    // materials `materialPath(name)` gives (empty: none).
    template <class MaterialPath>
    std::string templateText(const std::string& rootName, MaterialPath materialPath) const;

private:
    std::vector<Mesh> meshes_;
    std::vector<Node> nodes_;
    std::vector<int> roots_;
    std::vector<std::string> materialNames_;
    std::string assetPath_;
    void writeNode(std::string& out, int node, int depth, const std::vector<std::string>& materials) const;
    std::string templateWith(const std::string& rootName, const std::vector<std::string>& materials) const;

    friend class ModelReader;
};

template <class MaterialPath>
std::string Model::templateText(const std::string& rootName, MaterialPath materialPath) const {
    std::vector<std::string> materials;
    for (const std::string& name : materialNames_) materials.push_back(materialPath(name));
    return templateWith(rootName, materials);
}

// Registers the loaders of assets/models/*.gltf and *.glb with the asset database.
void registerModelLoader();

} // namespace engine
