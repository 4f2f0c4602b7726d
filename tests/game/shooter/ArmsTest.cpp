/*
 * Plays arms animations in a built scene and checks what they cause elsewhere: clip events and
 * state callbacks reach the character and its weapon, an arm is posed onto a target, helper
 * components follow a transform or face the camera, and a display model drops its magazine.
 * ArmsTest builds an armed player from YAML text and keeps pointers to the character and the arms'
 * animator; KinematicsTest extends it with a bone rig. The tests then advance whole frames, 60 to
 * the second, so a frame count stands for a time in the clip.
 */
#include "support/GameFixture.h"

#include <string>
#include <vector>

#include "engine/data/ObjectTemplate.h"
#include "engine/data/Reflection.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "game/shooter/AnimationReceiver.h"
#include "game/shooter/Bootstraper.h"
#include "game/shooter/CharacterAnimationEventHandler.h"
#include "game/shooter/CharacterDemonstration.h"
#include "game/shooter/CharacterKinematics.h"
#include "game/shooter/CopyTransform.h"
#include "game/shooter/FaceCamera.h"
#include "tests/game/weapons/ArmedCharacter.h"

using weapons_test::ArmedCharacter;
using weapons_test::controllerFromText;

namespace {

class ArmsTest : public testing_support::GameFixture {
protected:
    // The order counts: root is in place before the base set-up runs, and Initialize comes last
    // because it adds the Sound Manager object to the world.
    void SetUp() override {
        root = RIDGELINE_SOURCE_DIR "/assets";
        GameFixture::SetUp();
        game::Bootstraper::Initialize();
    }
    // The armed player, with an arms object under it that plays `arms` and relays its events.
    void armedWithArms(const std::string& arms, bool withWeapon = true) {
        loadBuiltScene("Range", [arms, withWeapon](engine::Scene& scene) {
            // The braces differ in meaning: {{}} is a list with one default weapon setup, {} is an
            // empty list and gives a player without a weapon.
            weapons_test::armedPlayer(withWeapon ? std::vector<weapons_test::WeaponSetup>{{}}
                                                 : std::vector<weapons_test::WeaponSetup>{})(scene);
            engine::SceneObject& armsObject = scene.find("Player")->createChild("Arms");
            armsObject.addComponent<engine::Animator>().setRuntimeAnimatorController(controllerFromText(arms));
            armsObject.addComponent<game::CharacterAnimationEventHandler>();
        });
        frames(1);
        character = world->find("Player")->getComponent<ArmedCharacter>();
        armsAnimator = world->find("Arms")->getComponent<engine::Animator>();
    }
    // Both point into the scene loaded last. Each call of armedWithArms sets them again, so a test
    // that builds scenes in a loop has to read them after the call.
    ArmedCharacter* character = nullptr;
    engine::Animator* armsAnimator = nullptr;
};

TEST_F(ArmsTest, AReloadClipFillsTheMagazineAndEndsTheReloadThroughTheCharacter) {
    armedWithArms(R"(
layers:
  - name: Layer Actions
    states:
      - { name: Default, loop: true }
      - name: Reload
        length: 1.0
        events: [{ time: 0.6, function: OnAmmunitionFill, int: 0 }, { time: 0.95, function: OnAnimationEndedReload }]
        transitions: [{ to: Default, exitTime: 1 }]
)");
    // Twelve shots leave 18 of 30 rounds. At 0.5 s the fill event at 0.6 has not come yet; by 1 s
    // both it and the end event at 0.95 have been relayed, so the magazine is full and "reload" is
    // recorded exactly once.
    for (int i = 0; i < 12; ++i) character->weapon()->Fire(1.0f);
    armsAnimator->play("Reload", 0, 0.0f);
    frames(30); // 0.5 s
    EXPECT_EQ(character->weapon()->GetAmmunitionCurrent(), 18);
    EXPECT_TRUE(character->ends.empty());
    frames(30);
    EXPECT_EQ(character->weapon()->GetAmmunitionCurrent(), 30);
    EXPECT_EQ(character->ends, std::vector<std::string>{"reload"});
}

TEST_F(ArmsTest, TheBoltStatePlaysBoltActionOnTheEquippedWeapon) {
    armedWithArms(R"(
layers:
  - name: Layer Actions
    states:
      - { name: Default, loop: true }
      - name: Bolt Action
        length: 0.5
        callbacks: [{ type: BoltBehaviour }]
        events: [{ time: 0.5, function: OnAnimationEndedBolt }]
        transitions: [{ to: Default, exitTime: 1 }]
)");
    armsAnimator->play("Bolt Action", 0, 0.0f);
    frames(2);
    // The test plays only the arms' state; it is the BoltBehaviour callback that starts the state
    // of the same name on the weapon's own animator.
    EXPECT_EQ(character->weapon()->GetAnimator()->getCurrentStateName(0), "Bolt Action");
    // The end event sits at 0.5, the very end of the clip, where the exit transition is due as
    // well. It must still be sent, and once only; 42 frames are 0.7 s, well past that point.
    frames(40);
    EXPECT_EQ(character->ends, std::vector<std::string>{"bolt"});
}

const char* const kMeleeArms = R"(
layers:
  - name: Layer Actions Arm Left
    states:
      - { name: Default, loop: true }
      - name: Knife Attack
        length: 1.0
        callbacks: [{ type: PlaySoundCharacterBehaviour, soundType: Melee, delay: 0.2 }]
        transitions: [{ to: Default, exitTime: 1 }]
)";

