/*
 * Turns the bytes of a glTF file into a Model and writes a Model's node tree out as object
 * template text. Loading runs from the registered loader through fromFile to fromMemory, which
 * lets tinygltf parse the bytes with file access switched off and then hands the document to
 * ModelReader. The reader checks each index, count and byte range before using it and stops at the
 * first problem with a message in the caller's error string. Writing starts in templateWith and
 * recurses through writeNode, which relies on the index and tree checks made while reading.
 */
#include "engine/render/Model.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/FieldTypes.h"

#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

// A model reads nothing but its own bytes: no external buffers or images.
bool noFileExists(const std::string&, void*) { return false; }
// Hands the path back unchanged, so no home directory or environment variable is expanded in it.
std::string samePath(const std::string& path, void*) { return path; }
bool noRead(std::vector<unsigned char>*, std::string* error, const std::string& path, void*) {
    if (error) *error = "the model refers to an outside file \"" + path + "\"; its buffers must be inside it";
    return false;
}
bool noWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }
// Pictures inside models are not used (materials come from assets/materials/).
bool skipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    // True tells tinygltf that the picture has been dealt with; false would make the whole model
    // fail to load.
    return true;
}

} // namespace

// Turns a parsed glTF document into a Model, checking every accessor against its buffer.
class ModelReader {
public:
    // Keeps references to all three arguments, so they must outlive the reader. Messages land
    // directly in the caller's error string.
    ModelReader(const tinygltf::Model& gltf, Model& out, std::string& error) : gltf_(gltf), out_(out), error_(error) {}

    // Fills the Model in dependency order: material names, meshes, nodes, then roots. It appends
    // to the lists, so the Model must start empty, and after a failure it is left half filled;
    // fromMemory then discards it.
    bool read() {
        for (const tinygltf::Material& m : gltf_.materials) out_.materialNames_.push_back(m.name);
        for (const tinygltf::Mesh& mesh : gltf_.meshes) {
            Model::Mesh m;
            m.name = mesh.name;
            for (const tinygltf::Primitive& p : mesh.primitives) {
                Model::Submesh s;
                if (!readPrimitive(p, s)) {
                    // readPrimitive has already set the reason, so the mesh name goes in front of
                    // it: "mesh 'Wheel': only triangles are read".
                    error_ = "mesh '" + mesh.name + "': " + error_;
                    return false;
                }
                m.submeshes.push_back(std::move(s));
            }
            // One Mesh is added for each glTF mesh, in file order and even when it has no
            // primitives, so the mesh numbers used by the nodes need no translation.
            out_.meshes_.push_back(std::move(m));
        }
        for (const tinygltf::Node& node : gltf_.nodes) {
            Model::Node n;
            // The node is appended only at the end of the loop, so the current list size is its
            // own index: an unnamed fourth node becomes "Node 3".
            n.name = node.name.empty() ? "Node " + std::to_string(out_.nodes_.size()) : node.name;
            // Only the upper bound is tested, because -1 is the usual value for a node without a
            // mesh and must pass.
            if (node.mesh >= static_cast<int>(gltf_.meshes.size())) return fail("node '" + n.name + "' names no mesh");
            n.mesh = node.mesh;
            // A matrix is refused rather than ignored, since dropping it would put the node in the
            // wrong place without any message.
            if (node.matrix.size() == 16) return fail("node '" + n.name + "': a matrix transform is not read (use translation, rotation, scale)");
            // Mirroring x negates the x of a position. For a rotation it keeps x and w and negates
            // y and z, and a scale along the axes stays as it is. A part that is absent leaves the
            // Node's default: origin, no turn, or scale 1.
            if (node.translation.size() == 3)
                n.position = {-static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
                              static_cast<float>(node.translation[2])};
            if (node.rotation.size() == 4)
                n.rotation = Quaternion{static_cast<float>(node.rotation[0]), -static_cast<float>(node.rotation[1]),
                                        -static_cast<float>(node.rotation[2]), static_cast<float>(node.rotation[3])}
                                 .normalized();
            if (node.scale.size() == 3)
                n.scale = {static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]), static_cast<float>(node.scale[2])};
            for (int c : node.children) {
                // Compares with the document's node count, not that of out_.nodes_, which is still
                // growing: node 0 may well list node 5 as its child.
                if (c < 0 || c >= static_cast<int>(gltf_.nodes.size())) return fail("node '" + n.name + "' has a missing child");
                n.children.push_back(c);
            }
            out_.nodes_.push_back(std::move(n));
        }
        // The default scene's roots (or every node that is nobody's child); a tree, no cycles.
        std::vector<int> parents(out_.nodes_.size(), 0);
        // Counts how often each node is named as a child. After this loop an entry is 0 for a
        // possible root and 1 for a node with a parent; a second mention fails the load, even when
        // the same parent lists the child twice.
        for (const Model::Node& n : out_.nodes_)
            for (int c : n.children)
                if (++parents[static_cast<std::size_t>(c)] > 1) return fail("node '" + out_.nodes_[c].name + "' has two parents");
        // A file without a default scene uses its first one. If that scene does not exist either,
        // the else branch below collects the parentless nodes as roots.
        const int scene = gltf_.defaultScene >= 0 ? gltf_.defaultScene : 0;
        if (scene < static_cast<int>(gltf_.scenes.size())) {
            for (int r : gltf_.scenes[static_cast<std::size_t>(scene)].nodes) {
                // A root must have no parent, otherwise it would be placed twice: once by the
                // scene and once under its parent.
                if (r < 0 || r >= static_cast<int>(out_.nodes_.size()) || parents[static_cast<std::size_t>(r)])
                    return fail("the scene names a node that is missing or not a root");
                out_.roots_.push_back(r);
            }
        } else {
            for (std::size_t i = 0; i < parents.size(); ++i)
                if (!parents[i]) out_.roots_.push_back(static_cast<int>(i));
        }
        // Walks down from the roots with an explicit stack and fails on the second visit to a
        // node. Listing the same root twice in a scene is therefore refused here too.
        std::vector<int> seen(out_.nodes_.size(), 0);
        std::vector<int> stack(out_.roots_.begin(), out_.roots_.end());
        while (!stack.empty()) {
            const int n = stack.back();
            stack.pop_back();
            if (seen[static_cast<std::size_t>(n)]++) return fail("the node tree has a cycle");
            for (int c : out_.nodes_[static_cast<std::size_t>(n)].children) stack.push_back(c);
        }
        return true;
    }

