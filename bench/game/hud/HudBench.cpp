// The heads-up display's per-frame polling and layout: the shipped display canvas of level 0's
// rig (the crosshair, the dimming, the weapon's pictures, the rounds, the capacity, the grenades,
// the interaction and tutorial prompts), every element's frame, beside the floor: a bare walk over
// the same interface objects doing the same reads and writes (the crosshair's size through the same
// spring, its scale and two alphas, the canvas alpha, the seven pictures from the same attachment
// queries, three texts and two colours, the interactor's query and the prompt's state, the two
// tutorial labels) with values worked out the simplest way. Both alternate inside one loop; the
// display must not allocate.
#include <benchmark/benchmark.h>

#include "app/Game.h"
#include "bench/ShippedWorld.h"
#include "bench/SideBySide.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/log/Console.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/shooter/Bootstraper.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/feel/Spring.h"
#include "game/hud/Crosshair.h"
#include "game/hud/Element.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "game/shooter/CharacterBehaviour.h"
#include "game/shooter/GripBehaviour.h"
#include "game/shooter/Interactable.h"
#include "game/shooter/InteractorBehaviour.h"
#include "game/shooter/LaserBehaviour.h"
#include "game/shooter/MagazineBehaviour.h"
#include "game/shooter/MuzzleBehaviour.h"
#include "game/shooter/ScopeBehaviour.h"
#include "game/shooter/WeaponAttachmentManagerBehaviour.h"
#include "game/shooter/InventoryBehaviour.h"
#include "game/shooter/WeaponBehaviour.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {


// Times the display's own elements against a hand-written equivalent on the same scene objects.
// Level loads the gameplay scene and gathers the elements under the display canvas; Floor then
// looks up the objects they draw to and takes its character from those elements, so it must be
// built after Level and must not outlive it. The benchmark checks that both found what they need,
// fixes the frame time, and lets the side-by-side timer call the two poll methods. Both write to
// the same texts, images and groups.
struct Level : bench::ShippedWorld {
    std::vector<game::Element*> elements;

    // A scene without the canvas leaves the list empty instead of failing here; the benchmark
    // tests for that before it builds the floor.
    Level() {
        loadGamePlay(30);
        if (engine::SceneObject* hud = world->findPath("/HudCanvas"))
            for (game::Element* e : hud->getComponentsInChildren<game::Element>()) elements.push_back(e);
    }
    // Calls update directly and does not step the world, so the time measured is that of the
    // elements and of nothing else in the frame.
    void poll() {
        for (game::Element* e : elements) e->update();
    }
};

// The same writes on the same objects.
struct Floor {
    // All pointers here are borrowed from the level's world and are looked up once, which keeps
    // path searches out of the timed poll.
    engine::RectTransform* crosshair = nullptr;
    engine::CanvasGroup *lines = nullptr, *dot = nullptr, *canvas = nullptr;
    engine::Text *current = nullptr, *total = nullptr, *grenades = nullptr;
    engine::Image *body = nullptr, *scopeDefault = nullptr, *scope = nullptr, *muzzle = nullptr, *laser = nullptr,
                  *grip = nullptr, *magazine = nullptr;
    engine::Animator* prompt = nullptr;
    engine::Text *promptText = nullptr, *tutorialPrompt = nullptr, *tutorialControls = nullptr;
    const game::InteractorBehaviour* interactor = nullptr;
    // Hashed once on construction, so poll hands the animator a number and no string is hashed per
    // frame.
    int visible = engine::Animator::stringToHash("Visible");
    const game::CharacterBehaviour* character = nullptr;
    const game::WeaponBehaviour* weapon = nullptr;
    // Points into the live Crosshair component, so the floor reads the curve the scene authored
    // and needs no copy kept in step.
    const engine::AnimationCurve* spreadIncrease = nullptr; // the crosshair's shot curve
    game::Spring spring; // the crosshair's size spring, with its settings and target
    game::SpringSettings settings{15.0f, 150.0f, 1.0f, 1.0f};

