/*
 * Checks that glTF models are refused with a useful message when malformed, are converted to this
 * world's axes, and can be placed in a scene as a tree of objects. Small models are built as text
 * around one triangle, while the tests that need a full model read one from the source tree's
 * assets. Conversion is checked directly on bytes in memory, and placement goes through the asset
 * folder and a scene.
 */
#include "support/AssetFolderFixture.h"

#include "engine/Register.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

using namespace engine;
using ::testing::HasSubstr;

namespace {

std::string shippedModel(const char* name) {
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
    // string, not an error.
    std::ifstream in(std::string(RIDGELINE_SOURCE_DIR) + "/assets/models/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One triangle, its three positions in a data: URI buffer; `indices` and `uri` can be swapped.
std::string triangle(const std::string& accessorCount = "3", const std::string& uri = "") {
    // 3 x vec3 floats: (0,0,0) (1,0,0) (0,1,0), base64.
    const std::string data = uri.empty() ? "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA" : uri;
    // Three positions of three 4-byte floats take 36 bytes, the length given for both the view and
    // the buffer. An accessorCount of 4 would need 48 bytes, which is how the case that reaches
    // past its buffer is made.
    return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
      "nodes":[{"name":"Tri","mesh":0,"translation":[1,2,3]}],
      "meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],
      "accessors":[{"bufferView":0,"componentType":5126,"count":)" +
           accessorCount + R"(,"type":"VEC3"}],
      "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36}],
      "buffers":[{"byteLength":36,"uri":")" + data + R"("}]})";
}

class ModelTest : public testing_support::AssetFolderFixture {
protected:
    ModelTest() : AssetFolderFixture({"models", "materials", "scenes"}) {}
    void SetUp() override {
        AssetFolderFixture::SetUp();
        registerEngineTypes(TypeRegistry::instance());
    }
};

TEST_F(ModelTest, BadModelsAreRefusedWithWhatIsWrong) {
    const std::string jeep = shippedModel("Jeep.gltf");
    // Guards the "cut" case below: if the file were missing, half of it would be empty too and
    // would give the message for an empty file.
    ASSERT_GT(jeep.size(), 1000u);
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // The "binary cut" bytes are given an explicit length of 12 because they contain zeros, and a
    // string built from the bare literal would end at the first one.
    const Case cases[] = {
        {"empty", "", "the model file is empty"},
        {"a picture", "\x89PNG\r\n\x1a\n....", "not a glTF model"},
        {"cut", jeep.substr(0, jeep.size() / 2), "not a readable glTF 2.0 model"},
        {"binary cut", std::string("glTF\x02\x00\x00\x00\xff\x00\x00\x00", 12), "not a readable glTF 2.0 model"},
        {"outside file", triangle("3", "../../secret.bin"), "not a readable glTF 2.0 model"},
        {"past its buffer", triangle("4"), "reaches past the end of its buffer"},
        {"no elements", triangle("0"), "POSITION"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Model::fromMemory(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size(), error)) << c.name;
        EXPECT_THAT(error, HasSubstr(c.message)) << c.name;
    }
}

TEST_F(ModelTest, ATriangleIsMirroredIntoThisWorldsAxes) {
    const std::string t = triangle();
    std::string error;
    auto model = Model::fromMemory(reinterpret_cast<const std::uint8_t*>(t.data()), t.size(), error);
    ASSERT_TRUE(model) << error;
    ASSERT_EQ(model->meshes().size(), 1u);
    const Model::Submesh& s = model->meshes()[0].submeshes[0];
    ASSERT_EQ(s.vertices.size(), 3u);
    EXPECT_FLOAT_EQ(s.vertices[1].position[0], -1.0f); // glTF's +x is this world's left
    // Negating x turns the triangle inside out, so the last two indices are swapped, from 0, 1, 2
    // to 0, 2, 1, to keep the same side facing front.
    EXPECT_EQ(s.indices, (std::vector<std::uint32_t>{0, 2, 1}));
    // Node translations are mirrored like the vertices: [1, 2, 3] becomes x = -1, while z stays 3.
    EXPECT_FLOAT_EQ(model->nodes()[0].position.x, -1.0f);
    EXPECT_FLOAT_EQ(model->nodes()[0].position.z, 3.0f);
}

TEST_F(ModelTest, AModelsNodeTreeIsPlacedAsATemplateWithItsMaterials) {
    write("models/Jeep.gltf", shippedModel("Jeep.gltf"));
    // This is the only material file written, so the wheel's slot can resolve to it while the
    // body's materials find no file.
    write("materials/Tyre.yaml", "color: \"#1e1e1e\"\n");
    Scene& scene = runScene(R"(
objects:
  - name: Yard
    children:
      - template: models/Jeep.gltf
        name: Parked
        transform: { position: [5, 0, 0] }
)");
    // The placed object takes the name given in the scene, and the model's own nodes hang below
    // it, so they can be found by path.
    SceneObject* wheel = scene.find("/Yard/Parked/Jeep/Wheel Front Left");
    ASSERT_TRUE(wheel);
    auto* renderer = wheel->getComponent<MeshRenderer>();
    ASSERT_TRUE(renderer);
    ASSERT_TRUE(renderer->model);
    EXPECT_EQ(renderer->model->assetPath(), "models/Jeep.gltf");
    ASSERT_EQ(renderer->sharedMaterials().size(), 1u);
    EXPECT_EQ(renderer->sharedMaterials()[0]->assetPath(), "materials/Tyre.yaml");
    // The body's materials that have no file here are left empty (drawn white).
    auto* body = scene.find("/Yard/Parked/Jeep/Body")->getComponent<MeshRenderer>();
    // A material without a file still keeps its slot, so the body has two slots whether or not
    // they hold anything.
    ASSERT_EQ(body->sharedMaterials().size(), 2u);
    EXPECT_TRUE(!body->sharedMaterials()[0] || body->sharedMaterials()[0]->assetPath().empty());
    // The parent stands at x = 5 and its position carries down to the wheel, which may lie up to 2
    // units to the lower side of it.
    EXPECT_GT(wheel->transform().position().x, 5.0f - 2.0f);
}

} // namespace
