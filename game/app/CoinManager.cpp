/*
 * Changes the player's coin balance and shows it. The balance lives in the preferences, not in
 * this object, and is read afresh for each operation. Adding and removing follow one order: store
 * the new balance, tell the listeners, update the plain and the counting texts, then show the
 * floating text. Sounds go through SoundManager::Instance, which must exist by the time one is
 * played.
 */
#include "game/app/CoinManager.h"

#include "engine/data/Reflection.h"
#include "engine/log/Console.h"
#include "engine/prefs/Prefs.h"
#include "game/app/CoinCounter.h"
#include "game/app/GameSettings.h"
#include "game/app/PrefsConstants.h"
#include "game/app/SoundManager.h"

#include <algorithm>
#include <limits>
#include <string>

namespace game {

namespace {

// Empty slots in an authored list are skipped.
void showIn(const std::vector<engine::Ref<engine::Text>>& texts, const std::string& value) {
    for (const auto& text : texts)
        if (text) text->setText(value);
}

// A balance at the edge of the int range stays there instead of wrapping round.
int clampedBalance(long long balance) {
    return static_cast<int>(
        std::clamp<long long>(balance, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A count still running toward an older balance would overwrite the one just shown (at once when
// the text is visible, on reappearing when it is hidden): it ends where it stands.
void stopCounting(engine::Text& text) {
    CoinCounter* counter = text.sceneObject().getComponent<CoinCounter>();
    if (!counter || !counter->playAnimation) return;
    counter->playAnimation = false;
    if (counter->audioSource) counter->audioSource->stop();
}

} // namespace

void CoinManager::describe(engine::TypeBuilder<CoinManager>& t) {
    t.field("coinsTextArray", &CoinManager::coinsTextArray)
        .field("coinsTextWithCountingAnim", &CoinManager::coinsTextWithCountingAnim)
        .field("animatedText", &CoinManager::animatedText)
        .field("OnCoinsUpgrade", &CoinManager::OnCoinsUpgrade)
        .readOnly("totalCoins", &CoinManager::getTotalCoins)
        .method("AddCoins", &CoinManager::AddCoins)
        .method("RemoveCoins", &CoinManager::RemoveCoins);
}

// With several managers, the last one to awake is the one others reach through Instance.
void CoinManager::awake() { Instance = this; }

void CoinManager::start() {
    const std::string balance = std::to_string(getTotalCoins());
    showIn(coinsTextArray, balance);
    showIn(coinsTextWithCountingAnim, balance);
}

int CoinManager::getTotalCoins() const { return engine::Prefs::get(PrefsConstants::TOTAL_COINS); }

// Below countingFrames the division would give 0 and the count would never advance, so the step is
// at least 1. Division rounds down, so a count can take longer than countingFrames frames, though
// less than twice as many.
int CoinManager::countingStep(int coins) { return coins < countingFrames ? 1 : coins / countingFrames; }

void CoinManager::AddCoins(int coins) {
    const int old = getTotalCoins();
    // Widened before adding, so the sum cannot overflow before it is clamped: 2147483600 plus 100
    // is stored as 2147483647.
    const int now = clampedBalance(static_cast<long long>(old) + coins);
    engine::Prefs::set(PrefsConstants::TOTAL_COINS, now);
    // Listeners receive the balance from before the change. The new one is already stored, so they
    // can read it with getTotalCoins() and compare.
    OnCoinsUpgrade.invoke(old);

    const std::string balance = std::to_string(now);
    showIn(coinsTextArray, balance);
    const int step = countingStep(coins);
    for (const auto& text : coinsTextWithCountingAnim) {
        if (!text) continue;
        // Puts the final balance in place first. A hidden text keeps it, while a visible one is
        // then overwritten by its counter as that climbs from the old balance.
        text->setText(balance);
        engine::SceneObject& object = text->sceneObject();
        if (!object.activeInHierarchy()) {
            stopCounting(*text);
            engine::Console::log("Not Active in hierarchy");
            continue;
        }
        // One counter per text is reused, so adding coins during a count restarts it with the new
        // range instead of leaving two counters writing to the same text.
        CoinCounter* counter = object.getComponent<CoinCounter>();
        if (!counter) counter = &object.addComponent<CoinCounter>();
        counter->playCountingAnimation(old, now, step);
    }

    showFloatingText("+" + std::to_string(coins));
    // Played once per addition, however many counting texts there are.
    if (!coinsTextWithCountingAnim.empty())
        SoundManager::Instance->eventAudioSource->playOneShot(GameSettings::getCoinsCountingSound());
}

void CoinManager::RemoveCoins(int coins) {
    const int old = getTotalCoins();
    // Too small a balance leaves everything as it was: with 100 coins, removing 150 stores
    // nothing, notifies no one and shows no text. The caller is not told, so ask hasCoins() first
    // where that matters.
    if (old < coins) return;
    const int now = clampedBalance(static_cast<long long>(old) - coins);
    engine::Prefs::set(PrefsConstants::TOTAL_COINS, now);
    OnCoinsUpgrade.invoke(old);
    const std::string balance = std::to_string(now);
    showIn(coinsTextArray, balance);
    for (const auto& text : coinsTextWithCountingAnim) {
        if (!text) continue;
        // CoinCounter only counts upward, so a lower balance is shown at once. The count is
        // stopped first, or its next update would write over the new text.
        stopCounting(*text);
        text->setText(balance);
    }
    showFloatingText("-" + std::to_string(coins));
}

// Only compares: nothing is set aside, so the coins still have to be taken with RemoveCoins(). A
// balance equal to the price is enough.
bool CoinManager::hasCoins(int coins, bool playSound) {
    const int total = getTotalCoins();
    engine::Console::log("total Coins are : " + std::to_string(total));
    if (total >= coins) return true;
    if (playSound) SoundManager::Instance->eventAudioSource->playOneShot(GameSettings::getUnSuccessfulEventSound());
    return false;
}

void CoinManager::showFloatingText(const std::string& animatedString) {
    // Reported rather than thrown: the balance is stored by then, and a claim or a purchase that
    // stopped half-way could be made twice.
    if (!animatedText) {
        engine::Console::error("CoinManager on " + sceneObject().path() + ": no floating text is set");
        return;
    }
    animatedText->showAnimatedText(animatedString);
}

} // namespace game