private:
    // Stores the message and returns false, so that a check can report and leave in one return
    // statement.
    bool fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    // The bytes of accessor `index` as `count` elements of `components` values of `type`.
    const unsigned char* access(int index, int type, int components, std::size_t& count, std::size_t& stride,
                                int& componentType, const char* what) {
        // The comma runs fail first and then yields the null pointer, which tells the caller that
        // error_ is set. The out parameters mean something only when the result is not null.
        if (index < 0 || index >= static_cast<int>(gltf_.accessors.size())) return fail(std::string("no accessor for its ") + what), nullptr;
        const tinygltf::Accessor& a = gltf_.accessors[static_cast<std::size_t>(index)];
        if (a.type != type) return fail(std::string(what) + " has the wrong element type"), nullptr;
        if (a.sparse.isSparse) return fail(std::string(what) + ": sparse accessors are not read"), nullptr;
        if (a.bufferView < 0 || a.bufferView >= static_cast<int>(gltf_.bufferViews.size()))
            return fail(std::string(what) + " has no buffer view"), nullptr;
        const tinygltf::BufferView& v = gltf_.bufferViews[static_cast<std::size_t>(a.bufferView)];
        if (v.buffer < 0 || v.buffer >= static_cast<int>(gltf_.buffers.size())) return fail(std::string(what) + " has no buffer"), nullptr;
        const std::vector<unsigned char>& data = gltf_.buffers[static_cast<std::size_t>(v.buffer)].data;
        // tinygltf gives -1 for a component type it does not know, which becomes a huge unsigned
        // number here. The upper limit catches that and also turns down 8-byte doubles.
        const std::size_t size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
        if (size == 0 || size > 4) return fail(std::string(what) + " has an unknown component type"), nullptr;
        const std::size_t element = size * static_cast<std::size_t>(components);
        // A byteStride of 0 means the elements are packed without gaps, so a VEC3 of floats steps
        // by 4 * 3 = 12 bytes.
        stride = v.byteStride ? v.byteStride : element;
        count = a.count;
        componentType = a.componentType;
        if (stride < element) return fail(std::string(what) + ": its stride is shorter than an element"), nullptr;
        // An empty accessor is refused before count - 1 is computed below, where 0 would wrap
        // around. The upper limit is 3 * 1048576 = 3145728 elements, as index lists are usually
        // longer than vertex lists.
        if (count == 0 || count > Model::maxVertices * 3) return fail(std::string(what) + ": " + std::to_string(count) + " elements"), nullptr;
        const std::size_t begin = v.byteOffset + a.byteOffset;
        // The last element needs only its own bytes, not a full stride. Three 12-byte elements at
        // stride 32 end at begin + 64 + 12 = begin + 76.
        const std::size_t end = begin + stride * (count - 1) + element;
        // The order matters: byteOffset is compared with the buffer size first, because the
        // unsigned subtraction after it would wrap for a larger offset. The last test turns down a
        // sum that wrapped to below its start.
        if (v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset || end > v.byteOffset + v.byteLength ||
            end < begin)
            return fail(std::string(what) + " reaches past the end of its buffer"), nullptr;
        return data.data() + begin;
    }

    // Copies one float attribute into all vertices. The offset counts floats inside Vertex: 0 for
    // position, 3 for normal, 6 for uv. Changing the order or type of Vertex's fields breaks these
    // numbers.
    bool readFloats(const tinygltf::Primitive& p, const char* attribute, int type, int components, std::size_t expected,
                    std::vector<Model::Vertex>& vertices, std::size_t offset) {
        const auto it = p.attributes.find(attribute);
        // A missing attribute is no error; the vertices keep the defaults that readPrimitive gave
        // them.
        if (it == p.attributes.end()) return true;
        std::size_t count = 0, stride = 0;
        int componentType = 0;
        const unsigned char* bytes = access(it->second, type, components, count, stride, componentType, attribute);
        if (!bytes) return false;
        if (componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) return fail(std::string(attribute) + " must be floats");
        // The loop below writes one vertex per element, so a count above that of POSITION would
        // run past the end of the vertices.
        if (count != expected) return fail(std::string(attribute) + " has a different count than POSITION");
        for (std::size_t i = 0; i < count; ++i) {
            float f[3];
            // Copied with memcpy since nothing here guarantees that the file's bytes are aligned
            // for a float. components must not exceed 3, the size of f.
            std::memcpy(f, bytes + i * stride, sizeof(float) * static_cast<std::size_t>(components));
            for (int c = 0; c < components; ++c)
                if (!std::isfinite(f[c])) return fail(std::string(attribute) + " holds a value that is not a number");
            float* dst = reinterpret_cast<float*>(&vertices[i]) + offset;
            std::memcpy(dst, f, sizeof(float) * static_cast<std::size_t>(components));
        }
        return true;
    }

    // Builds one submesh in the file's own space first and converts it afterwards: the vertices
    // once all attributes are in, the winding once the indices are complete.
    bool readPrimitive(const tinygltf::Primitive& p, Model::Submesh& s) {
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) return fail("only triangles are read");
        const auto position = p.attributes.find("POSITION");
        if (position == p.attributes.end()) return fail("a primitive without POSITION");
        std::size_t count = 0, stride = 0;
        int componentType = 0;
        // Only the count is wanted here; readFloats fetches the bytes again. Knowing the count
        // first lets the vertex limit be applied before memory is taken.
        if (!access(position->second, TINYGLTF_TYPE_VEC3, 3, count, stride, componentType, "POSITION")) return false;
        if (count > Model::maxVertices) return fail(std::to_string(count) + " vertices in one submesh; at most 1048576");
        // The defaults are a normal pointing up and a uv of 0, 0. A submesh without TEXCOORD_0
        // ends up with v = 1, as the flip below also runs over the defaults.
        s.vertices.assign(count, Model::Vertex{{0, 0, 0}, {0, 1, 0}, {0, 0}});
        if (!readFloats(p, "POSITION", TINYGLTF_TYPE_VEC3, 3, count, s.vertices, 0)) return false;
        if (!readFloats(p, "NORMAL", TINYGLTF_TYPE_VEC3, 3, count, s.vertices, 3)) return false;
        if (!readFloats(p, "TEXCOORD_0", TINYGLTF_TYPE_VEC2, 2, count, s.vertices, 6)) return false;
        for (Model::Vertex& v : s.vertices) { // mirror x; flip the picture's v (glTF's origin is its top left)
            v.position[0] = -v.position[0];
            v.normal[0] = -v.normal[0];
            v.uv[1] = 1.0f - v.uv[1];
        }
        if (p.indices >= 0) {
            std::size_t n = 0, istride = 0;
            int type = 0;
            const unsigned char* bytes = access(p.indices, TINYGLTF_TYPE_SCALAR, 1, n, istride, type, "indices");
            if (!bytes) return false;
            if (n % 3 != 0) return fail("the index count is not a multiple of 3");
            s.indices.resize(n);
            for (std::size_t i = 0; i < n; ++i) {
                std::uint32_t index = 0;
                if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) index = bytes[i * istride];
                else if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
                    // The narrower types are widened to 32 bits, so a submesh holds the same index
                    // type whatever the file used.
                    std::uint16_t v;
                    std::memcpy(&v, bytes + i * istride, 2);
                    index = v;
                } else if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
                    std::memcpy(&index, bytes + i * istride, 4);
                } else {
                    return fail("indices must be unsigned integers");
                }
                // After this check every stored index is below the vertex count, so users of the
                // submesh can look up vertices without testing again.
                if (index >= count) return fail("an index points past the vertices");
                s.indices[i] = index;
            }
        } else {
            // Without indices, each three vertices in a row form a triangle, and the list 0, 1, 2,
            // ... is made up so that a submesh always has indices.
            if (count % 3 != 0) return fail("the vertex count is not a multiple of 3");
            s.indices.resize(count);
            for (std::size_t i = 0; i < count; ++i) s.indices[i] = static_cast<std::uint32_t>(i);
        }
        // Mirroring x turns every triangle's facing around, so its last two corners are swapped to
        // turn it back: 0, 1, 2 becomes 0, 2, 1. This covers both read and made-up indices.
        for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3) std::swap(s.indices[i + 1], s.indices[i + 2]);
        // writeNode uses this number as an index into the material paths, which is why it must lie
        // below the material count. -1 passes and means no material.
        if (p.material >= static_cast<int>(gltf_.materials.size())) return fail("a primitive names a missing material");
        s.material = p.material;
        return true;
    }

    const tinygltf::Model& gltf_;
    Model& out_;
    std::string& error_;
};

