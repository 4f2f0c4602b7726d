#pragma once

#include "engine/data/ObjectTemplate.h"
#include "engine/data/Describe.h"
#include "engine/time/Routine.h"
#include "engine/ui/Text.h"
#include "game/app/LevelCompleteStatus.h"
#include "game/mission/FreeModeInfo.h"
#include "game/mission/LevelInfo.h"

#include <string>
#include <vector>

namespace game {

// Starts the selected level (or free mode) of the gameplay scene and ends it: activates the level's
// subtree, places the rig, starts the mission timer, shows the objective screen paused, and at
// the level end stores progress and coins and opens the result scene after a real-time delay.
class GameManager : public engine::Behaviour {
public:
    static inline engine::Ref<GameManager> Instance;
    // The outcome of the last level end; in memory only, read by the result scene (LevelOutcome::last).
    static inline LevelCompleteStatus& levelCompleteStatus = LevelOutcome::last;
    // The map navigation component of the current rig.
    static constexpr const char* mapNavigationTypeName = "MapLiveNavigationSystem";

    int currentLevelNo = 0;
    std::vector<LevelInfo> levelInfo; // one entry per level button of the level selection
    FreeModeInfo freeMode;
    engine::Ref<engine::SceneObject> firstPersonPlayer;
    engine::Ref<engine::SceneObject> Hummer;
    engine::Ref<engine::SceneObject> CurrentPlayer;
    engine::Ref<engine::SceneObject> VEHCamera;
    engine::Ref<engine::SceneObject> VehCanvas;
    engine::Ref<engine::SceneObject> gameCompleteDialog;
    engine::Ref<engine::SceneObject> gameFailedDialog;
    float screenTraversalTime = 2.0f; // real seconds between the level end and the result scene
    bool showObjectiveScreen = false;
    engine::Ref<engine::Text> objectiveText;
    engine::Ref<engine::SceneObject> objectiveScreen;
    int coinsReward = 1000;
    engine::Ref<engine::SceneObject> mainCamera;
    engine::Ref<engine::SceneObject> Camera_level_based;
    // Authoring runs only: start `levelNo` directly.
    bool isToPlaySpecificLevel = false;
    int levelNo = 0;

    static void describe(engine::TypeBuilder<GameManager>& t);

    // On creation.
    void awake() override;
    // Once before the first frame: the scene starts a numbered level or free mode.
    void start() override;

    void initLevel();
    void initFreeMode();
    // The objective screen's confirm button.
    void objectiveOkClickListener();

    void LevelCompleted();
    void levelFailed();
    // The same, `time` seconds of scaled time later.
    void LevelCompleted(float time);
    void levelFailed(float time);

    void setActiveMapNavigation(bool boolean);
    void ChangePositionOfPlayer(engine::Ref<engine::Transform> pos);
    void ChangeFirstPerson(engine::Ref<engine::Transform> pos);
    void RigidbodyKinTrue();
    void RigidbodyKinFalse();
    // A copy of `obj` (a scene object or a template) at `objTransform`'s position and Euler angles.
    engine::SceneObject* InstantiateObject(const engine::SceneObject& obj, const engine::Transform& objTransform);
    engine::SceneObject* InstantiateObject(const engine::ObjectTemplate& obj, const engine::Transform& objTransform);
    // Opens `nextSceneName` directly after `delayTime` seconds of real time.
    engine::Routine showNextScreen(std::string nextSceneName, float delayTime);

    // The class-wide outcome, for dumps and scenario expectations.
    LevelCompleteStatus outcome() const { return levelCompleteStatus; }

private:
    // The entry of the level being played; reports an index without an entry.
    const LevelInfo* currentEntry() const;
    void placeAt(engine::SceneObject& rig, const engine::Transform& pose) const;
    void setKinematic(bool kinematic);
    void endLevel();
};

} // namespace game
