/*
 * Carries the player's guide-line choice into the ShowHelp preference, on creation and again
 * whenever the settings revision differs from the one last applied.
 */
#include "game/settings/MapGuideSetting.h"

#include "engine/data/Reflection.h"
#include "engine/prefs/Prefs.h"
#include "game/app/PrefsConstants.h"
#include "game/mission/GameManager.h"
#include "game/settings/PlayerSettings.h"

namespace game {

void MapGuideSetting::describe(engine::TypeBuilder<MapGuideSetting>&) {}

void MapGuideSetting::awake() { apply(false); }

void MapGuideSetting::update() {
    if (applied_ != PlayerSettings::revision()) apply(true);
}

void MapGuideSetting::apply(bool hideNow) {
    applied_ = PlayerSettings::revision();
    const bool shown = PlayerSettings::current().mapGuideLine;
    const bool wasShown = engine::Prefs::get(PrefsConstants::SHOW_HELP) == 1;
    if (shown == wasShown) return;
    engine::Prefs::set(PrefsConstants::SHOW_HELP, shown ? 1 : 0);
    // During play, turning the setting off also ends the navigation; turning it on only writes the
    // preference and starts nothing.
    if (hideNow && !shown)
        if (GameManager* manager = GameManager::Instance.get()) manager->setActiveMapNavigation(false);
}

} // namespace game