std::shared_ptr<Model> Model::fromMemory(const std::uint8_t* data, std::size_t size, std::string& error) {
    // Has to come before the test of data[0] below, which needs at least one byte.
    if (size == 0) {
        error = "the model file is empty";
        return nullptr;
    }
    if (size > maxFileBytes) {
        error = "the model file is " + std::to_string(size / (1024 * 1024)) + " MB; at most 256 MB are read";
        return nullptr;
    }
    // A .glb begins with the four letters glTF. Anything else must start with a brace or JSON
    // white space to be tried as text, so the file's extension plays no part.
    const bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
    if (!binary && data[0] != '{' && data[0] != ' ' && data[0] != '\n' && data[0] != '\t' && data[0] != '\r') {
        error = "not a glTF model (neither glTF JSON nor a .glb)";
        return nullptr;
    }
    tinygltf::TinyGLTF loader;
    tinygltf::FsCallbacks fs{noFileExists, samePath, noRead, noWrite, nullptr};
    // Both the file callbacks and the image loader must be set before the load call, which is
    // where tinygltf uses them.
    loader.SetFsCallbacks(fs);
    loader.SetImageLoader(skipImage, nullptr);
    tinygltf::Model gltf;
    std::string err, warn;
    bool ok = false;
    try {
        // The size is at most 256 MB here, so narrowing it to unsigned loses nothing. The empty
        // last argument is the base directory for outside files.
        ok = binary ? loader.LoadBinaryFromMemory(&gltf, &err, &warn, data, static_cast<unsigned>(size), "")
                    : loader.LoadASCIIFromString(&gltf, &err, &warn, reinterpret_cast<const char*>(data),
                                                 static_cast<unsigned>(size), "");
    } catch (const std::exception& e) {
        // An exception from the parser is turned into the same refusal as an ordinary parse error,
        // so a damaged file gives a message and nullptr.
        err = e.what();
        ok = false;
    }
    if (!ok) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        error = "not a readable glTF 2.0 model (" + (err.empty() ? std::string("damaged") : err) + ")";
        return nullptr;
    }
    auto model = std::make_shared<Model>();
    if (!ModelReader(gltf, *model, error).read()) return nullptr;
    return model;
}

