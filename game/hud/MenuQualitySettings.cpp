/*
 * Drives the quality menu from the state of the cursor. start finds the animation player and two
 * named volumes, Tick calls Show or Hide when the cursor lock and menuIsEnabled disagree, and the
 * methods registered in describe change quality, reload the scene or quit. A missing canvas, clip
 * or volume skips only the step that needs it.
 */
#include "game/hud/MenuQualitySettings.h"

#include "engine/anim/Animation.h"
#include "engine/data/Reflection.h"
#include "engine/log/Console.h"
#include "engine/platform/Platform.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "game/shooter/CharacterBehaviour.h"

namespace game {

namespace {

// Empty when the world has no object of that name; code using the volumes checks for that.
engine::Ref<engine::PostProcessVolume> volumeNamed(std::string_view name) {
    engine::SceneObject* object = engine::World::current().find(name);
    return object ? engine::Ref<engine::PostProcessVolume>(object->getComponent<engine::PostProcessVolume>())
                  : engine::Ref<engine::PostProcessVolume>();
}

} // namespace

void MenuQualitySettings::describe(engine::TypeBuilder<MenuQualitySettings>& t) {
    t.field("animatedCanvas", &MenuQualitySettings::animatedCanvas)
        .field("animationShow", &MenuQualitySettings::animationShow)
        .field("animationHide", &MenuQualitySettings::animationHide)
        .state("menuIsEnabled", &MenuQualitySettings::menuIsEnabled)
        .method("SetQualityVeryLow", &MenuQualitySettings::SetQualityVeryLow)
        .method("SetQualityLow", &MenuQualitySettings::SetQualityLow)
        .method("SetQualityMedium", &MenuQualitySettings::SetQualityMedium)
        .method("SetQualityHigh", &MenuQualitySettings::SetQualityHigh)
        .method("SetQualityVeryHigh", &MenuQualitySettings::SetQualityVeryHigh)
        .method("SetQualityUltra", &MenuQualitySettings::SetQualityUltra)
        .method("Restart", &MenuQualitySettings::Restart)
        .method("Quit", &MenuQualitySettings::Quit)
        .method("Show", &MenuQualitySettings::Show)
        .method("Hide", &MenuQualitySettings::Hide)
        .method("SetPostProcessingState", &MenuQualitySettings::SetPostProcessingState);
}

void MenuQualitySettings::start() {
    if (engine::SceneObject* canvas = animatedCanvas.get()) {
        // Alpha 0 matches menuIsEnabled, which starts false.
        if (auto* group = canvas->getComponent<engine::CanvasGroup>()) group->setAlpha(0.0f);
        animationComponent = canvas->getComponent<engine::Animation>();
    }
    // Found by name, so renaming either object in the scene cuts it off from this menu.
    postProcessingVolume = volumeNamed("Post Processing Volume");
    postProcessingVolumeScope = volumeNamed("Post Processing Volume Scope");
}

void MenuQualitySettings::Tick() {
    const CharacterBehaviour* character = characterBehaviour.get();
    if (!character) return;
    const bool locked = character->IsCursorLocked();
    // Acts only on a change, so a clip is started once per switch and not restarted every frame.
    if (locked && menuIsEnabled) Hide();
    else if (!locked && !menuIsEnabled) Show();
}

void MenuQualitySettings::Show() {
    // Set whether or not a clip can play; if it stayed false, Tick would call Show again every
    // frame.
    menuIsEnabled = true;
    play(animationShow);
    setDepthOfField(true);
}

void MenuQualitySettings::Hide() {
    menuIsEnabled = false;
    play(animationHide);
    setDepthOfField(false);
}

void MenuQualitySettings::SetPostProcessingState(bool value) {
    // Switches whole volumes, while setDepthOfField changes one effect of the first volume. That
    // effect's flag therefore keeps following the menu even while the volume is off.
    for (const auto* volume : {&postProcessingVolume, &postProcessingVolumeScope})
        if (engine::PostProcessVolume* v = volume->get()) v->setEnabled(value);
}

void MenuQualitySettings::Restart() {
    engine::World& world = engine::World::current();
    // Loads the active scene again under its own name; the load is asynchronous, so code after
    // this call must not assume it has finished.
    world.loadSceneAsync(world.activeSceneName());
}

void MenuQualitySettings::Quit() {
    engine::Platform::current().requestQuit();
    engine::Console::log("quit");
}

// The pointer leads into the volume itself, so fetch it for each use and do not keep it.
engine::DepthOfField* MenuQualitySettings::depthOfField() const {
    engine::PostProcessVolume* volume = postProcessingVolume.get();
    return volume ? &volume->depthOfField : nullptr;
}

// Each quality choice also sets post-processing, overriding an earlier SetPostProcessingState:
// level 1 turns it off, level 2 turns it on again.
void MenuQualitySettings::setQuality(int level, bool postProcessing) {
    engine::QualitySettings::setQualityLevel(level);
    SetPostProcessingState(postProcessing);
}

void MenuQualitySettings::play(const std::shared_ptr<const engine::AnimationClip>& clip) {
    engine::Animation* player = animationComponent.get();
    if (player && clip) player->play(clip);
}

void MenuQualitySettings::setDepthOfField(bool enabled) {
    if (engine::DepthOfField* effect = depthOfField()) effect->enabled = enabled;
}

} // namespace game