// The delay is 0.2 s, so at 6 frames (0.1 s) there is no sound object and at 15 frames (0.25 s)
// there is one, still present because the clip lasts 0.5 s. Each pass loads a new scene, which
// removes the source of the pass before.
TEST_F(ArmsTest, AMeleeSoundPlaysItsDelayLaterAndNotWithoutAWeapon) {
    for (const bool withWeapon : {true, false}) {
        SCOPED_TRACE(withWeapon ? "armed" : "no weapon");
        armedWithArms(kMeleeArms, withWeapon);
        character->melee = {engine::AudioClip::silent("Knife", 0.5f)};
        armsAnimator->play("Knife Attack", 0, 0.0f);
        frames(6); // 0.1 s
        EXPECT_EQ(world->find("Audio Source -> Knife"), nullptr);
        frames(9);
        EXPECT_EQ(world->find("Audio Source -> Knife") != nullptr, withWeapon);
    }
}

// An arm of two unit bones bent at the elbow: shoulder at the origin, elbow at (1, 0, 0), hand at
// (1, 1, 0); the left-hand target somewhere else, within reach.
class KinematicsTest : public ArmsTest {
protected:
    // The weight goes in as the default of the "Alpha IK Hand Left" parameter, so
    // CharacterKinematics gets it through the animator, not from a field. May be called more than
    // once in a test; each call replaces the scene.
    void rig(float alpha, engine::Vector3 handAt, engine::Vector3 target, bool withHint = false) {
        loadBuiltScene("Rig", [=](engine::Scene& scene) {
            engine::SceneObject& arms = scene.createRoot("Arms");
            auto& animator = arms.addComponent<engine::Animator>();
            animator.setRuntimeAnimatorController(controllerFromText(
                "parameters:\n  - { name: Alpha IK Hand Left, type: float, default: " + std::to_string(alpha) +
                " }\n  - { name: Alpha IK Hand Right, type: float }\n"
                "layers:\n  - name: Base Layer\n    states: [{ name: Idle, loop: true }]\n"));
            engine::SceneObject& upper = arms.createChild("Upper");
            engine::SceneObject& lower = upper.createChild("Lower");
            lower.transform().setLocalPosition({1, 0, 0});
            engine::SceneObject& hand = lower.createChild("Hand");
            // handAt is a position in the world, but the hand hangs under the elbow at (1, 0, 0),
            // hence the subtraction: (1, 1, 0) becomes the local offset (0, 1, 0), a right angle,
            // and (2, 0, 0) becomes (1, 0, 0), a straight arm.
            hand.transform().setLocalPosition(handAt - engine::Vector3{1, 0, 0});
            engine::SceneObject& socket = scene.createRoot("Socket");
            socket.transform().setPosition(target);
            // The turn gives the target a rotation that differs from the hand's own, so a test can
            // tell whether the hand took it over.
            socket.transform().setRotation(engine::Quaternion::euler(0, 90, 0));
            auto& k = arms.addComponent<game::CharacterKinematics>();
            k.characterAnimator = &animator;
            k.armLeftHierarchy = {&upper.transform(), &lower.transform(), &hand.transform()};
            k.armLeftTarget = &socket.transform();
            if (withHint) {
                engine::SceneObject& pole = scene.createRoot("Hint");
                // The hint lies off the plane z = 0 that holds the arm and the straight arm's
                // goal, so the elbow's z alone shows whether it had an effect.
                pole.transform().setPosition({1, 0, 1});
                k.hint = &pole.transform();
                k.weightHint = 1.0f;
            }
        });
        frames(2);
    }
    engine::Vector3 at(const char* name) { return world->find(name)->transform().position(); }
};