// Checks the size on disk before reading, so an oversized file is never pulled into memory. A file
// that has a size but cannot be opened yields no bytes and is reported by fromMemory as empty.
std::shared_ptr<Model> Model::fromFile(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "no model file here";
        return nullptr;
    }
    if (bytes > maxFileBytes) {
        error = "the model file is " + std::to_string(bytes / (1024 * 1024)) + " MB; at most 256 MB are read";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto model = fromMemory(data.data(), data.size(), error);
    // The Model is named after the file without its extension: Jeep.gltf gives "Jeep".
    if (model) model->setName(file.stem().string());
    return model;
}

// Appends one node and everything below it as a YAML list item, four spaces deeper for each level.
// The recursion ends because read() accepted only parentless roots and at most one parent per
// node.
void Model::writeNode(std::string& out, int index, int depth, const std::vector<std::string>& materials) const {
    const Node& n = nodes_[static_cast<std::size_t>(index)];
    const std::string pad(static_cast<std::size_t>(depth) * 4, ' ');
    auto f = [](float v) { return fields::formatFloat(v); };
    // A copy is cleaned, so the stored name stays as it was read. Bytes above 0x7f are caught
    // whether char is signed (they are negative, so below 0x20) or unsigned (above 0x7e).
    std::string name = n.name;
    // The name goes into a quoted template line: path separators, quotes, escapes, control
    // characters and anything outside plain ASCII (a file may hold broken UTF-8) become '_'.
    for (char& c : name)
        if (c == '/' || c == '"' || c == '\\' || c < 0x20 || c > 0x7e) c = '_';
    const Vector3 e = n.rotation.eulerAngles();
    out += pad + "- name: \"" + name + "\"\n";
    out += pad + "  transform: { position: [" + f(n.position.x) + ", " + f(n.position.y) + ", " + f(n.position.z) +
           "], rotation: [" + f(e.x) + ", " + f(e.y) + ", " + f(e.z) + "], scale: [" + f(n.scale.x) + ", " +
           f(n.scale.y) + ", " + f(n.scale.z) + "] }\n";
    if (n.mesh >= 0) {
        out += pad + "  components:\n" + pad + "    - type: MeshRenderer\n" + pad + "      model: \"" + assetPath_ + "\"\n";
        out += pad + "      modelMesh: " + std::to_string(n.mesh) + "\n" + pad + "      materials: [";
        const Mesh& m = meshes_[static_cast<std::size_t>(n.mesh)];
        for (std::size_t i = 0; i < m.submeshes.size(); ++i) {
            const int mat = m.submeshes[i].material;
            // materials holds one path for each glTF material, in the same order as
            // materialNames_.
            const std::string path = mat >= 0 ? materials[static_cast<std::size_t>(mat)] : std::string();
            // A submesh without a material path writes ~, YAML's null, to hold its place. With the
            // second of three missing the list reads ["a", ~, "b"], and the third submesh still
            // gets slot 2.
            out += (i ? ", " : "") + (path.empty() ? std::string("~") : "\"" + path + "\"");
        }
        out += "]\n";
    }
    if (!n.children.empty()) {
        out += pad + "  children:\n";
        for (int c : n.children) writeNode(out, c, depth + 1, materials);
    }
}

// Writes the root object's name and then the scene's roots at depth 0 under children. A model
// without roots gives the name line alone.
std::string Model::templateWith(const std::string& rootName, const std::vector<std::string>& materials) const {
    std::string out = "name: \"" + rootName + "\"\n";
    if (roots_.empty()) return out;
    out += "children:\n";
    for (int r : roots_) writeNode(out, r, 0, materials);
    return out;
}

// Must run before the first model is asked for, because the database learns here how to load one.
void registerModelLoader() {
    AssetDatabase::registerLoader(
        typeid(Model), {"models"},
        [](const std::filesystem::path& file, const YamlNode&, LoadContext& ctx) -> std::shared_ptr<Object> {
            std::string error;
            auto model = Model::fromFile(file, error);
            if (!model) {
                ctx.error(YamlMark{}, error);
                return nullptr;
            }
            // Stores the path relative to the asset root with forward slashes, such as
            // models/Jeep.gltf. writeNode puts it into each MeshRenderer it writes; without an
            // asset database it stays empty.
            if (ctx.assets()) model->setAssetPath(file.lexically_relative(ctx.assets()->root()).generic_string());
            return model;
        });
}

} // namespace engine
