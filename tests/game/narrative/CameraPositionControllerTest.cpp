/*
 * Drives a cutscene camera through three authored shots and checks which of the two cameras is on,
 * where the cutscene camera stands and what it aims at. The set-up builds the gameplay objects, an
 * inactive camera with its look-at component, and a controller whose list holds the shots. The
 * tests then go through the controller's published instance, stepping frames where the aim has to
 * be applied.
 */
#include "tests/game/narrative/NarrativeFixture.h"

#include "game/narrative/CameraPositionController.h"

using namespace engine;
using game::CameraLookAtTarget;
using game::CameraPositionController;

namespace {

// Positions and directions both go through this, so the tolerance of 0.001 counts world units for
// one and unit-vector difference for the other.
bool near(Vector3 a, Vector3 b) { return Vector3::distance(a, b) < 1e-3f; }
// Whether `t` points straight at `target`.
bool facing(const Transform& t, const Transform& target) {
    // Both vectors have length one, so the dot product is the cosine of the angle between them;
    // 0.9999 allows about 0.8 degrees.
    return Vector3::dot(t.forward(), (target.position() - t.position()).normalized()) > 0.9999f;
}

class NarrativeCameraShots : public narrative_test::NarrativeFixture {
protected:
    void SetUp() override {
        NarrativeFixture::SetUp();
        loadBuiltScene("Shots", [&](Scene& s) {
            gameplay = addGameplay(s);
            camera = &s.createRoot("CutsceneCamera");
            camera->setActive(false);
            look = &camera->addComponent<CameraLookAtTarget>();
            auto& controller = s.createRoot("CameraShots").addComponent<CameraPositionController>();
            controller.objectiveCam = *camera;
            // Shot 0 aims at the truck, shot 1 at the gate, shot 2 is a still shot.
            truck = &s.createRoot("Truck").transform();
            truck->setPosition({10, 0, 10});
            gate = &s.createRoot("Gate").transform();
            gate->setPosition({-20, 5, 0});
            const struct {
                Vector3 at, euler;
                bool aim;
                Transform* target;
            } shots[] = {{{0, 2, 0}, {}, true, truck}, {{5, 3, -5}, {}, true, gate}, {{1, 8, 1}, {30, 45, 0}, false, nullptr}};
            // The order of pushing gives the shot its index, which the tests pass to the
            // controller and to shotPose.
            for (const auto& shot : shots) {
                Transform& pose = s.createRoot("Shot").transform();
                pose.setPosition(shot.at);
                pose.setEulerAngles(shot.euler);
                controller.transformsWithTypes.push_back({pose, shot.aim, shot.target});
            }
        });
    }
    CameraPositionController& shots() { return *CameraPositionController::Instance; }
    Transform& shotPose(int i) { return *shots().transformsWithTypes[static_cast<std::size_t>(i)].camTransform; }

    Gameplay gameplay;
    SceneObject* camera = nullptr;
    CameraLookAtTarget* look = nullptr;
    Transform* truck = nullptr;
    Transform* gate = nullptr;
};

TEST_F(NarrativeCameraShots, ShotsSwitchCamerasAimOrHoldStillAndTurnOffReturns) {
    ASSERT_EQ(shots().lookAtTarget.get(), look);

    shots().setCameraPosition(0);
    EXPECT_FALSE(gameplay.mainCamera->activeSelf());
    EXPECT_TRUE(camera->activeSelf());
    EXPECT_TRUE(near(camera->transform().position(), shotPose(0).position()));
    EXPECT_TRUE(look->enabled());
    // Pose, cameras and the enabled flag are checked straight after the call, but the turn towards
    // the truck is checked after a frame.
    frames(1);
    EXPECT_TRUE(facing(camera->transform(), *truck));

    // A still shot: the shot's own pose, kept; the look-at off but still holding the truck.
    shots().setCameraPosition(2);
    // Several frames pass so that a look-at still running would have turned the camera away from
    // the authored 30, 45, 0 rotation.
    frames(3);
    EXPECT_TRUE(near(camera->transform().position(), shotPose(2).position()));
    EXPECT_TRUE(near(camera->transform().forward(), shotPose(2).forward()));
    EXPECT_FALSE(look->enabled());
    EXPECT_EQ(look->target.get(), truck);

    // The next aimed shot switches aiming back on with its own target.
    shots().setCameraPosition(1);
    frames(1);
    EXPECT_TRUE(look->enabled());
    EXPECT_EQ(look->target.get(), gate);
    EXPECT_TRUE(facing(camera->transform(), *gate));
    EXPECT_FALSE(gameplay.mainCamera->activeSelf());

    shots().turnOffCamera();
    EXPECT_FALSE(camera->activeSelf());
    EXPECT_TRUE(gameplay.mainCamera->activeSelf());
}

TEST_F(NarrativeCameraShots, WatchPoseAimsWithoutSwitchingCameras) {
    // The target is set separately because setLookAtTargetCam receives just a pose; the camera
    // moves and aims while the gameplay camera stays the active one.
    shots().setTarget(*gate);
    shots().setLookAtTargetCam(shotPose(2));
    EXPECT_TRUE(near(camera->transform().position(), shotPose(2).position()));
    EXPECT_TRUE(look->enabled());
    EXPECT_EQ(look->target.get(), gate);
    EXPECT_FALSE(camera->activeSelf());
    EXPECT_TRUE(gameplay.mainCamera->activeSelf());
}

TEST_F(NarrativeCameraShots, AShotThatIsNotAuthoredIsReportedAndChangesNothing) {
    // With three shots the valid indices are 0 to 2, so 3 is the first one past the end and -1
    // lies just before the start.
    for (int index : {3, -1}) {
        shots().setCameraPosition(index);
        EXPECT_TRUE(logged("no camera shot " + std::to_string(index)));
    }
    EXPECT_TRUE(gameplay.mainCamera->activeSelf());
    EXPECT_FALSE(camera->activeSelf());
}

} // namespace
