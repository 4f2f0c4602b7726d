/*
 * Presses the main menu's buttons in a small scene and checks where each one leads. The fixture
 * writes a stub Loading scene and the link settings, then installs a platform whose link opener
 * records each URL instead of opening it. Buttons that change scene are judged by the SceneToLoad
 * preference and by the active scene one frame later, link buttons by the recorded list.
 */
#include "game/app/AppTestFixture.h"

#include "engine/platform/Platform.h"
#include "game/app/MainMenuButtonHandler.h"

using engine::Prefs;
using game::MainMenuButtonHandler;

namespace {

class MainMenuButtonHandlerTest : public testing_support::AppTestFixture {
protected:
    void SetUp() override {
        AppTestFixture::SetUp();
        write("scenes/Loading.yaml", "objects: []\n");
        write("data/AppLinks.yaml", "type: AppLinks\nmoreAppsLink: https://store.example/dev?id=Maker\n"
                                    "privacyPolicyLink: https://maker.example/privacy\n"
                                    "storePageLink: \"https://store.example/details?id=\"\npackageIdentifier: com.maker.ridge\n");
        platform.setLinkOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        engine::Platform::setCurrent(&platform);
    }
    void TearDown() override {
        // The current platform is a pointer to a member of this fixture, so it is cleared before
        // that member is destroyed.
        engine::Platform::setCurrent(nullptr);
        AppTestFixture::TearDown();
    }
    MainMenuButtonHandler& open(const std::string& scene) {
        openScene(scene, "objects:\n  - name: Buttons\n    components: [{ type: MainMenuButtonHandler }]\n");
        return *at("/Buttons").getComponent<MainMenuButtonHandler>();
    }
    engine::Platform platform;
    std::vector<std::string> opened;
};

struct MenuCase {
    const char* label;
    const char* scene;
    void (MainMenuButtonHandler::*press)();
    const char* target;
    // False where the press still has to write its target but must leave the active scene alone.
    bool loads;
};

class MainMenuSceneButtons : public MainMenuButtonHandlerTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MainMenuSceneButtons, WriteTheTargetAndLoadOnlyFromTheMainMenu) {
    const MenuCase& c = GetParam();
    MainMenuButtonHandler& menu = open(c.scene);
    (menu.*c.press)();
    EXPECT_EQ(Prefs::getString("SceneToLoad"), c.target);
    // Gives a requested load a frame to take effect, and an unwanted one the chance to show
    // itself.
    frames(1);
    EXPECT_EQ(world->activeSceneName(), c.loads ? "Loading" : c.scene);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainMenuSceneButtons,
    ::testing::Values(MenuCase{"levelSelection", "MainMenu", &MainMenuButtonHandler::startLevelSelection, "LevelSelection", true},
                      MenuCase{"garage", "MainMenu", &MainMenuButtonHandler::startGarage, "Garage", true},
                      MenuCase{"garageElsewhere", "Garage", &MainMenuButtonHandler::startGarage, "Garage", false},
                      MenuCase{"selectionElsewhere", "GameComplete", &MainMenuButtonHandler::startLevelSelection,
                               "LevelSelection", false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MainMenuButtonHandlerTest, TheOutwardLinksComeFromTheBuildSettings) {
    MainMenuButtonHandler& menu = open("MainMenu");
    menu.moreAppsButtonPressed();
    menu.privacyPolicyButtonPressed();
    menu.rateUsButtonPressed();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/dev?id=Maker", "https://maker.example/privacy",
                                                "https://store.example/details?id=com.maker.ridge"}));
    // So far the package name came from packageIdentifier in the settings. Once the platform has a
    // name of its own, that one is appended to storePageLink instead.
    platform.setPackageIdentifier("com.platform.says");
    menu.rateUsButtonPressed();
    EXPECT_EQ(opened.back(), "https://store.example/details?id=com.platform.says");
}

} // namespace