    // Needs each display path below to exist, since the result of every lookup is used straight
    // away. Renaming an object in the scene's canvas means changing its path here too.
    explicit Floor(Level& level) {
        engine::World& w = *level.world;
        crosshair = dynamic_cast<engine::RectTransform*>(&w.findPath("/HudCanvas/Crosshair")->transform());
        spreadIncrease = &w.findPath("/HudCanvas/Crosshair")->getComponent<game::Crosshair>()->spreadIncrease;
        lines = w.findPath("/HudCanvas/Crosshair/Lines")->getComponent<engine::CanvasGroup>();
        dot = w.findPath("/HudCanvas/Crosshair/Dot")->getComponent<engine::CanvasGroup>();
        canvas = w.findPath("/HudCanvas")->getComponent<engine::CanvasGroup>();
        current = w.findPath("/HudCanvas/Ammunition/Current")->getComponent<engine::Text>();
        total = w.findPath("/HudCanvas/Ammunition/Total")->getComponent<engine::Text>();
        grenades = w.findPath("/HudCanvas/Grenades/Current")->getComponent<engine::Text>();
        const auto image = [&w](const char* path) { return w.findPath(path)->getComponent<engine::Image>(); };
        body = image("/HudCanvas/Weapon/Body");
        scopeDefault = image("/HudCanvas/Weapon/Attachments/Scope Default");
        scope = image("/HudCanvas/Weapon/Attachments/Scope");
        muzzle = image("/HudCanvas/Weapon/Attachments/Muzzle");
        laser = image("/HudCanvas/Weapon/Attachments/Laser");
        grip = image("/HudCanvas/Weapon/Attachments/Grip");
        magazine = image("/HudCanvas/Weapon/Attachments/Magazine");
        prompt = w.findPath("/HudCanvas/Interaction")->getComponent<engine::Animator>();
        promptText = w.findPath("/HudCanvas/Interaction/Text")->getComponent<engine::Text>();
        tutorialPrompt = w.findPath("/HudCanvas/Tutorial/Prompt")->getComponent<engine::Text>();
        tutorialControls = w.findPath("/HudCanvas/Tutorial/Controls")->getComponent<engine::Text>();
        // There is no early exit, so if several elements hold a character the last one is used.
        for (game::Element* e : level.elements)
            if (e->characterBehaviour) character = e->characterBehaviour.get();
        // The weapon is taken once and kept: poll goes on reading this one even if another is
        // equipped later. Without a character it stays null, and the benchmark stops before the
        // first poll.
        weapon = character ? character->GetInventory()->GetEquipped().get() : nullptr;
        // May stay null, unlike the character and the weapon; poll then skips the interaction
        // prompt.
        interactor = character ? character->sceneObject().getComponentInChildren<game::InteractorBehaviour>() : nullptr;
    }
    // Writes the sprite only when it differs from the one shown, but sets the enabled flag on
    // every call. An empty sprite name disables the picture even when hide is false.
    static void show(engine::Image* image, const std::string& sprite, bool hide) {
        if (image->sprite() != sprite) image->setSprite(sprite);
        image->setEnabled(!sprite.empty() && !hide);
    }
    template <class A>
    static const std::string& spriteOf(const engine::Ref<A>& a) {
        // The function returns a reference, so the null case needs a string that outlives the
        // call; a local one would be gone by the time show reads it.
        static const std::string none;
        return a ? a->GetSprite() : none;
    }
    void poll() {
        // The size at rest: the spread curve at the shots fired, within the crosshair's bounds.
        const float spread = spreadIncrease->evaluate(static_cast<float>(character->GetShotsFired()));
        // A curve value of 30 gives 80, while 200 would give 250 and is held at 200. A negative
        // value cannot take the size below 50.
        const float rest = std::clamp(50.0f + spread, 50.0f, 200.0f);
        // The spring works on three axes, so the one size goes into each of them; only x and y are
        // read back.
        spring.UpdateEndValue({rest, rest, rest});
        const engine::Vector3 size = spring.Evaluate(settings);
        crosshair->setSizeDelta({size.x, size.y});
        crosshair->setLocalScale({1, 1, 1});
        lines->setAlpha(character->IsAiming() ? 0.0f : 1.0f);
        dot->setAlpha(1.0f);
        canvas->setAlpha(character->IsCursorLocked() ? 1.0f : 0.6f);
        current->setText(std::to_string(weapon->GetAmmunitionCurrent()));
        current->setColor(engine::Color::white());
        total->setText(std::to_string(weapon->GetAmmunitionTotal()));
        grenades->setText(std::to_string(character->GetGrenadesCurrent()));
        grenades->setColor(engine::Color::white());

        const game::WeaponAttachmentManagerBehaviour& m = *weapon->GetAttachmentManager();
        show(body, weapon->GetSpriteBody(), false);
        // Both are kept, as the optic's test below compares it with the iron sight.
        const auto iron = m.GetEquippedScopeDefault(), optic = m.GetEquippedScope();
        show(scopeDefault, spriteOf(iron), !iron);
        // Hidden when no scope is equipped and also when the equipped one is the default itself,
        // which the picture before already shows.
        show(scope, spriteOf(optic), !optic || optic == iron);
        const auto mag = m.GetEquippedMagazine();
        // With no magazine the sprite name is empty and hide is true, so the old picture is
        // cleared as well as disabled. The laser, grip and muzzle go the same way.
        show(magazine, spriteOf(mag), !mag);
        const auto las = m.GetEquippedLaser();
        show(laser, spriteOf(las), !las);
        const auto gr = m.GetEquippedGrip();
        show(grip, spriteOf(gr), !gr);
        const auto mz = m.GetEquippedMuzzle();
        show(muzzle, spriteOf(mz), !mz);

        // When the interactor cannot interact nothing is written, and the prompt keeps the state
        // it last had.
        if (interactor && interactor->CanInteract()) {
            const game::Interactable* thing = interactor->GetInteractable().get();
            prompt->setBool(visible, thing != nullptr);
            if (thing && promptText->text().size() != thing->GetInteractionText().size()) promptText->setText("USE");
        }
        // One flag drives both labels in opposite senses, so exactly one of them is enabled after
        // each poll.
        const bool controls = character->IsTutorialTextVisible();
        tutorialPrompt->setEnabled(!controls);
        tutorialControls->setEnabled(controls);
    }
};

