#pragma once

#include "support/WorldFixture.h"

#include "engine/Register.h"
#include "engine/data/Reflection.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RegisterUi.h"
#include "game/app/AnimateText.h"
#include "game/app/SoundManager.h"
#include "game/mission/GameManager.h"
#include "game/mission/UIToggleHandler.h"
#include "game/app/BlackOutFadeInOut.h"
#include "game/narrative/Register.h"
#include "game/audio/Register.h"

#include <functional>
#include <string>

namespace narrative_test {

// A fresh world with the narrative types registered, an empty preference store, and helpers that
// build the parts of the gameplay scene these components call into.
class NarrativeFixture : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Prefs::deleteAll();
        auto& registry = engine::TypeRegistry::instance();
        engine::registerEngineTypes(registry);
        engine::registerUiTypes(registry);
        game::registerNarrativeTypes(registry);
        registry.add<game::AnimateText>(); // the screen effects the scenes' cues call
        registry.add<game::BlackOutFadeInOut>();
        game::registerScriptedSoundTypes(registry);
    }
    void TearDown() override {
        engine::Prefs::deleteAll();
        WorldFixture::TearDown();
    }

    // Errors and exceptions the console received, as one text (empty when there were none).
    std::string problems() const {
        std::string out;
        for (const auto& m : capture->messages())
            if (m.level == engine::LogLevel::Error || m.level == engine::LogLevel::Exception) out += m.text + "\n";
        return out;
    }
    // Steps frames of `dt` real seconds until `predicate` holds; the number of frames it took, or
    // -1 after `limit` frames.
    int framesUntil(const std::function<bool()>& predicate, int limit = 100000, float dt = 1.0f / 60.0f) {
        for (int n = 1; n <= limit; ++n) {
            world->step(dt);
            if (predicate()) return n;
        }
        return -1;
    }
    // Steps frames of `dt` real seconds until `seconds` of real time have passed since `from`.
    void runUntilReal(double from, double seconds, float dt) {
        while (engine::Time::state().unscaledTime - from < seconds - 1e-9) world->step(dt);
    }

    // What the gameplay scene offers these components: the game manager's camera, the interface
    // toggle's objects and the sound manager. The game manager and the toggle sit on inactive
    // holders (they publish themselves by hand here, so their own start-up stays out of the way).
    struct Gameplay {
        engine::SceneObject* mainCamera = nullptr;
        engine::SceneObject* miniMap = nullptr;
    };
    Gameplay addGameplay(engine::Scene& scene) {
        Gameplay g;
        g.mainCamera = &scene.createRoot("MainCamera");
        engine::SceneObject& managerHolder = scene.createRoot("GameManager");
        managerHolder.setActive(false);
        auto& manager = managerHolder.addComponent<game::GameManager>();
        manager.mainCamera = *g.mainCamera;
        game::GameManager::Instance = manager;

        engine::SceneObject& ui = scene.createRoot("GameplayUI");
        g.miniMap = &ui.createChild("MiniMap");
        engine::SceneObject& toggleHolder = scene.createRoot("UIToggle");
        toggleHolder.setActive(false);
        auto& toggle = toggleHolder.addComponent<game::UIToggleHandler>();
        toggle.joyStick = ui.createChild("JoyStick");
        toggle.miniMap = *g.miniMap;
        toggle.touchCanvas = ui.createChild("TouchCanvas");
        game::UIToggleHandler::Instance = toggle;

        scene.createRoot("SoundManager").addComponent<game::SoundManager>();
        return g;
    }
    // A full-screen black image, authored inactive, and the black-out fade over it.
    engine::Image& addBlackOut(engine::Scene& scene) {
        engine::SceneObject& imageObject = scene.createRoot("BlackScreen");
        imageObject.setActive(false);
        auto& image = imageObject.addComponent<engine::Image>();
        image.setColor(engine::Color(0, 0, 0, 1));
        scene.createRoot("BlackOut").addComponent<game::BlackOutFadeInOut>().blackScreenImage = image;
        return image;
    }
};

} // namespace narrative_test
