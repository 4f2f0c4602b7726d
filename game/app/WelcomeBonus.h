#pragma once

#include "engine/data/Describe.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

// The first-run gift of the main menu: a dialog offering `coinsGiftOnWelcome` coins, shown at
// every visit until it is claimed ("WelcomeBonusClaimed" holds 1).
class WelcomeBonus : public engine::Behaviour {
public:
    static constexpr const char* coinsPlaceholder = "[coins]";

    bool showWelcomeBonus = false; // whether the bonus is offered at all
    engine::Ref<engine::SceneObject> welcomeBonusDialog;
    engine::Ref<engine::Text> WelcomeBonusDialogText;
    int coinsGiftOnWelcome = 500;
    // Every "[coins]" is replaced by the gift.
    std::string welcomeBonusWording = "Welcome! \nClaim your welcome bonus of [coins] coins";

    static void describe(engine::TypeBuilder<WelcomeBonus>& t);

    // Once before the first frame: the dialog, unless already claimed.
    void start() override;

    void ClaimWelcomeBonus();

    // `wording` with every "[coins]" replaced by `coins` in decimal.
    static std::string dialogText(const std::string& wording, int coins);
};

} // namespace game
