/*
 * Loads a scene from YAML and fires one authored event to prove that the components can be set up
 * and called purely from scene data. A small test component holds the event; invoking it moves the
 * camera to a shot, starts the black-out, shows a text and stops a badge. The type must be
 * registered before the scene loads, and the game manager must be published before the event
 * fires, since the camera call switches the gameplay camera off.
 */
#include "tests/game/narrative/NarrativeFixture.h"
#include "support/AssetFolderFixture.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/ui/Text.h"
#include "game/app/AnimateText.h"
#include "game/narrative/CameraPositionController.h"
#include "game/narrative/StartingAnimHandler.h"
#include "game/narrative/UIPopUpAnimationHandler.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace engine;

namespace {

// Stands for whatever fires a level's authored event (a trigger, a timed sequence).
class Cue : public Behaviour {
public:
    AuthoredEvent onCue;
    // The described name is what lets the scene file fill this field with its list of targets,
    // calls and arguments.
    static void describe(TypeBuilder<Cue>& t) { t.field("onCue", &Cue::onCue); }
};

// The event's entries address their targets by scene path and include an inactive one, the coin
// text. The arguments cover a number, a string and none at all.
constexpr const char* gameplayScene = R"(
objects:
  - name: MainCamera
  - name: CutsceneCamera
    active: false
    components: [{ type: CameraLookAtTarget }]
  - name: Targets
    children:
      - { name: Truck, transform: { position: [10, 0, 10] } }
  - name: Shots
    children:
      - { name: Overview, transform: { position: [0, 30, 0], rotation: [90, 0, 0] } }
      - { name: TruckCloseUp, transform: { position: [8, 2, 4] } }
  - name: CameraShots
    components:
      - type: CameraPositionController
        objectiveCam: /CutsceneCamera
        transformsWithTypes:
          - { camTransform: /Shots/Overview, isLookAtTarget: false }
          - { camTransform: /Shots/TruckCloseUp, isLookAtTarget: true, target: /Targets/Truck }
  - name: Canvas
    components: [{ type: RectTransform }, { type: Canvas }]
    children:
      - name: BlackScreen
        active: false
        components: [{ type: RectTransform }, { type: Image, color: "#000000" }]
      - name: CoinText
        active: false
        components: [{ type: RectTransform }, { type: Text }, { type: AnimateText, moveSpeed: 50 }]
      - name: Badge
        components: [{ type: RectTransform }, { type: UIPopUpAnimationHandler, limitOfScale: 2, speedOfScalling: 0.25 }]
  - name: BlackOut
    components: [{ type: BlackOutFadeInOut, blackScreenImage: /Canvas/BlackScreen }]
  - name: Intro
    components: [{ type: StartingAnimHandler, isToShowAnim: false }]
  - name: Cue
    components:
      - type: Cue
        onCue:
          - { target: /CameraShots, call: CameraPositionController.setCameraPosition, arg: 1 }
          - { target: /BlackOut, call: BlackOutFadeInOut.fadeIn }
          - { target: /Canvas/CoinText, call: AnimateText.showAnimatedText, arg: "+500" }
          - { target: /Canvas/Badge, call: UIPopUpAnimationHandler.stopMoving }
)";

class NarrativeAuthoring : public narrative_test::NarrativeFixture {};

TEST_F(NarrativeAuthoring, ASceneAuthorsTheComponentsAndItsEventsCallTheirOperations) {
    // The scene names this type, which the fixture does not register, so it has to be known before
    // loading.
    TypeRegistry::instance().add<Cue>();
    const TempDirectory root;
    std::filesystem::create_directories(root / "scenes");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the scene is read.
    std::ofstream(root / "scenes/GamePlay.yaml") << gameplayScene;
    AssetDatabase db(root.path());
    testing_support::runSceneFile(*world, db, root / "scenes/GamePlay.yaml");

    SceneObject& managerHolder = world->createObject("GameManager");
    managerHolder.setActive(false);
    auto& manager = managerHolder.addComponent<game::GameManager>();
    // The camera is looked up while it is still active; after the event the same lookup finds
    // nothing, as checked below.
    manager.mainCamera = *world->find("/MainCamera");
    game::GameManager::Instance = manager;

    auto& shots = *game::CameraPositionController::Instance;
    ASSERT_EQ(shots.transformsWithTypes.size(), 2u);
    EXPECT_FALSE(shots.transformsWithTypes[0].isLookAtTarget);
    // The target was authored as a path and has to arrive as a reference to the truck's own
    // transform.
    EXPECT_EQ(shots.transformsWithTypes[1].target.get(), &world->find("/Targets/Truck")->transform());

    // One call runs the four authored entries. No frame is stepped afterwards, so the checks below
    // see the immediate effects.
    world->find("/Cue")->getComponent<Cue>()->onCue.invoke();
    EXPECT_EQ(problems(), "");
    SceneObject* camera = world->find("/CutsceneCamera");
    // This lookup skips inactive objects, so finding the camera, or failing to find the main one,
    // doubles as a check of its active state.
    ASSERT_NE(camera, nullptr) << "the cutscene camera is on";
    EXPECT_FALSE(world->find("/MainCamera"));
    // The event's argument 1 selects the second shot, TruckCloseUp, authored at 8, 2, 4.
    EXPECT_EQ(camera->transform().position(), Vector3(8, 2, 4));
    EXPECT_EQ(shots.lookAtTarget->target.get(), &world->find("/Targets/Truck")->transform());
    EXPECT_TRUE(shots.lookAtTarget->enabled());
    EXPECT_TRUE(game::BlackOutFadeInOut::Instance->blackScreenImage->enabled());
    SceneObject* coins = world->find("/Canvas/CoinText");
    ASSERT_NE(coins, nullptr);
    // The text object was authored inactive, so finding it shows that the call also switched it
    // on; its string argument arrives unchanged.
    EXPECT_EQ(coins->getComponent<Text>()->text(), "+500");
    auto* badge = world->find("/Canvas/Badge")->getComponent<game::UIPopUpAnimationHandler>();
    EXPECT_FALSE(badge->isStartMoving);
    // The badge was authored with a scale limit of 2; the unit scale shows that stopping it left
    // no growth behind.
    EXPECT_EQ(badge->transform().localScale(), Vector3(1, 1, 1));
}

} // namespace
