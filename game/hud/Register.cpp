/*
 * Adds the heads-up display's component types to the type registry in one call. The shared bases
 * Element and ElementText are not registered themselves.
 */
#include "game/hud/Register.h"

#include "engine/data/Reflection.h"
#include "game/hud/CanvasAlpha.h"
#include "game/hud/CanvasSpawner.h"
#include "game/hud/Crosshair.h"
#include "game/hud/ImageWeapon.h"
#include "game/hud/MenuQualitySettings.h"
#include "game/hud/TextAmmunitionCurrent.h"
#include "game/hud/TextAmmunitionTotal.h"
#include "game/hud/TextGrenadesCurrent.h"
#include "game/hud/TextInteraction.h"
#include "game/hud/TextMouseLock.h"
#include "game/hud/TextTimescale.h"
#include "game/hud/TextTutorial.h"

namespace game {

// A new display element needs its own add line here and its include above; deriving from Element
// does not register it.
void registerHudTypes(engine::TypeRegistry& registry) {
    registry.add<CanvasSpawner>();
    registry.add<Crosshair>();
    registry.add<CanvasAlpha>();
    registry.add<TextAmmunitionCurrent>();
    registry.add<TextAmmunitionTotal>();
    registry.add<TextGrenadesCurrent>();
    registry.add<TextInteraction>();
    registry.add<TextTutorial>();
    registry.add<TextMouseLock>();
    registry.add<TextTimescale>();
    registry.add<ImageWeapon>();
    registry.add<MenuQualitySettings>();
}

} // namespace game
