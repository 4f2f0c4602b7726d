#pragma once

#include "engine/data/Describe.h"
#include "engine/data/AuthoredEvent.h"
#include "engine/ui/Text.h"
#include "game/app/AnimateText.h"

#include <vector>

namespace game {

// The coin wallet of a scene: the balance is "TotalCoins" in the preference store. Adds and
// removes coins, refreshes every coin text of the scene, counts the counting texts up and shows a
// floating "+N" or "-N".
class CoinManager : public engine::Behaviour {
public:
    static inline engine::Ref<CoinManager> Instance;
    // From this many coins added, a counting text takes about this many frames.
    static constexpr int countingFrames = 200;

    std::vector<engine::Ref<engine::Text>> coinsTextArray;            // show the balance directly
    std::vector<engine::Ref<engine::Text>> coinsTextWithCountingAnim; // count up when coins are added
    engine::Ref<AnimateText> animatedText; // the floating "+N" / "-N"
    // Receives the balance from before the change.
    engine::AuthoredEventOf<int> OnCoinsUpgrade;

    static void describe(engine::TypeBuilder<CoinManager>& t);

    // On creation.
    void awake() override;
    // Once before the first frame: every coin text shows the balance.
    void start() override;

    void AddCoins(int coins);
    // Does nothing at all when the balance is below `coins`.
    void RemoveCoins(int coins);
    // Whether the balance is at least `coins`; the failure sound when not and `playSound`.
    bool hasCoins(int coins, bool playSound);
    int getTotalCoins() const;

    // The per-frame step of a counting text for `coins` added: 1 below 200 coins, coins / 200 from 200.
    static int countingStep(int coins);

private:
    void showFloatingText(const std::string& animatedString);
};

} // namespace game
