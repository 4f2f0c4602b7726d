#include "app/Game.h"

#include "engine/Register.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/FieldTypes.h"
#include "engine/data/Layers.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Console.h"
#include "engine/math/Random.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "game/Register.h"
#include "game/settings/PlayerSettings.h"
#include "game/settings/PlayerSettingsFile.h"
#include "engine/platform/Platform.h"
#include "packages/ads_sdk/AdsSdk.h"
#include "packages/docdb/App.h"
#include "packages/Register.h"


#include <stdexcept>
#include <vector>
#include <unistd.h>

namespace app {

std::filesystem::path defaultAssetsFolder() {
    if (const char* env = std::getenv("RIDGELINE_ASSETS"); env && *env) return env;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (const auto& candidate : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets"})
            if (std::filesystem::is_directory(candidate / "scenes")) return candidate;
    }
    return RIDGELINE_DEFAULT_ASSETS;
}

void registerAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    engine::registerEngineTypes(registry);
    packages::registerPackageTypes(registry);
    game::registerGameTypes(registry);
}

Game::Game(const Options& options) {
    registerAllTypes();
    dataDir_ = options.dataDir.empty() ? engine::defaultDataDirectory() : options.dataDir;
    if (!options.dumpScene.empty()) {
        // A look at a scene: nothing of the player's (progress, log) is read or written.
        prefs_ = engine::PreferenceStore::inMemory();
    } else {
        openPlayerFiles(options);
    }
    engine::Prefs::attach(prefs_.get());
    capture_ = std::make_shared<engine::CaptureSink>();
    engine::Console::addSink(capture_);

    assets_ = std::make_unique<engine::AssetDatabase>(options.assets.empty() ? defaultAssetsFolder() : options.assets);
    engine::AssetDatabase::setCurrent(assets_.get());
    readProjectSettings();
    engine::Random::seed(options.seed);
    engine::Platform::current().setAuthoring(options.authoring);
    engine::Platform::current().setCaptureFolder(dataDir_ / "screenshots");
    // The analytics counters: the embedded store in the data folder unless a server is named.
    packages::docdb::App::configure(packages::docdb::Settings::resolve(dataDir_));

    world_ = std::make_unique<engine::World>();
    world_->addSceneProvider(std::make_shared<engine::SceneFileProvider>(*assets_));
    game::onWorldStarted(*world_);
    applyPlayerSettings(options);
}

// The player's settings from the config folder (in --data-dir when it is given; none for --dump),
// then what the command line asks for this run on top, without writing it to the file.
void Game::applyPlayerSettings(const Options& options) {
    if (options.dumpScene.empty()) {
        settingsFile_ = (options.dataDir.empty() ? engine::defaultConfigDirectory() : options.dataDir) /
                        game::PlayerSettingsFile::fileName;
        game::PlayerSettingsFile::open(settingsFile_);
    }
    game::PlayerSettings::current().apply();
    engine::Platform& platform = engine::Platform::current();
    if (options.noAds) packages::ads::AdsSdk::setOverlaysEnabled(false);
    if (options.fullscreenGiven) platform.setFullscreen(options.fullscreen);
    if (options.resolutionGiven) platform.setWindowSize(options.width, options.height);
    if (options.maxFps > 0) platform.setTargetFrameRate(options.maxFps);
    windowWasFullscreen_ = platform.fullscreen();
}

void Game::keepWindowSwitch() {
    const bool fullscreen = engine::Platform::current().fullscreen();
    if (fullscreen == windowWasFullscreen_) return;
    windowWasFullscreen_ = fullscreen;
    if (game::PlayerSettings::current().fullscreen == fullscreen) return; // the settings screen asked for it
    game::PlayerSettings::current().fullscreen = fullscreen;
    game::PlayerSettings::changed();
}

// Progress in the data folder, the log in the state folder (both in --data-dir when it is given).
void Game::openPlayerFiles(const Options& options) {
    const std::filesystem::path prefsFile = engine::preferenceFile(dataDir_);
    if (options.freshData) {
        // Only our own files: the folder itself may be anything the user pointed at. The preference file
        // and its journal are kept as NAME.backup (replacing an older backup), not thrown away; so are the
        // settings when they live in the folder given with --data-dir (a run there starts as a new install).
        std::vector<std::filesystem::path> files;
        for (const char* suffix : {"", "-wal", "-shm"}) files.emplace_back(prefsFile.string() + suffix);
        if (!options.dataDir.empty()) files.push_back(options.dataDir / game::PlayerSettingsFile::fileName);
        std::error_code ec;
        for (const std::filesystem::path& file : files) {
            if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) continue;
            std::filesystem::rename(file, file.string() + ".backup", ec);
            if (ec) throw std::runtime_error("--fresh-data: cannot move " + file.string() + " aside: " + ec.message());
        }
    }
    try {
        prefs_ = engine::PreferenceStore::open(prefsFile);
    } catch (const engine::PreferenceStoreError& e) {
        const std::string name = prefsFile.string();
        throw std::runtime_error(
            std::string(e.what()) + ".\nThe file and its companions (" + name + "-wal, " + name +
            "-shm) were left exactly as they were. To recover: quit any other running copy of the game; restore "
            "the file from a backup, or move the three files somewhere safe; or start once with --fresh-data, "
            "which keeps them beside it as " + name + ".backup (and -wal.backup, -shm.backup) and starts with "
            "empty progress.");
    }
    logFile_ = (options.dataDir.empty() ? engine::defaultStateDirectory() : options.dataDir) / "ridgeline.log";
    auto file = std::make_shared<engine::FileSink>(
        logFile_, "ridgeline " RIDGELINE_VERSION " started, process " + std::to_string(getpid()));
    engine::Console::addSink(file);
    fileSink_ = file;
}

Game::~Game() {
    world_.reset();
    engine::Console::removeSink(capture_);
    if (fileSink_) engine::Console::removeSink(std::static_pointer_cast<engine::FileSink>(fileSink_));
    engine::Prefs::detach();
    engine::AssetDatabase::setCurrent(nullptr);
}

void Game::readProjectSettings() {
    // assets/project/settings.yaml: the start-up scene and the named layers.
    const auto file = assets_->root() / "project" / "settings.yaml";
    if (!std::filesystem::exists(file)) return;
    engine::LoadContext ctx(file.string(), assets_.get());
    const engine::YamlDocument document = assets_->parse(file, ctx);
    const engine::YamlNode root = document.root();
    if (!ctx.ok() || !root.isMap()) {
        engine::AssetDatabase::reportErrors(ctx);
        throw std::runtime_error("project settings unreadable: " + file.string());
    }
    if (root["startupScene"]) startupScene_ = root["startupScene"].scalar();
    if (const engine::YamlNode layers = root["layers"]; layers && layers.isMap()) {
        for (const auto& kv : layers) {
            int index = -1;
            if (!engine::fields::parseInt(kv.first.view(), index))
                throw std::runtime_error(file.string() + ":" + std::to_string(kv.first.mark().line + 1) +
                                         ": layers: expected a layer number, found '" + kv.first.scalar() + "'");
            try {
                engine::Layers::setName(index, kv.second.scalar());
            } catch (const std::exception& e) {
                throw std::runtime_error(file.string() + ": layers: " + e.what());
            }
        }
    }
}

void Game::start(const std::string& scene) {
    const std::string name = scene.empty() ? startupScene_ : scene;
    if (started) started(name);
    world_->loadScene(name);
}

} // namespace app
