/*
 * Builds rendering components from scene text and checks their fields, their lookups and the calls
 * that events make on them, then checks how a quality level is chosen. The fixture registers the
 * types first, because the scene and its events refer to components, fields and operations by
 * name. Tests then find objects by name in the running world and compare what the components
 * report with what was authored.
 */
#include "support/AssetFolderFixture.h"

#include "engine/Register.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/SpriteRenderer.h"

#include <fstream>

using namespace engine;

namespace {

// Calls an operation by name the way authored events and scheduled calls do.
class Caller : public Behaviour {
public:
    AuthoredEvent onFire;
    // Publishes onFire under the key that the scene text uses, which is how the authored call list
    // gets into the event.
    static void describe(TypeBuilder<Caller>& t) { t.field("onFire", &Caller::onFire); }
};

class RenderTypesTest : public testing_support::AssetFolderFixture {
protected:
    RenderTypesTest() : AssetFolderFixture({"scenes", "materials"}) {}
    void SetUp() override {
        AssetFolderFixture::SetUp();
        registerEngineTypes(TypeRegistry::instance());
        registerRenderTypes(TypeRegistry::instance());
        TypeRegistry::instance().add<Caller>();
    }
};

TEST_F(RenderTypesTest, EveryRenderingComponentIsAuthoredFromASceneAndCalledFromEvents) {
    // Written before the scene runs, since the Path object refers to this material by its path.
    write("materials/Line.yaml", "color: [0, 1, 0, 1]\n");
    runScene(R"(
objects:
  - name: Main Camera
    tag: MainCamera
    components:
      - { type: Camera, fieldOfView: 100, nearClipPlane: 0.05, farClipPlane: 500, depth: -1, clearFlags: SolidColor }
  - name: Arms Camera
    components: [{ type: Camera, depth: 1, clearFlags: Depth, fieldOfView: 55 }]
  - name: Sun
    components: [{ type: Light, lightType: Point, intensity: 1.5, color: [1, 0.9, 0.8, 1] }]
  - name: Footprint
    components: [{ type: SpriteRenderer, color: [1, 0, 0, 0.5], size: [0.3, 0.6] }]
  - name: Path
    components: [{ type: LineRenderer, positions: [[0, 0, 0], [0, 0, 5]], width: 0.5, sharedMaterial: materials/Line.yaml }]
  - name: Smoke
    components: [{ type: ParticleSystem, playOnAwake: false, rateOverTime: 0, maxParticles: 50 }]
  - name: Post Processing Volume
    components: [{ type: PostProcessVolume, depthOfField: { enabled: true, focusDistance: 2 } }]
  - name: Trigger
    components:
      - type: Caller
        onFire:
          - { target: /Smoke, call: ParticleSystem.emit, arg: 12 }
          - { target: /Sun, call: Light.setEnabled, arg: false }
)");

    Camera* main = Camera::main();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->name(), "Main Camera");
    EXPECT_FLOAT_EQ(main->fieldOfView, 100);
    EXPECT_EQ(main->clearFlags, CameraClearFlags::SolidColor);
    // Arms Camera is expected second: its depth of 1 is above the main camera's -1, and it is also
    // authored later.
    ASSERT_EQ(Camera::allCameras().size(), 2u);
    EXPECT_EQ(Camera::allCameras()[1]->name(), "Arms Camera");

    EXPECT_FLOAT_EQ(world->find("Sun")->getComponent<Light>()->intensity, 1.5f);
    // The scene key is lightType, because type already names the component there; it fills the
    // field called type.
    EXPECT_EQ(world->find("Sun")->getComponent<Light>()->type, LightType::Point);
    auto* sprite = world->find("Footprint")->getComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->tint(), Color(1, 0, 0, 0.5f));
    auto* line = world->find("Path")->getComponent<LineRenderer>();
    EXPECT_EQ(line->positionCount(), 2);
    // The scene gives the line no colour of its own, so the green comes from the material's [0, 1,
    // 0, 1].
    EXPECT_EQ(line->drawColor(), Color::green());
    auto* volume = world->find("Post Processing Volume")->getComponent<PostProcessVolume>();
    EXPECT_TRUE(volume->depthOfField.enabled);
    EXPECT_EQ(PostProcessVolume::winning(), volume);

    // Both authored calls take effect before invoke returns, with no frame in between. Smoke
    // neither plays on awake nor has an emission rate, so its 12 particles can only come from the
    // call, and they fit under its limit of 50.
    world->find("Trigger")->getComponent<Caller>()->onFire.invoke();
    EXPECT_EQ(world->find("Smoke")->getComponent<ParticleSystem>()->particleCount(), 12);
    EXPECT_FALSE(world->find("Sun")->getComponent<Light>()->enabled());
}

TEST_F(RenderTypesTest, QualityLevelsAreClampedAndANewWorldStartsAtTheDefault) {
    QualitySettings::setQualityLevel(5);
    EXPECT_EQ(QualitySettings::qualityLevel(), 5);
    EXPECT_EQ(QualitySettings::levelName(5), "Ultra");
    // Level 5 is the highest, so 9 ends up there and is logged, while -1 below ends up at 0.
    QualitySettings::setQualityLevel(9);
    EXPECT_EQ(QualitySettings::qualityLevel(), 5);
    EXPECT_TRUE(logged("Quality level 9 does not exist"));
    QualitySettings::setQualityLevel(-1);
    EXPECT_EQ(QualitySettings::qualityLevel(), 0);
    // An unknown name is reported by the return value. The known name that follows then moves the
    // level from 0 to 4.
    EXPECT_FALSE(QualitySettings::setQualityLevelByName("Potato"));
    EXPECT_TRUE(QualitySettings::setQualityLevelByName("Very High"));
    EXPECT_EQ(QualitySettings::qualityLevel(), 4);

    // The old world is destroyed before the new one is built; assigning alone would construct the
    // second while the first still existed. The level stands at 4 here, so the check below shows
    // that the new world resets it.
    world.reset();
    world = std::make_unique<World>();
    EXPECT_EQ(QualitySettings::qualityLevel(), QualitySettings::defaultLevel);
}

} // namespace