void expectNear(engine::Vector3 got, engine::Vector3 want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST_F(KinematicsTest, AtAlphaZeroTheArmStaysAsAnimatedAtOneTheHandIsOnItsTarget) {
    rig(0.0f, {1, 1, 0}, {1.2f, 0.3f, 0.5f});
    // At weight 0 the pose must not be touched, hence a tolerance a thousand times tighter than
    // the default.
    expectNear(at("Hand"), {1, 1, 0}, 1e-6f);
    expectNear(at("Lower"), {1, 0, 0}, 1e-6f);

    // The target is sqrt(1.44 + 0.09 + 0.25), about 1.33, from the shoulder. That is less than the
    // arm's full length of 2, so the hand can reach it without stretching a bone.
    rig(1.0f, {1, 1, 0}, {1.2f, 0.3f, 0.5f});
    expectNear(at("Hand"), {1.2f, 0.3f, 0.5f});
    EXPECT_NEAR((at("Lower") - at("Upper")).magnitude(), 1.0f, 1e-4f) << "bones keep their lengths";
    EXPECT_NEAR((at("Hand") - at("Lower")).magnitude(), 1.0f, 1e-4f);
    const engine::Quaternion hand = world->find("Hand")->transform().rotation();
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped; a magnitude of 1 means equal rotations.
    EXPECT_GT(std::abs(engine::Quaternion::dot(hand, engine::Quaternion::euler(0, 90, 0))), 0.9999f)
        << "and turned as the target";
}

TEST_F(KinematicsTest, AStraightArmBendsTowardTheHintOrElseInThePlaneOfTheGoal) {
    // Shoulder, elbow and hand lie on one line here, so the pose itself defines no plane to bend
    // in and the solver has to take one from elsewhere.
    rig(1.0f, {2, 0, 0}, {1, 0.5f, 0});
    expectNear(at("Hand"), {1, 0.5f, 0});
    EXPECT_NEAR(at("Lower").z, 0.0f, 1e-4f) << "no hint: the elbow stays in the plane of the goal";

    rig(1.0f, {2, 0, 0}, {1, 0.5f, 0}, true);
    expectNear(at("Hand"), {1, 0.5f, 0});
    // The goal is sqrt(1.25), about 1.12, away, so with unit bones the elbow stands sqrt(1 -
    // 0.3125), about 0.83, off the line from shoulder to goal. A z above 0.3 shows that a good
    // part of that points toward the hint.
    EXPECT_GT(at("Lower").z, 0.3f) << "the elbow swings toward the hint at z = 1";
}

TEST_F(KinematicsTest, WithoutAControllerTheMissingReferenceIsReportedOnce) {
    rig(1.0f, {1, 1, 0}, {1.2f, 0.3f, 0.5f});
    // The reference is cleared after the rig has already run. Three frames then pass without it,
    // and the message may appear once, not once per frame.
    world->find("Arms")->getComponent<game::CharacterKinematics>()->characterAnimator = {};
    frames(3);
    EXPECT_EQ(capture->count(" on SceneObject Arms has missing references, and will not correctly function."), 1);
}

TEST_F(ArmsTest, TransformHelpersFollowATransformAndFaceTheMainCamera) {
    loadBuiltScene("Helpers", [](engine::Scene& scene) {
        engine::SceneObject& source = scene.createRoot("Source");
        source.transform().setPosition({1, 2, 3});
        source.transform().setRotation(engine::Quaternion::euler(0, 45, 0));
        source.transform().setLocalScale({2, 2, 2});
        engine::SceneObject& follower = scene.createRoot("Follower");
        follower.addComponent<game::CopyTransform>().copy = &source.transform();
        engine::SceneObject& camera = scene.createRoot("Camera");
        camera.setTag("MainCamera");
        camera.addComponent<engine::Camera>();
        camera.transform().setPosition({0, 0, -10});
        scene.createRoot("Sign").addComponent<game::FaceCamera>();
    });
    frames(2);
    engine::Transform& follower = world->find("Follower")->transform();
    expectNear(follower.position(), {1, 2, 3});
    expectNear(follower.localScale(), {2, 2, 2});
    // The sign stands at the origin and the camera at z = -10, so facing it means looking along
    // (0, 0, -1).
    expectNear(world->find("Sign")->transform().forward(), {0, 0, -1});
}

// The receiver passes the clip's events on to the demonstration component. OnDropMagazine(0) hides
// the model's magazine and leaves a loose one in its place, and OnDropMagazine(1) shows the
// model's own again without removing the loose one.
TEST_F(ArmsTest, ADisplayModelDropsALooseCopyOfItsMagazineForFiveSeconds) {
    loadBuiltScene("Showcase", [](engine::Scene& scene) {
        engine::SceneObject& model = scene.createRoot("Model");
        engine::SceneObject& magazine = model.createChild("Magazine");
        magazine.transform().setPosition({0, 1, 0});
        magazine.addComponent<engine::MeshRenderer>().mesh = engine::PrimitiveMesh::Cylinder;
        auto& demonstration = model.addComponent<game::CharacterDemonstration>();
        demonstration.magazineTransform = &magazine.transform();
        demonstration.templateMagazine =
            engine::AssetDatabase::current()->load<engine::ObjectTemplate>("templates/weapons/LooseMagazine.yaml");
        model.addComponent<game::AnimationReceiver>().characterDemonstration = &demonstration;
    });
    auto* receiver = world->find("Model")->getComponent<game::AnimationReceiver>();
    receiver->OnAnimationEndedReload(); // accepted, nothing happens
    receiver->OnDropMagazine(0);
    EXPECT_EQ(world->find("Magazine"), nullptr) << "hidden";
    engine::SceneObject* loose = world->find("Loose Magazine");
    ASSERT_NE(loose, nullptr);
    expectNear(loose->transform().position(), {0, 1, 0});
    EXPECT_EQ(loose->getComponent<engine::MeshRenderer>()->mesh, engine::PrimitiveMesh::Cylinder);
    receiver->OnDropMagazine(1);
    EXPECT_NE(world->find("Magazine"), nullptr) << "shown again";
    // 240 frames are 4 s, when the loose magazine must still lie there; the 61 that follow make
    // 301, one more than the 300 frames of its five seconds.
    frames(4 * 60);
    EXPECT_NE(world->find("Loose Magazine"), nullptr);
    frames(61);
    EXPECT_EQ(world->find("Loose Magazine"), nullptr) << "gone after 5 s";
}

} // namespace
