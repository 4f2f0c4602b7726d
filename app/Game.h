#pragma once

#include "app/Options.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class AssetDatabase;
class CaptureSink;
class PreferenceStore;
class World;
} // namespace engine

namespace app {

// Everything one run of the game needs: the asset folder, the preference store, the console's
// log file and the world with every described type registered.
class Game {
public:
    // Throws std::runtime_error with a clear message when the data folder or store is unusable.
    explicit Game(const Options& options);
    ~Game();

    engine::World& world() { return *world_; }
    engine::AssetDatabase& assets() { return *assets_; }
    engine::PreferenceStore& prefs() { return *prefs_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // The run's log file; empty when the run keeps no log (--dump).
    const std::filesystem::path& logFile() const { return logFile_; }
    // The player's settings file; empty when the run reads none (--dump).
    const std::filesystem::path& settingsFile() const { return settingsFile_; }
    engine::CaptureSink& capture() { return *capture_; }
    const std::string& startupScene() const { return startupScene_; }

    // F11 or Alt+Enter switched the window since the last frame: the player's setting follows (a run
    // started with --fullscreen or --windowed changes it only by such a switch).
    void keepWindowSwitch();

    // Starts the app at the start-up scene (or `scene`): it loads in the next frame.
    void start(const std::string& scene = {});
    // Told of each start (a recording of the run).
    std::function<void(const std::string& scene)> started;

private:
    void readProjectSettings();
    void openPlayerFiles(const Options& options);
    void applyPlayerSettings(const Options& options);

    std::filesystem::path dataDir_;
    std::filesystem::path logFile_;
    std::filesystem::path settingsFile_;
    bool windowWasFullscreen_ = false;
    std::unique_ptr<engine::AssetDatabase> assets_;
    std::unique_ptr<engine::PreferenceStore> prefs_;
    std::shared_ptr<engine::CaptureSink> capture_;
    std::shared_ptr<void> fileSink_;
    std::unique_ptr<engine::World> world_;
    std::string startupScene_ = "StartupLoading";
};

// The folder of the shipped assets when --assets is not given.
std::filesystem::path defaultAssetsFolder();
// Registers every described type of the engine, the packages and the game (once per process).
void registerAllTypes();

} // namespace app
