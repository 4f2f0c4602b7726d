/*
 * Sets up the chosen level or the free mode when the scene starts, and carries out the end of a
 * level. awake may overwrite the stored level, so start reads it afterwards and hands over to
 * initLevel or initFreeMode. currentLevelNo then selects the levelInfo entry for the objective
 * screen and decides whether a completion unlocks more. Both endings slow time, show a dialog,
 * start the routine that loads the result scene, record the outcome and post an event; a
 * completion also saves progress and coins.
 */
#include "game/mission/GameManager.h"

#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"
#include "engine/log/Console.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/app/AdPacing.h"
#include "game/app/AnalyticsPoster.h"
#include "game/app/ComponentLookup.h"
#include "game/app/GameSettings.h"
#include "game/app/PrefsConstants.h"
#include "game/mission/Timer.h"
#include "game/mission/UIToggleHandler.h"

namespace game {

namespace {

// Accepts an empty reference and does nothing, so optional objects go through here; objects
// reached directly with -> must be set.
void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

void setAll(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool active) {
    for (const auto& object : objects) setActive(object, active);
}

// Reports the level stored in the preferences rather than currentLevelNo, and posts nothing when
// there is no poster.
void postLevelEvent(GameEvent event) {
    if (AnalyticsPoster* poster = AnalyticsPoster::instance())
        poster->PostEvent(event, engine::Prefs::get(PrefsConstants::SELECTED_LEVEL), EventParameter::Level);
}

} // namespace

// LevelCompleted and levelFailed are overloaded, so each cast picks the one meant; the bare name
// would be ambiguous.
void GameManager::describe(engine::TypeBuilder<GameManager>& t) {
    t.field("levelInfo", &GameManager::levelInfo)
        .field("freeMode", &GameManager::freeMode)
        .field("firstPersonPlayer", &GameManager::firstPersonPlayer)
        .field("Hummer", &GameManager::Hummer)
        .field("CurrentPlayer", &GameManager::CurrentPlayer)
        .field("VEHCamera", &GameManager::VEHCamera)
        .field("VehCanvas", &GameManager::VehCanvas)
        .field("gameCompleteDialog", &GameManager::gameCompleteDialog)
        .field("gameFailedDialog", &GameManager::gameFailedDialog)
        .field("screenTraversalTime", &GameManager::screenTraversalTime)
        .field("showObjectiveScreen", &GameManager::showObjectiveScreen)
        .field("objectiveText", &GameManager::objectiveText)
        .field("objectiveScreen", &GameManager::objectiveScreen)
        .field("coinsReward", &GameManager::coinsReward)
        .field("mainCamera", &GameManager::mainCamera)
        .field("Camera_level_based", &GameManager::Camera_level_based)
        .field("isToPlaySpecificLevel", &GameManager::isToPlaySpecificLevel)
        .field("levelNo", &GameManager::levelNo)
        .state("currentLevelNo", &GameManager::currentLevelNo)
        .readOnly("levelCompleteStatus", &GameManager::outcome)
        .method("initLevel", &GameManager::initLevel)
        .method("initFreeMode", &GameManager::initFreeMode)
        .method("objectiveOkClickListener", &GameManager::objectiveOkClickListener)
        .method("LevelCompleted", static_cast<void (GameManager::*)()>(&GameManager::LevelCompleted))
        .method("LevelCompleted", static_cast<void (GameManager::*)(float)>(&GameManager::LevelCompleted))
        .method("levelFailed", static_cast<void (GameManager::*)()>(&GameManager::levelFailed))
        .method("levelFailed", static_cast<void (GameManager::*)(float)>(&GameManager::levelFailed))
        .method("setActiveMapNavigation", &GameManager::setActiveMapNavigation)
        .method("ChangePositionOfPlayer", &GameManager::ChangePositionOfPlayer)
        .method("ChangeFirstPerson", &GameManager::ChangeFirstPerson)
        .method("RigidbodyKinTrue", &GameManager::RigidbodyKinTrue)
        .method("RigidbodyKinFalse", &GameManager::RigidbodyKinFalse);
}

void GameManager::awake() {
    Instance = this;
    // Lets the authoring environment start one level directly; never on a device.
    if (engine::Platform::current().isAuthoring() && isToPlaySpecificLevel)
        engine::Prefs::set(PrefsConstants::SELECTED_LEVEL, levelNo);
}

void GameManager::start() {
    // Read before either setup, because initLevel needs it and the objective button uses it in
    // free mode too.
    currentLevelNo = engine::Prefs::get(PrefsConstants::SELECTED_LEVEL);
    if (engine::Prefs::get(PrefsConstants::FREE_MODE) == 1) initFreeMode();
    else initLevel();
    if (showObjectiveScreen) {
        // The timer is already running; it goes a hundred times slower until the objective is confirmed.
        objectiveScreen->setActive(true);
        engine::Time::setTimeScale(GameSettings::getPausedTimeScale());
    }
}

// Gives the played level's entry, or logs an error and returns null when the index is outside the
// table. With 10 entries, 0 to 9 are valid and 10 is refused. Callers must check the result.
const LevelInfo* GameManager::currentEntry() const {
    if (currentLevelNo >= 0 && currentLevelNo < static_cast<int>(levelInfo.size())) return &levelInfo[currentLevelNo];
    engine::Console::error("GameManager: level " + std::to_string(currentLevelNo) + " has no entry (the table has " +
                           std::to_string(levelInfo.size()) + " levels)");
    return nullptr;
}

// Copies position and rotation only; the rig keeps its own scale.
void GameManager::placeAt(engine::SceneObject& rig, const engine::Transform& pose) const {
    rig.transform().setPosition(pose.position());
    rig.transform().setEulerAngles(pose.eulerAngles());
}

void GameManager::initLevel() {
    engine::Console::log("Level");
    // Visits the whole table, so that the objects of the levels not played are switched off. If
    // currentLevelNo matches no entry, they all go off, no rig is placed and no timer starts;
    // currentEntry then logs the error.
    for (std::size_t i = 0; i < levelInfo.size(); ++i) {
        const LevelInfo& level = levelInfo[i];
        if (static_cast<int>(i) != currentLevelNo) {
            setActive(level.parentLevelObject, false);
            continue;
        }
        // A level that names neither rig keeps the CurrentPlayer authored in the scene.
        if (level.Players == Players::FirstPersonPlayer) CurrentPlayer = firstPersonPlayer;
        if (level.Players == Players::Hummer) {
            CurrentPlayer = Hummer;
            // Driving needs its own camera and canvas, and the joystick is put away.
            VEHCamera->setActive(true);
            VehCanvas->setActive(true);
            UIToggleHandler::Instance->disableJoyStick();
        }
        if (CurrentPlayer) {
            // Placed before it is activated, so an inactive rig first appears at the level's
            // starting point.
            placeAt(*CurrentPlayer, *level.playerPosition);
            CurrentPlayer->setActive(true);
        }
        Timer::Instance->StartTimer(level.levelTimeInMinutes);
        level.parentLevelObject->setActive(true);
    }
    const LevelInfo* current = currentEntry();
    if (!current) return;
    // An empty objective leaves the text authored in the scene in place.
    if (!current->objectiveInfo.objectiveText.empty()) objectiveText->setText(current->objectiveInfo.objectiveText);
    // These lists come after the level object and the rig, so they can override both; an object in
    // both lists ends up inactive.
    setAll(current->objectsToEnable, true);
    setAll(current->objectsToDisable, false);
}

void GameManager::initFreeMode() {
    // Free mode assigns no rig: the authored one is placed, not activated.
    if (CurrentPlayer) placeAt(*CurrentPlayer, *freeMode.playerPosition);
    freeMode.parentLevelObject->setActive(true);
    setAll(freeMode.objectsToEnable, true);
    setAll(freeMode.objectsToDisable, false);
    // Runs last, so a level's parent object ends up off even if the free mode's own list has just
    // enabled it.
    for (const LevelInfo& level : levelInfo) setActive(level.parentLevelObject, false);
}

// Closes the objective screen, fires the level's confirmation event and then returns time to
// normal. Time resumes even when the index has no entry, so the game does not stay slowed down.
void GameManager::objectiveOkClickListener() {
    objectiveScreen->setActive(false);
    // In free mode too this is the entry of the stored level index.
    if (const LevelInfo* current = currentEntry()) current->objectiveInfo.objectiveOkEvent.invoke();
    engine::Time::setTimeScale(GameSettings::getResumedTimeScale());
}

void GameManager::LevelCompleted() {
    engine::Time::setTimeScale(GameSettings::getPausedTimeScale());
    // Progress moves on only when the highest unlocked level was the one played.
    const int count = engine::Prefs::get(PrefsConstants::UNLOCKED_LEVELS_COUNT);
    // With 3 stored and level 3 played, the count becomes 4 if the total is at least 4, and stays
    // 3 if the total is 3. Replaying level 1 changes nothing.
    if (count == currentLevelNo) {
        const int totalLevels = engine::Prefs::get(PrefsConstants::TOTAL_LEVELS_FOR_PROGRESS);
        engine::Prefs::set(PrefsConstants::UNLOCKED_LEVELS_COUNT, count + 1 <= totalLevels ? count + 1 : count);
    }
    // Every completion pays, replays included.
    engine::Prefs::set(PrefsConstants::TOTAL_COINS, engine::Prefs::get(PrefsConstants::TOTAL_COINS) + coinsReward);
    setActive(gameCompleteDialog, true);
    // Only starts the wait: the lines below run while the dialog is up, well before the scene
    // changes.
    startRoutine(showNextScreen(PrefsConstants::GAME_COMPLETE_SCENE_NAME(), screenTraversalTime));
    levelCompleteStatus = LevelCompleteStatus::Successful;
    endLevel();
    postLevelEvent(GameEvent::LevelComplete);
}

// Ends the level like LevelCompleted and loads the same result scene, but leaves unlocked levels
// and coins untouched.
void GameManager::levelFailed() {
    engine::Time::setTimeScale(GameSettings::getPausedTimeScale());
    levelCompleteStatus = LevelCompleteStatus::Fail;
    setActive(gameFailedDialog, true);
    startRoutine(showNextScreen(PrefsConstants::GAME_COMPLETE_SCENE_NAME(), screenTraversalTime));
    endLevel();
    postLevelEvent(GameEvent::LevelFail);
}

// Shared by both endings; skipped when there is no ad pacing object.
void GameManager::endLevel() {
    if (AdPacing* ads = AdPacing::instance()) ads->SetBannerNativesPreset(Ads_Preset::Preset_1);
}

// Delays the whole ending, not just the scene change: progress, coins and dialog wait for `time`
// too. At normal speed, a `time` of 2 with a screenTraversalTime of 3 loads the result scene after
// about 5 seconds.
void GameManager::LevelCompleted(float time) { invoke("LevelCompleted", time); }

void GameManager::levelFailed(float time) { invoke("levelFailed", time); }

// The name is taken by value, so the routine keeps its own copy across the wait; a reference to
// the caller's temporary would dangle by then.
engine::Routine GameManager::showNextScreen(std::string nextSceneName, float delayTime) {
    // Real time: the paused time scale of the level end does not stretch the delay.
    co_await engine::realSeconds(delayTime);
    // Directly, not through the loading scene; the result scene starts at the paused time scale.
    engine::World::current().loadScene(nextSceneName);
}

void GameManager::setActiveMapNavigation(bool boolean) {
    if (!CurrentPlayer) return;
    engine::Component* navigation = ComponentLookup::findInChildren(*CurrentPlayer, mapNavigationTypeName, true);
    if (!navigation) return;
    // Showing needs both the request and the help preference at 1; a request to hide is followed
    // whatever the preference. For example, `true` with the preference at 0 hides the navigation.
    const bool show = boolean && engine::Prefs::get(PrefsConstants::SHOW_HELP) == 1;
    navigation->sceneObject().setActive(show);
}

// Moves the current rig to the given pose without changing whether it is active. Both
// CurrentPlayer and `pos` must be set.
void GameManager::ChangePositionOfPlayer(engine::Ref<engine::Transform> pos) {
    CurrentPlayer->transform().setPositionAndRotation(pos->position(), pos->rotation());
}

void GameManager::ChangeFirstPerson(engine::Ref<engine::Transform> pos) {
    // The camera is moved before it is switched on, so it does not show a view from its old place.
    Camera_level_based->transform().setPositionAndRotation(pos->position(), pos->rotation());
    Camera_level_based->setActive(true);
}

// Common part of the two methods below, which take no argument and are registered by name.
// CurrentPlayer must be set; a rig without a rigid body is logged and left as it is.
void GameManager::setKinematic(bool kinematic) {
    auto* body = CurrentPlayer->getComponent<engine::Rigidbody>();
    if (!body) {
        engine::Console::error("GameManager: the current player '" + CurrentPlayer->name() + "' has no rigid body");
        return;
    }
    body->setIsKinematic(kinematic);
}

void GameManager::RigidbodyKinTrue() { setKinematic(true); }

void GameManager::RigidbodyKinFalse() { setKinematic(false); }

// Copies an object already in the scene and gives the copy the position and rotation of
// objTransform, but not its scale. The result is not null here, unlike in the template overload.
engine::SceneObject* GameManager::InstantiateObject(const engine::SceneObject& obj, const engine::Transform& objTransform) {
    engine::SceneObject& copy = engine::instantiate(obj);
    copy.transform().setPosition(objTransform.position());
    copy.transform().setEulerAngles(objTransform.eulerAngles());
    return &copy;
}

engine::SceneObject* GameManager::InstantiateObject(const engine::ObjectTemplate& obj, const engine::Transform& objTransform) {
    engine::SceneObject* copy = engine::instantiate(obj);
    // Instantiating a template can yield nothing, so callers of this overload must be ready for
    // null.
    if (!copy) return nullptr;
    copy->transform().setPosition(objTransform.position());
    copy->transform().setEulerAngles(objTransform.eulerAngles());
    return copy;
}

} // namespace game
