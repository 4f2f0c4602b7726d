/*
 * Checks when the welcome bonus is offered, what its dialog says and what claiming it does. Each
 * test sets the preferences first and then opens the main menu, since the dialog's visibility is
 * read right after opening. Claiming is followed through the stored coins, the claim flag, the
 * dialog and the wallet's text.
 */
#include "game/app/AppTestFixture.h"

#include "engine/ui/Text.h"
#include "game/app/WelcomeBonus.h"

#include <string>

using engine::Prefs;
using game::WelcomeBonus;

namespace {

class WelcomeBonusTest : public testing_support::AppTestFixture {
protected:
    // The main menu's bonus dialog beside the coin wallet; `offered` is the authored switch.
    void open(bool offered) {
        // The switch is spliced into the middle of the WelcomeBonus entry, so the second raw
        // string must go on at the same indentation.
        openScene("MainMenu", std::string(R"(
objects:
  - name: Managers
    components:
      - type: SoundManager
      - { type: CoinManager, coinsTextArray: [/Coins], animatedText: /Floating }
      - type: WelcomeBonus
        showWelcomeBonus: )") + (offered ? "true" : "false") + R"(
        welcomeBonusDialog: /Dialog
        WelcomeBonusDialogText: /Dialog/Message
  - { name: Coins, components: [{ type: Text }] }
  - { name: Floating, active: false, components: [{ type: Text }, { type: AnimateText }] }
  - name: Dialog
    active: false
    children:
      - { name: Message, components: [{ type: Text, text: "" }] }
)");
    }
    WelcomeBonus& bonus() { return *at("/Managers").getComponent<WelcomeBonus>(); }
    std::string message() { return at("/Dialog/Message").getComponent<engine::Text>()->text(); }
};

TEST_F(WelcomeBonusTest, EveryCoinsPlaceholderTakesTheGift) {
    EXPECT_EQ(WelcomeBonus::dialogText("Welcome! \nClaim your welcome bonus of [coins] coins", 500),
              "Welcome! \nClaim your welcome bonus of 500 coins");
    EXPECT_EQ(WelcomeBonus::dialogText("[coins] + [coins]", 75), "75 + 75");
    // Without its closing bracket this is no placeholder, and the text comes back unchanged.
    EXPECT_EQ(WelcomeBonus::dialogText("[coins", 75), "[coins");
    EXPECT_EQ(WelcomeBonus::dialogText("", 75), "");
}

TEST_F(WelcomeBonusTest, OfferedUntilTheClaimFlagHoldsExactlyOne) {
    struct Case {
        int flag; // -1: absent
        bool offered;
        bool shown;
    };
    for (const Case& c : {Case{-1, true, true}, Case{0, true, true}, Case{2, true, true}, Case{1, true, false},
                          Case{-1, false, false}}) {
        // Clears the flag left by the round before; -1 stands for a key that does not exist, which
        // is not the same case as a stored 0.
        Prefs::deleteAll();
        if (c.flag >= 0) Prefs::setInt("WelcomeBonusClaimed", c.flag);
        open(c.offered);
        EXPECT_EQ(at("/Dialog").activeSelf(), c.shown) << "flag " << c.flag << (c.offered ? "" : ", not offered");
        if (c.shown) {
            EXPECT_EQ(message(), "Welcome! \nClaim your welcome bonus of 500 coins");
        }
    }
}

TEST_F(WelcomeBonusTest, ClaimingPaysOnceThroughTheWalletAndHidesTheDialog) {
    Prefs::setInt("TotalCoins", 120);
    open(true);
    bonus().ClaimWelcomeBonus();
    // 120 stored coins plus the gift of 500.
    EXPECT_EQ(Prefs::getInt("TotalCoins"), 620);
    EXPECT_EQ(Prefs::getInt("WelcomeBonusClaimed"), 1);
    EXPECT_FALSE(at("/Dialog").activeSelf());
    EXPECT_EQ(at("/Coins").getComponent<engine::Text>()->text(), "620");
    // Opening the menu again with the flag now at 1 must not offer the bonus a second time,
    // although the switch is still on.
    open(true);
    EXPECT_FALSE(at("/Dialog").activeSelf());
}

} // namespace
