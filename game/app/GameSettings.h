#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/data/Describe.h"

#include <memory>
#include <string>

namespace game {

// The app's settings record: the seven scene names, the paused and resumed time scales and the
// interface sounds. One per app, authored as the resource "Game Settings"; read at run time only.
class GameSettings : public engine::DataAsset {
public:
    static constexpr const char* gameSettingsAssetName = "Game Settings";

    static constexpr const char* mainMenuDefaultSceneName = "MainMenu";
    static constexpr const char* levelSelectionDefaultSceneName = "LevelSelection";
    static constexpr const char* garageDefaultSceneName = "Garage";
    static constexpr const char* gamePlayDefaultSceneName = "GamePlay";
    static constexpr const char* gameCompleteDefaultSceneName = "GameComplete";
    static constexpr const char* loadingDefaultSceneName = "Loading";
    static constexpr const char* startUpLoadingDefaultSceneName = "StartupLoading";
    static constexpr float resumedDefaultTimeScale = 1.0f;
    static constexpr float pausedDefaultTimeScale = 0.01f;

    std::string mainMenuSceneName = mainMenuDefaultSceneName;
    std::string loadingSceneName = loadingDefaultSceneName;
    std::string levelSelectionSceneName = levelSelectionDefaultSceneName;
    std::string garageSceneName = garageDefaultSceneName;
    std::string gamePlaySceneName = gamePlayDefaultSceneName;
    std::string startupLoadingSceneName = startUpLoadingDefaultSceneName;
    std::string gameCompleteSceneName = gameCompleteDefaultSceneName;
    // Never 0: scaled waits, scheduled calls and the mission timer run a hundred times slower.
    float pausedTimeScale = pausedDefaultTimeScale;
    float resumedTimeScale = resumedDefaultTimeScale;
    std::shared_ptr<const engine::AudioClip> buttonClickSound;
    std::shared_ptr<const engine::AudioClip> coinsCountingSound;
    std::shared_ptr<const engine::AudioClip> successfulEventSound;
    std::shared_ptr<const engine::AudioClip> unsuccessfulEventSound;

    static void describe(engine::TypeBuilder<GameSettings>& t);

    // The record: the cached one, else the resource "Game Settings" when it is a settings record,
    // else a record with the defaults. Cached for the life of the run.
    static GameSettings& Instance();
    // Forgets the cached record (a new world starts as a new process would).
    static void resetCache();

    static const std::string& getMainMenuSceneName() { return Instance().mainMenuSceneName; }
    static const std::string& getLoadingSceneName() { return Instance().loadingSceneName; }
    static const std::string& getLevelSelectionSceneName() { return Instance().levelSelectionSceneName; }
    static const std::string& getGarageSceneName() { return Instance().garageSceneName; }
    static const std::string& getStartupLoadingSceneName() { return Instance().startupLoadingSceneName; }
    static const std::string& getGamePlaySceneName() { return Instance().gamePlaySceneName; }
    static const std::string& getGameCompleteSceneName() { return Instance().gameCompleteSceneName; }
    static float getPausedTimeScale() { return Instance().pausedTimeScale; }
    static float getResumedTimeScale() { return Instance().resumedTimeScale; }
    using Clip = std::shared_ptr<const engine::AudioClip>;
    static const Clip& getButtonClickSound() { return Instance().buttonClickSound; }
    static const Clip& getCoinsCountingSound() { return Instance().coinsCountingSound; }
    static const Clip& getSuccessfulEventSound() { return Instance().successfulEventSound; }
    static const Clip& getUnSuccessfulEventSound() { return Instance().unsuccessfulEventSound; }

    // For the authoring tool: each writes the record only when the value differs. Nothing calls
    // them at run time.
    static void SetMainMenuSceneName(const std::string& id);
    static void SetLevelSelectionSceneName(const std::string& id);
    static void SetGarageSceneName(const std::string& id);
    static void SetLoadingSceneName(const std::string& id);
    static void SetStartupLoadingSceneName(const std::string& id);
    static void SetGamePlaySceneName(const std::string& id);
    static void SetGameCompleteSceneName(const std::string& id);
    static void SetPausedTimeScale(float timeScale);
    static void SetResumedTimeScale(float timeScale);
    static void SetButtonClickSound(const Clip& buttonClickSound);
    static void SetCoinsCountingSound(const Clip& coinsCountingSound);
    static void SetSuccessfulEventSound(const Clip& eventSound);
    static void SetUnSuccessfulEventSound(const Clip& eventSound);
    static void DirtyEditor() {}
};

} // namespace game
