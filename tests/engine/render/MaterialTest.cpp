/*
 * Checks how renderers share materials, when a renderer gets a copy of its own, and how materials
 * are read from files. Renderers hold shared pointers, so a change to a shared material shows in
 * each renderer holding it, until material() or materials() puts a private copy in the slot. The
 * file tests write YAML into the fixture's asset folder and load it through a scene or straight
 * from the asset database.
 */
#include "support/AssetFolderFixture.h"

#include "engine/Register.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RegisterRender.h"

#include <gmock/gmock.h>

#include <fstream>

using namespace engine;
using ::testing::HasSubstr;

namespace {

class RenderMaterialTest : public testing_support::AssetFolderFixture {
protected:
    RenderMaterialTest() : AssetFolderFixture({"materials", "scenes"}) {}
    void SetUp() override {
        AssetFolderFixture::SetUp();
        // The registry is a single shared instance and this runs before each test, so registering
        // the same types again has to be harmless.
        registerEngineTypes(TypeRegistry::instance());
        registerRenderTypes(TypeRegistry::instance());
    }
    MeshRenderer& renderer(const std::string& name, std::shared_ptr<Material> shared) {
        auto& r = world->createObject(name).addComponent<MeshRenderer>();
        r.setSharedMaterial(std::move(shared));
        return r;
    }
};

TEST_F(RenderMaterialTest, SharedMaterialChangesReachEveryRendererButAnInstanceStaysWithItsRenderer) {
    auto body = std::make_shared<Material>("Body");
    body->setColor(Color::red());
    auto& a = renderer("A", body);
    auto& b = renderer("B", body);

    // Tinting the shared material: both renderers draw the new colour.
    a.sharedMaterial()->setColor(Color::green());
    EXPECT_EQ(b.drawColor(), Color::green());

    // A's own copy: made once, named after the original, holding its values.
    Material& own = a.material();
    // Holding the first copy keeps it alive after its slot is reassigned. Without this, the later
    // copy could be allocated at the freed address and the last check, which compares addresses,
    // could fail by chance.
    const std::shared_ptr<Material> ownHeld = a.sharedMaterial();
    EXPECT_EQ(&own, &a.material());
    EXPECT_EQ(own.name(), "Body (Instance)");
    EXPECT_TRUE(own.isInstance());
    EXPECT_EQ(own.color(), Color::green());
    EXPECT_EQ(a.sharedMaterial().get(), &own) << "the copy takes the slot";

    own.setColor(Color::blue());
    own.setFloat("_Cutoff", 0.4f);
    EXPECT_EQ(a.drawColor(), Color::blue());
    EXPECT_EQ(b.drawColor(), Color::green());
    // A property set on the copy is not added to the original, so the two keep separate property
    // sets as well as separate colours.
    EXPECT_FALSE(body->hasProperty("_Cutoff"));

    // Later changes to the shared material no longer reach A.
    body->setColor(Color::white());
    EXPECT_EQ(a.drawColor(), Color::blue());
    EXPECT_EQ(b.drawColor(), Color::white());

    // Putting a shared material back ends the copy; the next material() copies afresh.
    a.setSharedMaterial(body);
    EXPECT_EQ(a.sharedMaterial(), body);
    EXPECT_NE(&a.material(), ownHeld.get());
}

TEST_F(RenderMaterialTest, SlotsOutOfRangeAreErrorsAndAnEmptyRendererGetsADefaultCopy) {
    auto& r = world->createObject("R").addComponent<MeshRenderer>();
    EXPECT_EQ(r.materialCount(), 0);
    EXPECT_EQ(r.drawColor(), Color::white());
    // Reading the count or the colour creates nothing: a renderer without slots reports 0 and
    // draws white. Calling material() is what fills slot 0, with a copy of the default material.
    EXPECT_EQ(r.material().name(), "Default-Material (Instance)");
    EXPECT_EQ(r.materialCount(), 1);
    // There is one slot now, so 0 is the only valid index. Setting a slot out of range throws as
    // well and does not grow the list.
    EXPECT_THROW(r.materialAt(1), std::out_of_range);
    EXPECT_THROW(r.setMaterialAt(-1, nullptr), std::out_of_range);

    auto lens = std::make_shared<Material>("Lens");
    auto hidden = std::make_shared<Material>("Hidden");
    r.setSharedMaterials({nullptr, nullptr, lens});
    r.setMaterialAt(2, hidden);
    EXPECT_EQ(r.sharedMaterials()[2], hidden);
    // Every slot gets its own copy from materials().
    const auto& copies = r.materials();
    ASSERT_EQ(copies.size(), 3u);
    // The copy is made from what the slot holds at the time of the call. Slot 2 started with Lens
    // and was changed to Hidden, so the name comes from Hidden.
    EXPECT_EQ(copies[2]->name(), "Hidden (Instance)");
}

TEST_F(RenderMaterialTest, PropertiesReadAsTheDeviceDoes) {
    Material m("M");
    // Reading a property that was never set is not an error: a number gives 0 and a colour gives
    // the clear colour.
    EXPECT_FLOAT_EQ(m.getFloat("_Missing"), 0.0f);
    EXPECT_EQ(m.getColor("_Missing"), Color::clear());
    m.setColor("_Color", Color::red());
    EXPECT_EQ(m.color(), Color::red()) << "_Color is the main colour";
    m.setColor("_EmissionColor", Color::blue());
    m.setColor("_EmissionColor", Color::green());
    EXPECT_EQ(m.getColor("_EmissionColor"), Color::green());
    // Three colours were set but one entry remains: "_Color" goes to the main colour and is not
    // listed here, and the second "_EmissionColor" replaces the first. hasProperty still answers
    // for "_Color".
    EXPECT_EQ(m.colors().size(), 1u);
    EXPECT_TRUE(m.hasProperty("_Color"));
}

TEST_F(RenderMaterialTest, MaterialFilesLoadOnceAndAreSharedByTheRenderersThatNameThem) {
    write("materials/Dirty.yaml", R"(
color: [0.5, 0.25, 0, 1]
mainTexture: dirt
mainTextureOffset: [0.25, 0.5]
floats: { _Cutoff: 0.1 }
colors: { _EmissionColor: [1, 0, 0, 1] }
)");
    // The two objects name the same file through different fields, a list of materials and a
    // single shared one, and both have to end at the same loaded object.
    runScene(R"(
objects:
  - name: Body
    components: [{ type: MeshRenderer, mesh: Capsule, materials: [materials/Dirty.yaml] }]
  - name: Door
    components: [{ type: MeshRenderer, sharedMaterial: materials/Dirty.yaml }]
)");

    auto* body = world->find("Body")->getComponent<MeshRenderer>();
    auto* door = world->find("Door")->getComponent<MeshRenderer>();
    EXPECT_EQ(body->mesh, PrimitiveMesh::Capsule);
    ASSERT_TRUE(body->sharedMaterial());
    // This compares pointers, so two separate loads with equal contents would fail here.
    EXPECT_EQ(body->sharedMaterial(), door->sharedMaterial());
    const Material& m = *body->sharedMaterial();
    // The file gives no name, so the material takes it from the file name without the extension.
    EXPECT_EQ(m.name(), "Dirty");
    EXPECT_EQ(m.assetPath(), "materials/Dirty.yaml");
    EXPECT_EQ(m.color(), Color(0.5f, 0.25f, 0, 1));
    EXPECT_EQ(m.mainTexture(), "dirt");
    EXPECT_EQ(m.mainTextureOffset(), Vector2(0.25f, 0.5f));
    EXPECT_FLOAT_EQ(m.getFloat("_Cutoff"), 0.1f);
    EXPECT_EQ(m.getColor("_EmissionColor"), Color::red());

    // The game raises the cutoff on the shared material: the other renderer sees it.
    body->sharedMaterial()->setFloat("_Cutoff", 0.9f);
    EXPECT_FLOAT_EQ(door->sharedMaterial()->getFloat("_Cutoff"), 0.9f);
}

TEST_F(RenderMaterialTest, BadMaterialFilesAreReportedWithTheirPlaceAndNothingLoads) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each text is well-formed YAML that is wrong in its meaning: an unknown key, a list where a
    // map belongs, a word for a number, another asset type, and a list at the top level.
    const Case cases[] = {
        {"colour: [1, 0, 0]\n", "unknown material key 'colour'"},
        {"floats: [1, 2]\n", "'floats' must be a map"},
        {"floats: { _Cutoff: high }\n", "floats._Cutoff"},
        {"type: FeelPreset\n", "holds a Material"},
        {"- 1\n- 2\n", "must be a map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        write("materials/Bad.yaml", c.text);
        // Every case writes to the same path, so the cache is cleared to make the load read the
        // new text.
        db->clearCache();
        LoadContext ctx("test", db.get());
        auto m = db->load<Material>("materials/Bad.yaml", ctx);
        EXPECT_FALSE(m);
        ASSERT_FALSE(ctx.ok());
        std::string all;
        // The errors are joined so that the message and the file name are found whichever entry
        // holds them.
        for (const auto& e : ctx.errors()) all += e.text() + "\n";
        EXPECT_THAT(all, HasSubstr(c.message));
        EXPECT_THAT(all, HasSubstr("Bad.yaml"));
    }
}

TEST_F(RenderMaterialTest, CopiedRenderersShareTheOriginalsMaterials) {
    auto body = std::make_shared<Material>("Body");
    auto& original = renderer("Original", body);
    original.mesh = PrimitiveMesh::Sphere;
    SceneObject& copy = instantiate(original.sceneObject());
    auto* r = copy.getComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->mesh, PrimitiveMesh::Sphere);
    // Pointer equality shows that instantiating a renderer copies the reference to the material
    // and makes no instance of it.
    EXPECT_EQ(r->sharedMaterial(), body);
}

} // namespace
