/*
 * Checks where GameSettings takes its values from: the resource file when it holds a record of the
 * right type, otherwise the built-in defaults. The parameterised cases pair a file's text with the
 * values expected from it, and the fixture registers a second record type so that a readable file
 * can still be of the wrong kind. Separate tests cover caching, a broken file and a world without
 * an asset database. The record is kept after its first use, so a test has to write its file
 * before it first asks for a setting.
 */
#include "game/app/AppTestFixture.h"

#include "engine/data/Reflection.h"
#include "game/app/GameSettings.h"
#include "game/app/PrefsConstants.h"

using game::GameSettings;
using game::PrefsConstants;

namespace {

// A data asset of another kind, to stand where the settings record is expected.
class UnrelatedRecord : public engine::DataAsset {
public:
    int value = 0;
    // Makes the field known under the key "value", which the anotherKindOfRecord case uses in its
    // file.
    static void describe(engine::TypeBuilder<UnrelatedRecord>& t) { t.field("value", &UnrelatedRecord::value); }
};

class GameSettingsTest : public testing_support::AppTestFixture {
protected:
    void SetUp() override {
        AppTestFixture::SetUp();
        // Registered so that the wrong-kind case meets a type the registry knows; otherwise it
        // would be testing an unknown type name.
        engine::TypeRegistry::instance().add<UnrelatedRecord>();
    }
};

struct SettingsCase {
    const char* label;
    const char* file; // resources/Game Settings.yaml; nullptr: no file
    // Filled by position, and all seven have the same type, so a change of order here would still
    // compile but mix up the expectations.
    std::string mainMenu, loading, levelSelection, garage, gamePlay, startupLoading, gameComplete;
    float paused, resumed;
};

// The base that withFile() copies, so cases ending in the defaults need not repeat the nine
// expected values.
const SettingsCase defaults{"defaults", nullptr, "MainMenu", "Loading", "LevelSelection", "Garage",
                            "GamePlay", "StartupLoading", "GameComplete", 0.01f, 1.0f};

class GameSettingsLookup : public GameSettingsTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(GameSettingsLookup, ReadsTheResourceOnlyWhenItIsASettingsRecord) {
    const SettingsCase& c = GetParam();
    // Must come before Instance() below, which reads the record. A null file leaves the resource
    // missing.
    if (c.file) write("resources/Game Settings.yaml", c.file);
    const GameSettings& s = GameSettings::Instance();
    EXPECT_EQ(s.mainMenuSceneName, c.mainMenu);
    EXPECT_EQ(s.loadingSceneName, c.loading);
    EXPECT_EQ(s.levelSelectionSceneName, c.levelSelection);
    EXPECT_EQ(s.garageSceneName, c.garage);
    EXPECT_EQ(s.gamePlaySceneName, c.gamePlay);
    EXPECT_EQ(s.startupLoadingSceneName, c.startupLoading);
    EXPECT_EQ(s.gameCompleteSceneName, c.gameComplete);
    EXPECT_FLOAT_EQ(GameSettings::getPausedTimeScale(), c.paused);
    EXPECT_FLOAT_EQ(GameSettings::getResumedTimeScale(), c.resumed);
    // Missing and mistyped records fall back without a word.
    EXPECT_TRUE(capture->messages().empty());
}

// The case is taken by value, so the shared defaults keep their own label and file.
SettingsCase withFile(SettingsCase c, const char* label, const char* file) {
    c.label = label;
    c.file = file;
    return c;
}

// Gives three keys and leaves six values alone: Menu, Shed and 0.05 replace MainMenu, Garage and
// 0.01, which shows that a partly filled record is completed field by field.
SettingsCase authored() {
    SettingsCase c{"authored", "type: GameSettings\nmainMenuSceneName: Menu\ngarageSceneName: Shed\npausedTimeScale: 0.05\n",
                   "Menu", "Loading", "LevelSelection", "Shed", "GamePlay", "StartupLoading", "GameComplete", 0.05f, 1.0f};
    return c;
}

INSTANTIATE_TEST_SUITE_P(Cases, GameSettingsLookup,
                         ::testing::Values(defaults,
                                           withFile(defaults, "anotherKindOfRecord", "type: UnrelatedRecord\nvalue: 3\n"),
                                           withFile(defaults, "onlyTheTypeLine", "type: GameSettings\n"),
                                           authored()),
                         [](const auto& info) { return std::string(info.param.label); });

// Reads the constants from the class itself, so no record or file takes part.
TEST_F(GameSettingsTest, TheDefaultsAreAlsoNamedConstants) {
    EXPECT_STREQ(GameSettings::mainMenuDefaultSceneName, "MainMenu");
    EXPECT_STREQ(GameSettings::levelSelectionDefaultSceneName, "LevelSelection");
    EXPECT_STREQ(GameSettings::garageDefaultSceneName, "Garage");
    EXPECT_STREQ(GameSettings::gamePlayDefaultSceneName, "GamePlay");
    EXPECT_STREQ(GameSettings::gameCompleteDefaultSceneName, "GameComplete");
    EXPECT_STREQ(GameSettings::loadingDefaultSceneName, "Loading");
    EXPECT_STREQ(GameSettings::startUpLoadingDefaultSceneName, "StartupLoading");
    // Also the base name of the file the other tests write, resources/Game Settings.yaml.
    EXPECT_STREQ(GameSettings::gameSettingsAssetName, "Game Settings");
    EXPECT_FLOAT_EQ(GameSettings::pausedDefaultTimeScale, 0.01f);
    EXPECT_FLOAT_EQ(GameSettings::resumedDefaultTimeScale, 1.0f);
}

TEST_F(GameSettingsTest, TheRecordIsReadOnceAndForgottenWhenANewWorldStarts) {
    write("resources/Game Settings.yaml", "type: GameSettings\nloadingSceneName: First\n");
    EXPECT_EQ(GameSettings::getLoadingSceneName(), "First");
    // The file changes while the same world lives on, and the name stays First because the record
    // already read is used again.
    write("resources/Game Settings.yaml", "type: GameSettings\nloadingSceneName: Second\n");
    EXPECT_EQ(GameSettings::getLoadingSceneName(), "First");

    // Reset first, because make_unique in the assignment alone would build the second world while
    // the first still existed. The file on disk stays, so the new world finds Second.
    world.reset();
    world = std::make_unique<engine::World>();
    EXPECT_EQ(GameSettings::getLoadingSceneName(), "Second");
}

TEST_F(GameSettingsTest, SceneNamesOfThePreferenceTableAreCopiedOnFirstUse) {
    write("resources/Game Settings.yaml", "type: GameSettings\ngamePlaySceneName: Arena\n");
    EXPECT_EQ(PrefsConstants::GAMEPLAY_SCENE_NAME(), "Arena");
    // Changes the settings after the name has been copied: GameSettings now answers Elsewhere,
    // while the preference table keeps Arena. Code that needs the changed name has to ask
    // GameSettings.
    GameSettings::SetGamePlaySceneName("Elsewhere");
    EXPECT_EQ(GameSettings::getGamePlaySceneName(), "Elsewhere");
    EXPECT_EQ(PrefsConstants::GAMEPLAY_SCENE_NAME(), "Arena");
    // These names are not in the file, so the table copies the defaults.
    EXPECT_EQ(PrefsConstants::MAIN_MENU_SCENE_NAME(), "MainMenu");
    EXPECT_EQ(PrefsConstants::LOADING_SCENE_NAME(), "Loading");
    EXPECT_EQ(PrefsConstants::START_UP_LOADING_SCENE_NAME(), "StartupLoading");
    EXPECT_EQ(PrefsConstants::GAME_COMPLETE_SCENE_NAME(), "GameComplete");
    EXPECT_EQ(PrefsConstants::LEVEL_SELECTION_SCENE_NAME(), "LevelSelection");
    EXPECT_EQ(PrefsConstants::GARAGE_SCENE_NAME(), "Garage");
}

TEST_F(GameSettingsTest, ABrokenSettingsFileIsReportedAndTheDefaultsAreUsed) {
    // The bracket is never closed, so the text is not valid YAML. Unlike a missing or mistyped
    // record, which logs nothing, this leaves a message naming the file, and the paused scale
    // still comes out as 0.01.
    write("resources/Game Settings.yaml", "type: GameSettings\npausedTimeScale: [oops\n");
    EXPECT_FLOAT_EQ(GameSettings::getPausedTimeScale(), 0.01f);
    EXPECT_TRUE(logged("Game Settings.yaml"));
}

TEST(GameSettingsWithoutAssets, NoAssetFolderGivesTheDefaults) {
    // There is no fixture here to do the set-up, so the types are registered by hand.
    app::registerAllTypes();
    engine::World world; // a fresh run with no asset database at all
    // Stops the test if a database is still current, since the values below would then prove
    // nothing about running without one.
    ASSERT_EQ(engine::AssetDatabase::current(), nullptr);
    EXPECT_EQ(GameSettings::getStartupLoadingSceneName(), "StartupLoading");
    EXPECT_FLOAT_EQ(GameSettings::getResumedTimeScale(), 1.0f);
}

} // namespace
