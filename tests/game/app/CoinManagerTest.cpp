/*
 * Checks the coin wallet: the stored balance, the texts that show it, the frame-by-frame count
 * after a gain, and the sounds. The fixture writes sound assets and settings, and open stores a
 * balance before it loads the scene, because the wallet reads it on opening. Tests then add or
 * remove coins and step frames, since a running count moves by one step a frame.
 */
#include "game/app/AppTestFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/ui/Text.h"
#include "game/app/CoinCounter.h"
#include "game/app/CoinManager.h"
#include "game/app/GameSettings.h"

#include <string>
#include <vector>

using engine::Prefs;
using game::CoinCounter;
using game::CoinManager;

namespace {

// A scene with the wallet, a plain coin text, two counting ones (one under an inactive panel)
// and the floating text.
class CoinManagerTest : public testing_support::AppTestFixture {
protected:
    void SetUp() override {
        AppTestFixture::SetUp();
        write("audio/Counting.yaml", "length: 0.5\n");
        write("audio/Failure.yaml", "length: 1\n");
        write("resources/Game Settings.yaml",
              "type: GameSettings\ncoinsCountingSound: audio/Counting.yaml\nunsuccessfulEventSound: audio/Failure.yaml\n");
    }
    // A negative balance leaves the stored one alone, so open(-1) shows what a test stored itself,
    // or nothing at all.
    CoinManager& open(int balance) {
        if (balance >= 0) Prefs::setInt("TotalCoins", balance);
        openScene("Garage", R"(
objects:
  - name: Managers
    components:
      - type: SoundManager
      - type: CoinManager
        coinsTextArray: [/Canvas/Coins]
        coinsTextWithCountingAnim: [/Canvas/Counting, /Canvas/Hidden/Counting]
        animatedText: /Canvas/Floating
  - name: Canvas
    children:
      - { name: Coins, components: [{ type: Text, text: "?" }] }
      - { name: Counting, components: [{ type: Text, text: "?" }] }
      - name: Hidden
        active: false
        children:
          - { name: Counting, components: [{ type: Text, text: "?" }] }
      - { name: Floating, active: false, components: [{ type: Text }, { type: AnimateText }] }
)");
        return *CoinManager::Instance;
    }
    std::string text(const std::string& path) { return at(path).getComponent<engine::Text>()->text(); }
    bool oneShotPlaying(const std::shared_ptr<const engine::AudioClip>& clip) const {
        for (const auto& v : world->system<engine::AudioSystem>().voices())
            if (v.oneShot && v.clip == clip) return true;
        return false;
    }
};

// The step is coins / 200 in whole numbers, but at least 1: 150 gives 0 and is raised to 1, 399
// gives 1, 500 gives 2 and 100000 gives 500.
TEST_F(CoinManagerTest, CountingStepIsOneBelow200CoinsAndCoinsOver200FromThere) {
    struct Case {
        int coins, step;
    };
    for (const Case& c : {Case{1, 1}, Case{150, 1}, Case{199, 1}, Case{200, 1}, Case{399, 1}, Case{400, 2},
                          Case{500, 2}, Case{1000, 5}, Case{100000, 500}})
        EXPECT_EQ(CoinManager::countingStep(c.coins), c.step) << c.coins << " coins";
}

TEST_F(CoinManagerTest, EveryTextShowsTheBalanceWhenTheSceneOpens) {
    open(-1);
    EXPECT_EQ(text("/Canvas/Coins"), "0");
    Prefs::setInt("TotalCoins", 740);
    open(-1);
    for (const char* path : {"/Canvas/Coins", "/Canvas/Counting", "/Canvas/Hidden/Counting"}) EXPECT_EQ(text(path), "740") << path;
}

TEST_F(CoinManagerTest, Adding500To1000CountsUpInStepsOf2WithTheSound) {
    CoinManager& wallet = open(1000);
    std::vector<int> before;
    // Listeners receive the balance from before the change, here 1000.
    wallet.OnCoinsUpgrade.addListener([&](const int& old) { before.push_back(old); });

    wallet.AddCoins(500);
    EXPECT_EQ(Prefs::getInt("TotalCoins"), 1500);
    EXPECT_EQ(before, std::vector<int>{1000});
    EXPECT_EQ(text("/Canvas/Coins"), "1500");
    EXPECT_EQ(text("/Canvas/Floating"), "+500");
    EXPECT_TRUE(at("/Canvas/Floating").activeSelf());
    EXPECT_TRUE(logged("Not Active in hierarchy"));
    EXPECT_EQ(text("/Canvas/Hidden/Counting"), "1500");          // at once, and no counter
    EXPECT_EQ(at("/Canvas/Hidden/Counting").getComponent<CoinCounter>(), nullptr);

    CoinCounter* counter = at("/Canvas/Counting").getComponent<CoinCounter>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->incrementValue, 2);
    frames(1);
    EXPECT_TRUE(oneShotPlaying(game::GameSettings::getCoinsCountingSound()));
    EXPECT_TRUE(counter->audioSource->isPlaying());
    EXPECT_EQ(text("/Canvas/Counting"), "1002");
    // 249 frames so far: 1000 + 249 * 2 = 1498, one step short of the balance.
    frames(248);
    EXPECT_EQ(text("/Canvas/Counting"), "1498");
    frames(1);
    EXPECT_EQ(text("/Canvas/Counting"), "1500");
    frames(1); // the frame after reaching the balance stops the sound
    EXPECT_FALSE(counter->playAnimation);
    EXPECT_FALSE(counter->audioSource->isPlaying());
}

