// The ridgeline executable: parses the command line, picks the front end, runs the main loop.
#include "app/AssetChecker.h"
#include "app/Game.h"
#include "app/Options.h"
#include "app/ScenarioRecorder.h"
#include "app/ScenarioRunner.h"
#include "app/Stats.h"
#include "app/desktop/AudioGlue.h"
#include "app/desktop/AudioMixer.h"
#include "app/desktop/DesktopPresenter.h"
#include "app/desktop/NetworkState.h"
#include "engine/data/Dump.h"
#include "engine/log/Console.h"
#include "engine/platform/Platform.h"
#include "engine/render/HeadlessPresenter.h"
#include "engine/render/Presenter.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <thread>

namespace {

// The window when there is a display (and --headless was not given), else the headless presenter.
std::unique_ptr<engine::Presenter> choosePresenter(const app::Options& options) {
    std::unique_ptr<engine::Presenter> presenter;
    // The window as the player's settings have it, unless the command line says otherwise.
    const engine::Platform& platform = engine::Platform::current();
    app::DesktopOptions window;
    window.width = platform.windowWidth();
    window.height = platform.windowHeight();
    window.fullscreen = platform.fullscreen();
    window.maxFps = options.maxFps > 0 ? options.maxFps : std::max(0, platform.targetFrameRate());
    window.sound = !options.noSound;
    window.idleWhenUnchanged = options.scenario.empty() && options.frames < 0; // a played game
    if (!options.headless) presenter = app::makeDesktopPresenter(window); // says in one line why not
    if (!presenter) presenter = std::make_unique<engine::HeadlessPresenter>();
    return presenter;
}

// --headless-sound: the audio device of a headless run, fed once a frame, with the frames kept to
// real time so that what the device records sounds as the game would. At the end it prints what
// was mixed, per bus.
class HeadlessSound {
public:
    bool open(std::string& error) { return glue_.open(error); }

    void beforeFrame(app::Game& game, float dt) {
        glue_.attach(game.world());
        const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(dt));
        const auto now = std::chrono::steady_clock::now();
        if (next_ < now - 4 * period) next_ = now; // fell far behind: start afresh
        next_ += period;
        if (next_ > now) std::this_thread::sleep_until(next_);
    }

    void printMeters(std::FILE* out) {
        for (const auto& [bus, name] : {std::pair{engine::AudioBus::Master, "master"}, std::pair{engine::AudioBus::Music, "music"},
                                        std::pair{engine::AudioBus::Effects, "effects"}}) {
            const app::AudioMixer::Meter m = glue_.mixer().meter(bus);
            std::fprintf(out, "mix %s: peak %.4f rms %.4f over %llu samples\n", name, m.peak, m.rms(),
                         static_cast<unsigned long long>(m.samples));
        }
    }

private:
    app::AudioGlue glue_;
    std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now();
};

// One frame of the run: the recording (if any) is told its time and input first.
void stepWorld(app::Game& game, app::ScenarioRecorder* recorder, float dt, HeadlessSound* sound = nullptr) {
    if (sound) sound->beforeFrame(game, dt);
    if (recorder) recorder->frame(dt);
    game.world().step(dt);
    game.keepWindowSwitch();
}

int runScenario(app::Game& game, const app::Options& options, engine::Presenter& presenter,
                app::ScenarioRecorder* recorder, HeadlessSound* sound) {
    app::ScenarioRunner runner(game, options.dt);
    if (!options.out.empty()) runner.setOutputFolder(options.out);
    if (!presenter.isHeadless() || recorder || sound) {
        runner.stepFrame = [&](float dt) {
            presenter.beginFrame();
            stepWorld(game, recorder, dt, sound);
        };
    }
    if (!presenter.isHeadless())
        runner.screenshot = [&](const std::filesystem::path& file) { return presenter.capture(file, 1); };
    return runner.run(options.scenario);
}

