/*
 * Checks which of the sound manager's two audio sources plays, and when, in a menu with one active
 * and one inactive button. The click clip reaches the manager through the Game Settings resource,
 * so the fixture writes clips and settings before opening the scene. Tests then use the manager
 * found in SoundManager::Instance.
 */
#include "game/app/AppTestFixture.h"

#include "engine/ui/Button.h"
#include "game/app/GameSettings.h"
#include "game/app/SoundManager.h"

using game::SoundManager;

namespace {

class SoundManagerTest : public testing_support::AppTestFixture {
protected:
    void SetUp() override {
        AppTestFixture::SetUp();
        // The restart test depends on this length: one click must outlast 0.3 s but be over before
        // 0.6 s.
        write("audio/Click.yaml", "length: 0.5\ntone: { frequency: 880, volume: 0.5 }\n");
        write("audio/Coin.yaml", "length: 1\n");
        write("resources/Game Settings.yaml", "type: GameSettings\nbuttonClickSound: audio/Click.yaml\n");
        openScene("Menu", R"(
objects:
  - name: Sound
    components: [{ type: SoundManager }]
  - name: Play
    components: [{ type: Button }]
  - name: Hidden
    active: false
    components: [{ type: Button }]
)");
        sound = SoundManager::Instance.get();
        ASSERT_NE(sound, nullptr);
    }
    engine::Button& button(const std::string& path) { return *at(path).getComponent<engine::Button>(); }
    SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, MakesTwoQuietSourcesWithTheClickOnTheFirst) {
    ASSERT_TRUE(sound->buttonClickAudioSource);
    ASSERT_TRUE(sound->eventAudioSource);
    EXPECT_NE(sound->buttonClickAudioSource.get(), sound->eventAudioSource.get());
    EXPECT_EQ(sound->buttonClickAudioSource->clip(), game::GameSettings::getButtonClickSound());
    // The comparison above would also hold if both clips were null.
    EXPECT_NE(sound->buttonClickAudioSource->clip(), nullptr);
    for (auto* source : {sound->buttonClickAudioSource.get(), sound->eventAudioSource.get()}) {
        EXPECT_FALSE(source->loop());
        EXPECT_FALSE(source->playOnAwake());
        EXPECT_FALSE(source->isPlaying());
    }
}

TEST_F(SoundManagerTest, EveryLoadedButtonClicksAndASecondClickRestartsTheFirst) {
    EXPECT_TRUE(button("/Play").press());
    EXPECT_TRUE(sound->buttonClickAudioSource->isPlaying());
    // 12 frames of 0.025 s make 0.3 s, so the 0.5 s click is still playing when the second one
    // comes.
    frames(12, 0.025f);
    EXPECT_NEAR(sound->buttonClickAudioSource->time(), 0.3f, 0.03f);
    sound->playButtonClickSound();
    EXPECT_NEAR(sound->buttonClickAudioSource->time(), 0.0f, 1e-4f);
    frames(12, 0.025f);
    EXPECT_TRUE(sound->buttonClickAudioSource->isPlaying()); // restarted, so not over at 0.6 s

    sound->buttonClickAudioSource->stop();
    at("/Hidden").setActive(true); // inactive when the listeners were added
    EXPECT_TRUE(button("/Hidden").press());
    EXPECT_TRUE(sound->buttonClickAudioSource->isPlaying());
}

TEST_F(SoundManagerTest, ButtonsMadeLaterGetNoClick) {
    // Created after the manager has added its listeners to the scene's buttons, so the press works
    // but makes no sound.
    engine::Button& late = world->createObject("Late").addComponent<engine::Button>();
    EXPECT_TRUE(late.press());
    EXPECT_FALSE(sound->buttonClickAudioSource->isPlaying());
}

TEST_F(SoundManagerTest, EventClipsPlayOnceOnTheEventSource) {
    auto coin = assets->load<engine::AudioClip>("audio/Coin.yaml");
    ASSERT_TRUE(coin);
    sound->PlayClip(coin);
    EXPECT_TRUE(sound->eventAudioSource->isPlaying());
    EXPECT_FALSE(sound->buttonClickAudioSource->isPlaying());
}

TEST_F(SoundManagerTest, TheNextScenesManagerTakesOver) {
    openScene("Other", "objects:\n  - name: Sound\n    components: [{ type: SoundManager }]\n");
    ASSERT_TRUE(SoundManager::Instance);
    // `sound` still holds the first manager's address. It is only compared here, never
    // dereferenced, because its scene has been replaced.
    EXPECT_NE(SoundManager::Instance.get(), sound);
}

} // namespace
