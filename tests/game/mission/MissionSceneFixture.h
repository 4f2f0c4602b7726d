/*
 * Provides the gameplay scene shared by the mission tests, with helpers to open it, read it and
 * advance time. A test stores its preferences, calls openGamePlay, and then works through the
 * manager and timer pointers which that call fills in. Set-up also writes an empty result scene,
 * so that a level end has somewhere to go. Time moves only when a test runs frames.
 */
#pragma once

#include "game/app/AppTestFixture.h"

#include "engine/time/Time.h"
#include "game/mission/GameManager.h"
#include "game/mission/Timer.h"

#include <string>

namespace testing_support {

// A small gameplay scene: three levels (on foot 1.5 minutes, the jeep 2 minutes, a shooter level
// of 9 seconds with an authored rig), free mode, the objective screen, the timer with its hurry
// indicator, the interface toggle and both end dialogs; and an empty result scene.
class MissionSceneFixture : public AppTestFixture {
protected:
    // Objects start in the state opposite to the one a level should give them: rigs and gate off,
    // crowd and level subtrees on. Each start point has its own position, so a rig placed at the
    // wrong one is noticed. SHOW_OBJECTIVE is a placeholder to replace before the scene is
    // written, and tests also use the surrounding line as an anchor for extra settings.
    static constexpr const char* gamePlayYaml = R"(
objects:
  - name: Rigs
    children:
      - name: Walker
        active: false
      - name: Jeep
        active: false
      - name: Gunner
        active: false
      - name: VehicleCamera
        active: false
      - name: VehicleCanvas
        active: false
      - name: LevelCamera
        active: false
  - name: Levels
    children:
      - name: Level0
        children:
          - { name: Start, transform: { position: [1, 2, 3], rotation: [0, 90, 0] } }
          - { name: Gate, active: false }
          - { name: Crowd }
      - name: Level1
        children:
          - { name: Start, transform: { position: [10, 0, 0] } }
      - name: Level2
        children:
          - { name: Start, transform: { position: [20, 0, 0] } }
      - name: Free
        active: false
        children:
          - { name: Start, transform: { position: [-5, 0, 5], rotation: [0, 180, 0] } }
          - { name: Shop, active: false }
  - name: Events
    components:
      - type: HelperFunctions
  - name: Canvas
    children:
      - name: TimerText
        components: [{ type: Text, text: "--:--" }]
      - name: Hurry
      - name: Objective
        active: false
        children:
          - name: Text
            components: [{ type: Text, text: Authored objective }]
      - name: Complete
        active: false
      - name: Failed
        active: false
      - name: Joystick
      - name: MiniMap
      - name: TouchCanvas
  - name: Managers
    components:
      - type: Timer
        TimerText: /Canvas/TimerText
        HurryText: /Canvas/Hurry
        MaxTime: 30
      - type: UIToggleHandler
        joyStick: /Canvas/Joystick
        miniMap: /Canvas/MiniMap
        touchCanvas: /Canvas/TouchCanvas
      - type: GameManager
        firstPersonPlayer: /Rigs/Walker
        Hummer: /Rigs/Jeep
        CurrentPlayer: /Rigs/Gunner
        VEHCamera: /Rigs/VehicleCamera
        VehCanvas: /Rigs/VehicleCanvas
        Camera_level_based: /Rigs/LevelCamera
        gameCompleteDialog: /Canvas/Complete
        gameFailedDialog: /Canvas/Failed
        objectiveScreen: /Canvas/Objective
        objectiveText: /Canvas/Objective/Text
        showObjectiveScreen: SHOW_OBJECTIVE
        levelInfo:
          - playerPosition: /Levels/Level0/Start
            levelTimeInMinutes: 1.5
            parentLevelObject: /Levels/Level0
            Players: FirstPersonPlayer
            objectiveInfo:
              objectiveText: Reach the gate
              objectiveOkEvent: [{ target: /Events, call: SceneObject.setActive, arg: false }]
            objectsToEnable: [/Levels/Level0/Gate]
            objectsToDisable: [/Levels/Level0/Crowd]
          - playerPosition: /Levels/Level1/Start
            levelTimeInMinutes: 2
            parentLevelObject: /Levels/Level1
            Players: Hummer
          - playerPosition: /Levels/Level2/Start
            levelTimeInMinutes: 0.15
            parentLevelObject: /Levels/Level2
            Players: Shooter
        freeMode:
          playerPosition: /Levels/Free/Start
          parentLevelObject: /Levels/Free
          objectsToEnable: [/Levels/Free/Shop]
          objectsToDisable: [/Canvas/MiniMap]
)";

    // The base set-up comes first, as the scene file is written through it. The file name must
    // match the scene that the manager loads at a level end.
    void SetUp() override {
        AppTestFixture::SetUp();
        write("scenes/GameComplete.yaml", "objects:\n  - name: Result\n");
    }
    // Opens the gameplay scene; the first frame has run its creation and start.
    void openGamePlay(bool showObjective = true) {
        // Works on a copy, so each opening starts from the unchanged text with its placeholder; 14
        // is the placeholder's length.
        std::string yaml = gamePlayYaml;
        yaml.replace(yaml.find("SHOW_OBJECTIVE"), 14, showObjective ? "true" : "false");
        openScene("GamePlay", yaml);
        manager = game::GameManager::Instance.get();
        timer = game::Timer::Instance.get();
        // A failed ASSERT leaves only this helper, not the calling test, which would go on with a
        // null pointer.
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(timer, nullptr);
    }
    // True only if the object and all its parents are active, so a child of a switched-off level
    // reads as inactive whatever its own flag says.
    bool active(const std::string& path) { return at(path).activeInHierarchy(); }
    // The path must name an object that has a Text component, since the result is used without a
    // check.
    std::string shown(const std::string& path) { return at(path).getComponent<engine::Text>()->text(); }
    // Advances `s` seconds in frames of a quarter second (exact in binary, so ticks land on frames).
    void run(float s) {
        // Rounds to the nearest whole frame: 1.75 gives 7 frames, 0.3 gives 1, and anything below
        // 0.125 gives none. Pass multiples of 0.25 to get the exact time. These are real seconds,
        // so at scale 0.01 game time moves a hundred times less.
        const int n = static_cast<int>(s / 0.25f + 0.5f);
        frames(n, 0.25f);
    }

    // Borrowed from the running scene and null until openGamePlay. Once the result scene has
    // replaced the gameplay scene, neither pointer may be used.
    game::GameManager* manager = nullptr;
    game::Timer* timer = nullptr;
};

} // namespace testing_support
