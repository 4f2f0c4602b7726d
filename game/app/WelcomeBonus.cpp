/*
 * Offers a one-time coin gift: start() opens the dialog with the amount filled in, and
 * ClaimWelcomeBonus pays it and records the claim in Prefs. That stored flag is the link between
 * visits.
 */
#include "game/app/WelcomeBonus.h"

#include "engine/data/Reflection.h"
#include "engine/prefs/Prefs.h"
#include "game/app/CoinManager.h"
#include "game/app/PrefsConstants.h"

#include <string_view>

namespace game {

void WelcomeBonus::describe(engine::TypeBuilder<WelcomeBonus>& t) {
    t.field("showWelcomeBonus", &WelcomeBonus::showWelcomeBonus)
        .field("welcomeBonusDialog", &WelcomeBonus::welcomeBonusDialog)
        .field("WelcomeBonusDialogText", &WelcomeBonus::WelcomeBonusDialogText)
        .field("coinsGiftOnWelcome", &WelcomeBonus::coinsGiftOnWelcome)
        .field("welcomeBonusWording", &WelcomeBonus::welcomeBonusWording)
        .method("ClaimWelcomeBonus", &WelcomeBonus::ClaimWelcomeBonus);
}

std::string WelcomeBonus::dialogText(const std::string& wording, int coins) {
    const std::string_view placeholder = coinsPlaceholder;
    const std::string amount = std::to_string(coins);
    std::string out;
    std::size_t from = 0;
    // For "Get [coins]!" and 500, the match at 4 appends "Get " and "500" and moves `from` to 11;
    // the "!" is added after the loop. Searching resumes behind each match, so inserted text is
    // not scanned again.
    for (std::size_t at; (at = wording.find(placeholder, from)) != std::string::npos; from = at + placeholder.size())
        out.append(wording, from, at - from).append(amount);
    // Without a placeholder `from` is still 0, so the whole wording is returned unchanged.
    return out.append(wording, from, std::string::npos);
}

void WelcomeBonus::start() {
    // Only a stored 1 counts as claimed; with any other value the dialog opens again.
    if (!showWelcomeBonus || engine::Prefs::get(PrefsConstants::WELCOME_BONUS_CLAIMED) == 1) return;
    welcomeBonusDialog->setActive(true);
    WelcomeBonusDialogText->setText(dialogText(welcomeBonusWording, coinsGiftOnWelcome));
}

void WelcomeBonus::ClaimWelcomeBonus() {
    CoinManager::Instance->AddCoins(coinsGiftOnWelcome);
    welcomeBonusDialog->setActive(false);
    // Written last, so if adding the coins throws, the bonus stays unclaimed and is offered again.
    engine::Prefs::set(PrefsConstants::WELCOME_BONUS_CLAIMED, 1);
}

} // namespace game