// Real time between frames; the frame loop ends when the window closes or the game quits.
int runInteractive(app::Game& game, const app::Options& options, engine::Presenter& presenter,
                   app::ScenarioRecorder* recorder, HeadlessSound* sound) {
    if (options.frames >= 0) {
        for (int i = 0; i < options.frames && presenter.beginFrame(); ++i) stepWorld(game, recorder, options.dt, sound);
        return 0;
    }
    if (presenter.isHeadless()) {
        // Nothing to look at: run ten seconds of game time and stop.
        for (int i = 0; i < static_cast<int>(10.0f / options.dt); ++i) stepWorld(game, recorder, options.dt, sound);
        return 0;
    }
    auto last = std::chrono::steady_clock::now();
    app::NetworkStatePoller network; // scenarios set the network themselves; a played game reads it
    while (presenter.beginFrame()) {
        network.poll(engine::Platform::current());
        const auto now = std::chrono::steady_clock::now();
        stepWorld(game, recorder, std::chrono::duration<float>(now - last).count());
        last = now;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = app::parseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "ridgeline: %s\n%s", error.c_str(), app::usage().c_str());
        return 2;
    }
    if (options->stats) return app::printStats(*options, stdout, stderr);
    if (options->help || options->version) {
        std::fputs(options->help ? app::usage().c_str() : app::version().c_str(), stdout);
        return 0;
    }
    // The terminal gets warnings and errors; the log file gets everything.
    engine::Console::setStderrVerbose(options->verbose);
    // A wrong folder must not pass as "0 problems" or as a game with nothing in it.
    const auto folder = options->assets.empty() ? app::defaultAssetsFolder() : options->assets;
    if (const std::string problem = app::assetFolderProblem(folder); !problem.empty()) {
        std::fprintf(stderr, "ridgeline: --assets %s: %s\n", folder.string().c_str(), problem.c_str());
        return 2;
    }
    if (options->checkAssets) {
        app::registerAllTypes();
        return app::checkAssets(folder) == 0 ? 0 : 1;
    }
    try {
        app::Game game(*options);
        for (const std::string* scene : {&options->dumpScene, &options->startScene})
            if (!scene->empty() && !game.world().hasScene(*scene)) {
                std::fprintf(stderr, "ridgeline: no scene named \"%s\" in %s\n", scene->c_str(), folder.string().c_str());
                return 2;
            }
        if (!options->dumpScene.empty()) {
            game.start(options->dumpScene);
            game.world().step(options->dt);
            if (game.world().activeSceneName() != options->dumpScene) {
                std::fprintf(stderr, "ridgeline: the scene \"%s\" did not load\n", options->dumpScene.c_str());
                return 2;
            }
            std::fputs(engine::dumpScene(*game.world().activeScene()).c_str(), stdout);
            return 0;
        }
        std::unique_ptr<app::ScenarioRecorder> recorder;
        if (!options->record.empty()) {
            recorder = std::make_unique<app::ScenarioRecorder>(options->record, options->seed);
            game.started = [&recorder](const std::string& scene) { recorder->started(scene); };
        }
        app::Options run = *options;
        if (!options->scenario.empty() || options->frames >= 0) run.headless = true; // unless a window is asked for
        if (std::getenv("RIDGELINE_WINDOWED_TESTS")) run.headless = options->headless;
        auto presenter = choosePresenter(run);
        engine::PresentStep::attach(game.world(), presenter.get());
        std::unique_ptr<HeadlessSound> sound;
        if (options->headlessSound && !options->noSound && presenter->isHeadless()) {
            sound = std::make_unique<HeadlessSound>();
            if (!sound->open(error)) {
                std::fprintf(stderr, "ridgeline: --headless-sound: %s\n", error.c_str());
                return 2;
            }
        }
        int result;
        if (!options->scenario.empty()) {
            result = runScenario(game, *options, *presenter, recorder.get(), sound.get());
        } else {
            game.start(options->startScene);
            result = runInteractive(game, *options, *presenter, recorder.get(), sound.get());
        }
        if (sound) sound->printMeters(stdout);
        engine::PresentStep::attach(game.world(), nullptr);
        if (recorder) {
            game.started = nullptr;
            if (!recorder->save(error)) {
                std::fprintf(stderr, "ridgeline: %s\n", error.c_str());
                return 2;
            }
            recorder.reset();
        }
        return result;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ridgeline: %s\n", e.what());
        return 2;
    }
}
