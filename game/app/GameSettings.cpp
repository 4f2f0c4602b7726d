/*
 * Holds the one settings record of the app and the setters that edit it. Getters and setters alike
 * go through Instance, which fills the cache on first use and afterwards returns the same record.
 * That record comes from the asset database when possible and otherwise carries the defaults from
 * the header.
 */
#include "game/app/GameSettings.h"

#include "engine/data/Reflection.h"
#include "engine/data/AssetDatabase.h"

namespace game {

namespace {

// Never destroyed: a record released during exit would outlive the engine's object table.
std::shared_ptr<GameSettings>& cached() {
    // Built on the first call, so other static objects may ask for settings in any initialization
    // order. Only the pointer's holder is kept forever; the record in it can still be released by
    // resetCache.
    static auto* record = new std::shared_ptr<GameSettings>();
    return *record;
}

template <class V>
void setIfDifferent(V GameSettings::*field, const V& value) {
    GameSettings& s = GameSettings::Instance();
    if (s.*field != value) {
        s.*field = value;
        GameSettings::DirtyEditor();
    }
}

} // namespace

void GameSettings::describe(engine::TypeBuilder<GameSettings>& t) {
    t.field("mainMenuSceneName", &GameSettings::mainMenuSceneName)
        .field("loadingSceneName", &GameSettings::loadingSceneName)
        .field("levelSelectionSceneName", &GameSettings::levelSelectionSceneName)
        .field("garageSceneName", &GameSettings::garageSceneName)
        .field("gamePlaySceneName", &GameSettings::gamePlaySceneName)
        .field("startupLoadingSceneName", &GameSettings::startupLoadingSceneName)
        .field("gameCompleteSceneName", &GameSettings::gameCompleteSceneName)
        .field("pausedTimeScale", &GameSettings::pausedTimeScale)
        .field("resumedTimeScale", &GameSettings::resumedTimeScale)
        .field("buttonClickSound", &GameSettings::buttonClickSound)
        .field("coinsCountingSound", &GameSettings::coinsCountingSound)
        .field("successfulEventSound", &GameSettings::successfulEventSound)
        .field("unsuccessfulEventSound", &GameSettings::unsuccessfulEventSound)
        .classMethod("getPausedTimeScale", &GameSettings::getPausedTimeScale)
        .classMethod("getResumedTimeScale", &GameSettings::getResumedTimeScale);
}

GameSettings& GameSettings::Instance() {
    std::shared_ptr<GameSettings>& record = cached();
    if (record) return *record;
    // No database, or no settings record under that name, leaves the pointer null and falls
    // through to the defaults.
    if (engine::AssetDatabase* db = engine::AssetDatabase::current()) {
        // The shared asset itself: only the authoring setters ever write to it.
        if (auto loaded = db->loadResource<GameSettings>(gameSettingsAssetName))
            record = std::const_pointer_cast<GameSettings>(loaded);
    }
    // The fallback is cached like a loaded record, so if the first call comes before a database is
    // current, the defaults stay in use until resetCache.
    if (!record) record = std::make_shared<GameSettings>();
    return *record;
}

// The next Instance call loads again. References handed out earlier, including those from the
// string and clip getters, must not be kept across this call, because the cache may have been the
// record's last owner.
void GameSettings::resetCache() { cached().reset(); }

void GameSettings::SetMainMenuSceneName(const std::string& id) { setIfDifferent(&GameSettings::mainMenuSceneName, id); }
void GameSettings::SetLevelSelectionSceneName(const std::string& id) {
    setIfDifferent(&GameSettings::levelSelectionSceneName, id);
}
void GameSettings::SetGarageSceneName(const std::string& id) { setIfDifferent(&GameSettings::garageSceneName, id); }
void GameSettings::SetLoadingSceneName(const std::string& id) { setIfDifferent(&GameSettings::loadingSceneName, id); }
void GameSettings::SetStartupLoadingSceneName(const std::string& id) {
    setIfDifferent(&GameSettings::startupLoadingSceneName, id);
}
void GameSettings::SetGamePlaySceneName(const std::string& id) { setIfDifferent(&GameSettings::gamePlaySceneName, id); }
void GameSettings::SetGameCompleteSceneName(const std::string& id) {
    setIfDifferent(&GameSettings::gameCompleteSceneName, id);
}
void GameSettings::SetPausedTimeScale(float timeScale) { setIfDifferent(&GameSettings::pausedTimeScale, timeScale); }
void GameSettings::SetResumedTimeScale(float timeScale) { setIfDifferent(&GameSettings::resumedTimeScale, timeScale); }
void GameSettings::SetButtonClickSound(const Clip& buttonClickSound) {
    setIfDifferent(&GameSettings::buttonClickSound, buttonClickSound);
}
void GameSettings::SetCoinsCountingSound(const Clip& coinsCountingSound) {
    setIfDifferent(&GameSettings::coinsCountingSound, coinsCountingSound);
}
void GameSettings::SetSuccessfulEventSound(const Clip& eventSound) {
    setIfDifferent(&GameSettings::successfulEventSound, eventSound);
}
void GameSettings::SetUnSuccessfulEventSound(const Clip& eventSound) {
    setIfDifferent(&GameSettings::unsuccessfulEventSound, eventSound);
}

} // namespace game
