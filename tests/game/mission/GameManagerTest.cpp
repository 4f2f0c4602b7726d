#include "game/mission/MissionSceneFixture.h"

#include "engine/data/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "game/app/AdPacing.h"
#include "game/app/AnalyticsPoster.h"
#include "engine/platform/Platform.h"
#include "game/mission/UIToggleHandler.h"

using engine::Prefs;
using engine::Vector3;
using game::GameManager;
using game::LevelCompleteStatus;

namespace {

class GameManagerTest : public testing_support::MissionSceneFixture {
protected:
    // Compares position by distance and rotation by yaw alone. Yaw is compared as a plain number,
    // so 180 and -180 would count as different.
    void expectAt(const std::string& path, Vector3 position, float yaw) {
        const engine::Transform& t = at(path).transform();
        EXPECT_NEAR((t.position() - position).magnitude(), 0.0f, 1e-4f) << path;
        EXPECT_NEAR(t.eulerAngles().y, yaw, 1e-3f) << path;
    }
};

// --- progress and coins ---

struct ProgressCase {
    const char* label;
    // The rows show the rule: the count rises by one only if the finished level equals it and is
    // below the total. With 4 unlocked of 9, finishing level 4 gives 5; finishing level 2 with 5
    // unlocked leaves 5; level 9 of 9 leaves 9. Each completion adds 1000 coins whether or not it
    // unlocks anything.
    int unlockedBefore; // -1: absent
    int totalLevels;    // -1: absent (counts as 9)
    int level;
    int unlockedAfter;
    int coinsBefore; // -1: absent
    int coinsAfter;
};

class GameManagerProgress : public GameManagerTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(GameManagerProgress, UnlocksTheNextLevelOnlyFromTheHighestOneAndAlwaysPays) {
    const ProgressCase& c = GetParam();
    // A negative value leaves the key unwritten, so the row tests the manager's own default and
    // not a stored number.
    if (c.unlockedBefore >= 0) Prefs::setInt("UnlockedLevelsCount", c.unlockedBefore);
    if (c.totalLevels >= 0) Prefs::setInt("TotalLevels", c.totalLevels);
    if (c.coinsBefore >= 0) Prefs::setInt("TotalCoins", c.coinsBefore);
    openGamePlay();
    // Set after the opening, which picks the level from the preferences, so that each row can
    // finish a level the scene has no entry for.
    manager->currentLevelNo = c.level;
    manager->LevelCompleted();
    // The fallback of -1 matches no expected count, so a key that was never written fails the
    // check.
    EXPECT_EQ(Prefs::getInt("UnlockedLevelsCount", -1), c.unlockedAfter);
    EXPECT_EQ(Prefs::getInt("TotalCoins", -1), c.coinsAfter);
    EXPECT_EQ(GameManager::levelCompleteStatus, LevelCompleteStatus::Successful);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameManagerProgress,
    ::testing::Values(ProgressCase{"freshInstallLevel0", -1, 9, 0, 1, -1, 1000},
                      ProgressCase{"highestLevel4", 4, 9, 4, 5, 1000, 2000},
                      ProgressCase{"replayBelowTheHighest", 5, 9, 2, 5, 250, 1250},
                      ProgressCase{"lastLevelTotalAbsent", 8, -1, 8, 9, 0, 1000},
                      ProgressCase{"pastTheLastLevelStays", 9, 9, 9, 9, 0, 1000},
                      ProgressCase{"aheadOfTheProgressStays", 2, 9, 3, 2, 0, 1000},
                      ProgressCase{"fewerButtonsThanProgress", 3, 3, 3, 3, 0, 1000}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(GameManagerTest, AFailureChangesNeitherProgressNorCoins) {
    Prefs::setInt("UnlockedLevelsCount", 0);
    openGamePlay();
    manager->levelFailed();
    EXPECT_EQ(Prefs::getInt("UnlockedLevelsCount", -1), 0);
    // Asks for the key itself, since reading a number with a default of 0 could not tell an
    // untouched balance from a stored zero.
    EXPECT_FALSE(Prefs::hasKey("TotalCoins"));
    EXPECT_EQ(GameManager::levelCompleteStatus, LevelCompleteStatus::Fail);
    EXPECT_TRUE(active("/Canvas/Failed"));
    EXPECT_FALSE(active("/Canvas/Complete"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);
}

// --- the level end and the result scene ---

TEST_F(GameManagerTest, TheResultSceneOpensTwoRealSecondsAfterACompletionAtThePausedScale) {
    openGamePlay(false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    manager->LevelCompleted();
    EXPECT_TRUE(active("/Canvas/Complete"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);
    // Seven frames of a quarter second, still short of the two seconds. At the paused scale they
    // amount to only 0.0175 s of game time, so a wait in scaled time would not end within this
    // test.
    run(1.75f);
    EXPECT_EQ(world->activeSceneName(), "GamePlay");
    run(0.5f);
    EXPECT_EQ(world->activeSceneName(), "GameComplete");
    // Loaded directly: the result scene starts at the paused scale.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);
    // The manager went with its scene; the static outcome is what the result scene has left to
    // read.
    EXPECT_EQ(GameManager::levelCompleteStatus, LevelCompleteStatus::Successful);
}

// The failure replaces the outcome but does not take back the coins already paid. The run after it
// brings the total to 2.5 s since the completion, enough for the scene to change.
TEST_F(GameManagerTest, ACompletionThenAFailureBeforeTheSceneChangeShowsTheFailure) {
    openGamePlay(false);
    manager->LevelCompleted();
    run(0.5f);
    manager->levelFailed();
    EXPECT_EQ(Prefs::getInt("TotalCoins", 0), 1000);
    run(2.0f);
    EXPECT_EQ(world->activeSceneName(), "GameComplete");
    EXPECT_EQ(GameManager::levelCompleteStatus, LevelCompleteStatus::Fail);
}

TEST_F(GameManagerTest, TheDelayedEndsWaitInScaledTime) {
    openGamePlay(false);
    // At scale 1 the one-second delay is not over after 0.75 s and is over after 1.25 s.
    manager->LevelCompleted(1.0f);
    run(0.75f);
    EXPECT_FALSE(active("/Canvas/Complete"));
    run(0.5f);
    EXPECT_TRUE(active("/Canvas/Complete"));

    manager->levelFailed(0.5f); // now at the paused scale: 0.5 s take 50 s
    // Ten real seconds at scale 0.01 are 0.1 s of game time, short of the 0.5 s delay, so the
    // failure has not replaced the success.
    run(10.0f);
    EXPECT_EQ(GameManager::levelCompleteStatus, LevelCompleteStatus::Successful);
}

TEST_F(GameManagerTest, TheOutcomeIsForgottenWhenANewRunStarts) {
    openGamePlay(false);
    manager->levelFailed();
    // Destroys the old world before the next is built. Assigning directly would construct the new
    // one while the old was still alive, and the statics checked below would then see both at
    // once.
    world.reset();
    world = std::make_unique<engine::World>();
    EXPECT_EQ(GameManager::levelCompleteStatus, LevelCompleteStatus::Successful);
    EXPECT_FALSE(GameManager::Instance);
}

// --- the level start ---

TEST_F(GameManagerTest, LevelZeroStartsOnFootWithItsObjectivePaused) {
    // With no level stored, level 0 is used. Its entry enables the gate, which is authored off,
    // and disables the crowd, which is authored on, so both checks below need the manager to act.
    openGamePlay();
    EXPECT_TRUE(logged("Level"));
    EXPECT_EQ(manager->currentLevelNo, 0);
    EXPECT_EQ(manager->CurrentPlayer.get(), &at("/Rigs/Walker"));
    EXPECT_TRUE(active("/Rigs/Walker"));
    expectAt("/Rigs/Walker", Vector3(1, 2, 3), 90);
    EXPECT_TRUE(active("/Levels/Level0"));
    EXPECT_FALSE(active("/Levels/Level1"));
    EXPECT_FALSE(active("/Levels/Level2"));
    EXPECT_FALSE(active("/Levels/Free"));
    EXPECT_TRUE(active("/Levels/Level0/Gate"));
    EXPECT_FALSE(active("/Levels/Level0/Crowd"));
    EXPECT_EQ(shown("/Canvas/Objective/Text"), "Reach the gate");
    EXPECT_TRUE(active("/Canvas/Objective"));
    EXPECT_TRUE(timer->isRunning);
    // 1.5 minutes from the level's entry, shown as minutes and seconds.
    EXPECT_EQ(shown("/Canvas/TimerText"), "01:30");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);
    EXPECT_FALSE(active("/Rigs/VehicleCamera"));

    manager->objectiveOkClickListener();
    EXPECT_FALSE(active("/Canvas/Objective"));
    EXPECT_FALSE(active("/Events")); // the level's objective event ran
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(GameManagerTest, AJeepLevelSwitchesTheVehicleRigOnAndHidesTheJoystick) {
    // Must be stored before the scene opens, because the level is chosen while the first frame
    // runs.
    Prefs::setInt("SelectedLevel", 1);
    openGamePlay();
    EXPECT_EQ(manager->CurrentPlayer.get(), &at("/Rigs/Jeep"));
    EXPECT_TRUE(active("/Rigs/Jeep"));
    EXPECT_FALSE(active("/Rigs/Walker"));
    expectAt("/Rigs/Jeep", Vector3(10, 0, 0), 0);
    EXPECT_TRUE(active("/Rigs/VehicleCamera"));
    EXPECT_TRUE(active("/Rigs/VehicleCanvas"));
    EXPECT_FALSE(active("/Canvas/Joystick"));
    EXPECT_TRUE(active("/Levels/Level1"));
    EXPECT_FALSE(active("/Levels/Level0"));
    // No objective text of its own: the authored one stays.
    EXPECT_EQ(shown("/Canvas/Objective/Text"), "Authored objective");
    EXPECT_EQ(shown("/Canvas/TimerText"), "02:00");
}

TEST_F(GameManagerTest, AShooterLevelPlacesTheAuthoredRig) {
    Prefs::setInt("SelectedLevel", 2);
    openGamePlay();
    // The shooter entry names no rig of its own, so the rig authored as the current player stays
    // in place and is switched on.
    EXPECT_EQ(manager->CurrentPlayer.get(), &at("/Rigs/Gunner"));
    EXPECT_TRUE(active("/Rigs/Gunner"));
    expectAt("/Rigs/Gunner", Vector3(20, 0, 0), 0);
}

TEST_F(GameManagerTest, FreeModeActivatesOnlyItsSubtreeAndRunsNoTimer) {
    Prefs::setInt("FreeMode", 1);
    openGamePlay();
    for (const char* level : {"/Levels/Level0", "/Levels/Level1", "/Levels/Level2"}) EXPECT_FALSE(active(level)) << level;
    EXPECT_TRUE(active("/Levels/Free"));
    EXPECT_TRUE(active("/Levels/Free/Shop"));
    // Switched off by the free mode's own list of objects to disable, in the same way as a level's
    // list.
    EXPECT_FALSE(active("/Canvas/MiniMap"));
    EXPECT_FALSE(timer->isRunning);
    // The placeholder from the scene is still there, which shows that no countdown has written to
    // the text.
    EXPECT_EQ(shown("/Canvas/TimerText"), "--:--");
    EXPECT_EQ(shown("/Canvas/Objective/Text"), "Authored objective");
    // The authored rig is placed but not switched on.
    EXPECT_FALSE(active("/Rigs/Gunner"));
    expectAt("/Rigs/Gunner", Vector3(-5, 0, 5), 180);
    // A normal start logs this word, as the level 0 test checks, so its absence shows that the
    // level start was skipped.
    EXPECT_FALSE(logged("Level"));
    // Confirming still runs the stored level's objective event.
    manager->objectiveOkClickListener();
    EXPECT_FALSE(active("/Events"));
}

TEST_F(GameManagerTest, FreeModeCountsOnlyWhenTheFlagIsExactlyOne) {
    // Any other non-zero number does not count as on, so level 0 starts normally.
    Prefs::setInt("FreeMode", 2);
    openGamePlay();
    EXPECT_TRUE(active("/Levels/Level0"));
    EXPECT_FALSE(active("/Levels/Free"));
}

TEST_F(GameManagerTest, WithoutTheObjectiveScreenTheLevelStartsUnpaused) {
    openGamePlay(false);
    EXPECT_FALSE(active("/Canvas/Objective"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    run(1.0f);
    // This object is switched off by level 0's objective event, so finding it active proves that
    // the event has not run.
    EXPECT_TRUE(active("/Events")); // no objective event fires on its own
    EXPECT_EQ(shown("/Canvas/TimerText"), "01:29");
}

TEST_F(GameManagerTest, ALevelIndexWithoutAnEntryIsReportedAndNothingCrashes) {
    // The scene has entries 0 to 2. Every level subtree is still switched off, and confirming the
    // objective must restore the time scale even though there is no entry whose event could run.
    Prefs::setInt("SelectedLevel", 7);
    openGamePlay();
    EXPECT_TRUE(logged("level 7 has no entry"));
    for (const char* level : {"/Levels/Level0", "/Levels/Level1", "/Levels/Level2"}) EXPECT_FALSE(active(level)) << level;
    manager->objectiveOkClickListener();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(GameManagerTest, TheAuthoringEnvironmentCanStartOneLevelDirectly) {
    // The authoring flag belongs to the process-wide platform object, so a destructor resets it
    // however the test ends; otherwise later tests would run with it on.
    struct Restore {
        ~Restore() { engine::Platform::current().setAuthoring(false); }
    } restore;
    std::string yaml = gamePlayYaml;
    const std::string anchor = "        showObjectiveScreen: SHOW_OBJECTIVE\n";
    // The anchor contains the placeholder, so the extra settings must go in before the next line
    // replaces it. The 14 there is the length of SHOW_OBJECTIVE.
    yaml.replace(yaml.find(anchor), anchor.size(), anchor + "        isToPlaySpecificLevel: true\n        levelNo: 2\n");
    yaml.replace(yaml.find("SHOW_OBJECTIVE"), 14, "false");

    openScene("GamePlay", yaml); // on a device the setting is ignored
    // Read through the static instance, because this test opens the scene itself and the fixture's
    // manager pointer stays null.
    EXPECT_EQ(GameManager::Instance->currentLevelNo, 0);

    engine::Platform::current().setAuthoring(true);
    world->loadScene("GamePlay");
    frames(1);
    EXPECT_EQ(GameManager::Instance->currentLevelNo, 2);
    // The directly chosen level is also stored, so code that reads the preference sees the level
    // being played.
    EXPECT_EQ(Prefs::getInt("SelectedLevel", -1), 2);
}

// --- operations for authored events ---

TEST_F(GameManagerTest, PlayerAndCameraMovesTakeTheWholePose) {
    openGamePlay();
    // The target is free mode's start, far from where level 0 put the rig and facing another way,
    // so both position and yaw must change.
    manager->ChangePositionOfPlayer(&at("/Levels/Free/Start").transform());
    expectAt("/Rigs/Walker", Vector3(-5, 0, 5), 180);
    manager->ChangeFirstPerson(&at("/Levels/Level0/Start").transform());
    EXPECT_TRUE(active("/Rigs/LevelCamera"));
    expectAt("/Rigs/LevelCamera", Vector3(1, 2, 3), 90);
}

TEST_F(GameManagerTest, InstantiateObjectCopiesAtTheGivenPose) {
    openGamePlay();
    // The source and the target pose come from different subtrees, so a copy that merely kept its
    // source's pose would fail the checks.
    engine::SceneObject* copy = manager->InstantiateObject(at("/Levels/Level0/Crowd"), at("/Levels/Free/Start").transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &at("/Levels/Level0/Crowd"));
    EXPECT_NEAR((copy->transform().position() - Vector3(-5, 0, 5)).magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR(copy->transform().eulerAngles().y, 180.0f, 1e-3f);
}

// Late-bound kinds: the map navigation and the rig's physics body come from later subsystems.
class MapNavigationStandIn : public engine::Behaviour {
public:
    static void describe(engine::TypeBuilder<MapNavigationStandIn>&) {}
};

// Registers `T` under `name` unless the real kind is registered already; false then.
template <class T>
bool standIn(const char* name) {
    auto& registry = engine::TypeRegistry::instance();
    if (const engine::TypeInfo* found = registry.find(name)) return found->type == std::type_index(typeid(T));
    // Built once per T and alive until the program ends. The name is used only on that first call,
    // so one T cannot serve a second name.
    static engine::TypeInfo info = [name] {
        engine::TypeInfo i = engine::typeInfoOf<T>();
        i.name = name;
        return i;
    }();
    registry.addInfo(info);
    return true;
}

struct NavigationCase {
    const char* label;
    int showHelp; // -1: absent
    bool asked;
    bool shown;
};

class GameManagerMapNavigation : public GameManagerTest, public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(GameManagerMapNavigation, ShowsOnlyWhenAskedAndHelpIsExactlyOne) {
    if (!standIn<MapNavigationStandIn>(GameManager::mapNavigationTypeName))
        GTEST_SKIP() << "the real map navigation is registered; its own tests cover it";
    const NavigationCase& c = GetParam();
    if (c.showHelp >= 0) Prefs::setInt("ShowHelp", c.showHelp);
    openGamePlay();
    // Hung under the walker because that is the current player on level 0.
    engine::SceneObject& navigation = at("/Rigs/Walker").createChild("Navigation");
    navigation.addComponent<MapNavigationStandIn>();
    // Starts in the opposite state to the expected one, so a call that did nothing would fail
    // every case.
    navigation.setActive(!c.shown);
    manager->setActiveMapNavigation(c.asked);
    // Checks the object's own flag, which does not depend on whether its parents are active.
    EXPECT_EQ(navigation.activeSelf(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameManagerMapNavigation,
                         ::testing::Values(NavigationCase{"helpAbsent", -1, true, false},
                                           NavigationCase{"helpZero", 0, true, false},
                                           NavigationCase{"helpTwo", 2, true, false},
                                           NavigationCase{"helpOne", 1, true, true},
                                           NavigationCase{"helpOneNotAsked", 1, false, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(GameManagerTest, TheRigsBodyTurnsKinematicAndBack) {
    openGamePlay();
    auto& body = at("/Rigs/Walker").addComponent<engine::Rigidbody>();
    manager->RigidbodyKinTrue();
    EXPECT_TRUE(body.isKinematic());
    manager->RigidbodyKinFalse();
    EXPECT_FALSE(body.isKinematic());
    // The jeep has no physics body in this scene. The call must report that by name and carry on.
    manager->CurrentPlayer = &at("/Rigs/Jeep");
    manager->RigidbodyKinTrue();
    EXPECT_TRUE(logged("'Jeep' has no rigid body"));
}

// --- the optional collaborators ---

struct AdsRecorder : game::AdPacing {
    // Every override writes to this one list, so the exact comparison at the end also proves that
    // no ad was requested, only presets.
    std::vector<std::string> calls;
    void CallAds(game::Ads_Preset p) override { calls.push_back("CallAds " + std::to_string(int(p))); }
    void SetBannerNativesPreset(game::Ads_Preset p) override { calls.push_back("Preset " + std::to_string(int(p))); }
    void CallPexaInterstitialAd(bool instant) override { calls.push_back(instant ? "Interstitial now" : "Interstitial"); }
};
struct PostRecorder : game::AnalyticsPoster {
    // Each post becomes "event value parameter" in numbers, so one string comparison covers all
    // three arguments.
    std::vector<std::string> posts;
    void PostEvent(game::GameEvent e, int value, game::EventParameter p) override {
        posts.push_back(std::to_string(int(e)) + " " + std::to_string(value) + " " + std::to_string(int(p)));
    }
};

TEST_F(GameManagerTest, LevelEndsSwitchTheAdPresetAndPostTheStoredLevelWhenTheCollaboratorsExist) {
    Prefs::setInt("SelectedLevel", 1);
    openGamePlay();
    manager->LevelCompleted(); // neither collaborator exists: both steps are skipped

    AdsRecorder ads;
    PostRecorder poster;
    // Both lookups capture local objects by reference, so they are cleared before the test
    // returns; a lookup left behind would point at destroyed recorders.
    game::AdPacing::setLookup([&] { return &ads; });
    game::AnalyticsPoster::setLookup([&] { return &poster; });
    // No frame runs between the two ends, so the same manager handles both before any scene
    // change. The completion made earlier, without collaborators, must not appear in the
    // recordings.
    manager->LevelCompleted();
    manager->levelFailed();
    game::AdPacing::setLookup(nullptr);
    game::AnalyticsPoster::setLookup(nullptr);

    EXPECT_EQ(ads.calls, (std::vector<std::string>{"Preset 1", "Preset 1"}));
    // LevelComplete = 2, LevelFail = 3, parameter Level = 0, value "SelectedLevel".
    EXPECT_EQ(poster.posts, (std::vector<std::string>{"2 1 0", "3 1 0"}));
}

} // namespace
