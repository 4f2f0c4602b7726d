#include "game/settings/Register.h"

#include "engine/core/ResetRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "game/settings/BindingRow.h"
#include "game/settings/ControlsScreen.h"
#include "game/settings/MapGuideSetting.h"
#include "game/settings/PauseOnFocusLoss.h"
#include "game/settings/PlayerSettings.h"
#include "game/settings/PlayerViewSettings.h"
#include "game/settings/SettingRow.h"

namespace game {

void registerSettingsTypes(engine::TypeRegistry& registry) {
    registry.add<SettingRow>();
    registry.add<BindingRow>();
    registry.add<ControlsScreen>();
    registry.add<PauseOnFocusLoss>();
    registry.add<PlayerViewSettings>();
    registry.add<MapGuideSetting>();
    // A new world starts with the defaults; the app gives it the player's file afterwards.
    engine::ResetRegistry::add([] { PlayerSettings::reset(); });
}

} // namespace game