TEST_F(CoinManagerTest, Adding150CountsOneCoinAFrameAndANewAmountRestartsTheCount) {
    CoinManager& wallet = open(0);
    wallet.AddCoins(150);
    frames(149);
    EXPECT_EQ(text("/Canvas/Counting"), "149");
    wallet.AddCoins(1000); // counts again from 150, in steps of 5
    // 150 + 5 = 155. Going on from the 149 on display would give 154, so this proves that the
    // count restarts from the old balance.
    frames(1);
    EXPECT_EQ(text("/Canvas/Counting"), "155");
    // The second gain must reuse the counter; two on one text would write over each other.
    EXPECT_EQ(at("/Canvas/Counting").getComponents<CoinCounter>().size(), 1u);
}

TEST_F(CoinManagerTest, RemovingMoreThanTheBalanceChangesNothing) {
    CoinManager& wallet = open(200);
    int calls = 0;
    wallet.OnCoinsUpgrade.addListener([&](const int&) { ++calls; });
    // A refused removal is complete: no new balance, no event and no floating text.
    wallet.RemoveCoins(300);
    EXPECT_EQ(Prefs::getInt("TotalCoins"), 200);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(at("/Canvas/Floating").activeSelf());

    wallet.RemoveCoins(150);
    EXPECT_EQ(Prefs::getInt("TotalCoins"), 50);
    EXPECT_EQ(calls, 1);
    for (const char* path : {"/Canvas/Coins", "/Canvas/Counting", "/Canvas/Hidden/Counting"}) EXPECT_EQ(text(path), "50") << path;
    EXPECT_EQ(text("/Canvas/Floating"), "-150");
    EXPECT_EQ(at("/Canvas/Counting").getComponent<CoinCounter>(), nullptr); // no counting
}

// A count still running toward an older balance must not overwrite the newer one shown later.
TEST_F(CoinManagerTest, ARunningCountNeverOutlivesALaterBalance) {
    CoinManager& wallet = open(1000);
    wallet.AddCoins(500);
    // Ten steps of 2 put the text at 1020, with 240 more to go to 1500.
    frames(10);
    wallet.RemoveCoins(300);
    // More frames than the old count had left, so if it were still running it would have ended on
    // 1500 instead of 1200.
    frames(300);
    EXPECT_EQ(text("/Canvas/Counting"), "1200");
    EXPECT_FALSE(at("/Canvas/Counting").getComponent<CoinCounter>()->audioSource->isPlaying());

    // Hidden mid-count, then given a new balance, then shown again.
    at("/Canvas/Hidden").setActive(true);
    wallet.AddCoins(1000); // 1200 -> 2200
    // The step is 5 now, so the count stands at 1250 when the panel is hidden.
    frames(10);
    at("/Canvas/Hidden").setActive(false);
    wallet.AddCoins(-1200); // 2200 -> 1000, shown at once
    EXPECT_EQ(text("/Canvas/Hidden/Counting"), "1000");
    at("/Canvas/Hidden").setActive(true);
    // Enough for the 190 steps left to 2200, so a count that resumed with the panel would show up
    // here.
    frames(300);
    EXPECT_EQ(text("/Canvas/Hidden/Counting"), "1000");
}

TEST_F(CoinManagerTest, HasCoinsLogsTheBalanceAndSoundsAShortfallOnlyWhenAsked) {
    CoinManager& wallet = open(200);
    // Owning exactly the price is enough.
    EXPECT_TRUE(wallet.hasCoins(200, true));
    EXPECT_TRUE(logged("total Coins are : 200"));
    // The silent case comes first, because a failure clip still playing from the other call would
    // spoil this check.
    EXPECT_FALSE(wallet.hasCoins(300, false));
    frames(1);
    EXPECT_FALSE(oneShotPlaying(game::GameSettings::getUnSuccessfulEventSound()));
    EXPECT_FALSE(wallet.hasCoins(300, true));
    // Gives the audio system a frame to start the clip before its voices are searched.
    frames(1);
    EXPECT_TRUE(oneShotPlaying(game::GameSettings::getUnSuccessfulEventSound()));
}

} // namespace