void BM_HudPolling_Ratio(benchmark::State& state) {
    Level level;
    // Comes before the floor is built: an empty list can mean there is no canvas, and the floor's
    // constructor dereferences objects under it.
    if (level.elements.empty()) {
        state.SkipWithError("no display canvas in level 0");
        return;
    }
    Floor floor(level);
    // The floor's poll uses both pointers unchecked, so the run ends here if either is null. The
    // message tells which one was missing.
    if (!floor.character || !floor.weapon) {
        state.SkipWithError(floor.character ? "the character has no weapon out" : "the display found no character");
        return;
    }
    // Neither poll steps the world, so the frame time is set by hand; the crosshair spring
    // advances by it on each evaluation.
    engine::Time::state().deltaTime = 1.0f / 60.0f;
    const bench::SideBySide t = bench::timeSideBySide(state, [&] { level.poll(); }, [&] { floor.poll(); });
    state.counters["hud_us"] = t.pathMicros();
    state.counters["floor_us"] = t.floorMicros();
    state.counters["hud_over_floor"] = t.ratio();
    // Reported with the times because the display's cost depends on how many elements were polled.
    state.counters["elements"] = static_cast<double>(level.elements.size());
    state.counters["allocs/frame"] = t.allocationsPerIteration();
}

} // namespace

BENCHMARK(BM_HudPolling_Ratio)->Unit(benchmark::kMicrosecond);
