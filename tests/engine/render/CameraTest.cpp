/*
 * Checks which cameras are drawn and in what order, which one counts as the main camera, and how a
 * camera's matrices map a world point to the view. The tests build cameras as objects in the
 * fixture's world, then read the static queries again after each change of state.
 */
#include "support/WorldFixture.h"

#include "engine/data/Reflection.h"
#include "engine/render/Camera.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

class RenderCameraTest : public testing_support::WorldFixture {
protected:
    Camera& camera(const std::string& name, float depth, const std::string& tag = "Untagged") {
        SceneObject& o = world->createObject(name);
        o.setTag(tag);
        auto& c = o.addComponent<Camera>();
        // Depth is assigned after the component is added, so the drawing order has to follow the
        // field's present value, not the one it had at creation.
        c.depth = depth;
        return c;
    }
    static std::vector<std::string> names(const std::vector<Camera*>& cameras) {
        std::vector<std::string> out;
        for (const Camera* c : cameras) out.push_back(c->name());
        return out;
    }
};

TEST_F(RenderCameraTest, CamerasDrawInDepthOrderAndOnlyWhileEnabledAndActive) {
    camera("Arms", 1);
    camera("World", -1);
    camera("Overlay", 5);
    camera("Minimap", 1); // same depth as Arms, made later: drawn after it
    Camera& cutscene = camera("Cutscene", 0);
    EXPECT_THAT(names(Camera::allCameras()), ElementsAre("World", "Cutscene", "Arms", "Minimap", "Overlay"));

    cutscene.sceneObject().setActive(false);
    world->find("Overlay")->getComponent<Camera>()->setEnabled(false);
    EXPECT_THAT(names(Camera::allCameras()), ElementsAre("World", "Arms", "Minimap"));

    // Cutscene returns to its place by depth, 0 lying between World's -1 and Minimap's 1. Overlay
    // stays out because its component is still disabled.
    cutscene.sceneObject().setActive(true);
    world->destroyImmediate(*world->find("Arms"));
    EXPECT_THAT(names(Camera::allCameras()), ElementsAre("World", "Cutscene", "Minimap"));
}

TEST_F(RenderCameraTest, MainCameraIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    camera("Untagged", 0);
    EXPECT_EQ(Camera::main(), nullptr);
    // Both tagged cameras have depth 0, so the one made first is expected until it is disabled.
    Camera& gameplay = camera("Gameplay", 0, "MainCamera");
    Camera& spare = camera("Spare", 0, "MainCamera");
    EXPECT_EQ(Camera::main(), &gameplay);
    gameplay.setEnabled(false);
    EXPECT_EQ(Camera::main(), &spare);
    spare.sceneObject().setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderCameraTest, ViewLooksAlongTheObjectsForwardAxis) {
    Camera& c = camera("C", 0);
    c.transform().setPosition({0, 2, -10});
    c.transform().setEulerAngles({0, 90, 0}); // now facing +x
    const Matrix4x4 view = c.worldToCameraMatrix();
    // The point lies 5 units along +x from the camera at (0, 2, -10), so in view space it becomes
    // (0, 0, 5): positive z is ahead.
    const Vector3 ahead = view.multiplyPoint({5, 2, -10});
    EXPECT_NEAR(ahead.x, 0, 1e-4);
    EXPECT_NEAR(ahead.y, 0, 1e-4);
    EXPECT_NEAR(ahead.z, 5, 1e-4);
    // A point straight ahead projects to the centre of the view, inside the depth range.
    const Vector4 clip = c.projectionMatrix(16.0f / 9.0f) * Vector4(ahead.x, ahead.y, ahead.z, 1);
    EXPECT_NEAR(clip.x / clip.w, 0, 1e-4);
    EXPECT_GT(clip.z / clip.w, -1);
    EXPECT_LT(clip.z / clip.w, 1);
}

} // namespace
