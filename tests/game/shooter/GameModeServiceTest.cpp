/*
 * Follows one service through an empty world, two levels and a menu, asking it for the player's
 * character at each stage. Using the same service throughout means a character remembered from an
 * earlier scene would show up as a wrong answer in the next.
 */
#include "support/WorldFixture.h"

#include <string>

#include "game/shooter/GameModeService.h"
#include "tests/game/shooter/TestCharacter.h"

using shooter_test::TestCharacter;

namespace {

class GameModeServiceTest : public testing_support::WorldFixture {
protected:
    // A level whose first character sits on an inactive rig (never the player) and whose second is the
    // player's.
    static std::function<void(engine::Scene&)> level(std::string player) {
        // The name is captured by value because the builder runs after level() has returned and
        // its parameter is gone.
        return [player](engine::Scene& scene) {
            engine::SceneObject& spare = scene.createRoot("Spare Rig");
            spare.addComponent<TestCharacter>();
            spare.setActive(false);
            scene.createRoot(player).addComponent<TestCharacter>();
        };
    }
};

TEST_F(GameModeServiceTest, AfterASceneChangeTheNewScenesCharacterIsFound) {
    game::GameModeService service;
    EXPECT_FALSE(service.GetPlayerCharacter()) << "no scene, no character";

    loadBuiltScene("Level A", level("Player A"));
    const engine::Ref<game::CharacterBehaviour> first = service.GetPlayerCharacter();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->sceneObject().name(), "Player A");
    EXPECT_EQ(service.GetPlayerCharacter(), first) << "cached while it lives";

    loadBuiltScene("Level B", level("Player B"));
    // The old reference is tested before the service is asked again, so its being empty comes from
    // the scene change alone.
    EXPECT_FALSE(first) << "the old character went with its scene";
    const engine::Ref<game::CharacterBehaviour> second = service.GetPlayerCharacter();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->sceneObject().name(), "Player B");

    loadBuiltScene("Menu", [](engine::Scene& scene) { scene.createRoot("Canvas"); });
    EXPECT_FALSE(service.GetPlayerCharacter()) << "a scene without a character gives empty";
}

} // namespace
