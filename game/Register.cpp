/*
 * Joins the registration of the game's separate areas into one call and does the game's work at
 * world start. registerGameTypes hands the same registry to each area in turn, so a new area's
 * types get in through it only once its call is added there. onWorldStarted settles the package
 * identifier first and then initialises the Bootstraper.
 */
#include "game/Register.h"

#include "engine/platform/Platform.h"
#include "game/app/AppLinks.h"
#include "game/ads/Register.h"
#include "game/analytics/Register.h"
#include "game/app/Register.h"
#include "game/audio/Register.h"
#include "game/avatar/Register.h"
#include "game/diagnostics/Register.h"
#include "game/feel/Register.h"
#include "game/garage/Register.h"
#include "game/hud/Register.h"
#include "game/mission/Register.h"
#include "game/narrative/Register.h"
#include "game/settings/Register.h"
#include "game/shooter/Bootstraper.h"
#include "game/shooter/Register.h"
#include "game/weapons/Register.h"

namespace game {

void registerGameTypes(engine::TypeRegistry& registry) {
    registerAppTypes(registry);
    registerMissionTypes(registry);
    registerShooterTypes(registry);
    registerWeaponsTypes(registry);
    registerFeelTypes(registry);
    registerNarrativeTypes(registry);
    registerScriptedSoundTypes(registry);
    registerAdsTypes(registry);
    registerGarageTypes(registry);
    registerDiagnosticsTypes(registry);
    registerAvatarTypes(registry);
    registerAnalyticsTypes(registry);
    registerHudTypes(registry);
    registerSettingsTypes(registry);
}

void onWorldStarted(engine::World&) {
    // The app's package identifier is a setting of the build.
    engine::Platform& platform = engine::Platform::current();
    // Only an empty identifier is filled in, so one that the platform already has wins over the
    // value from AppLinks.
    if (platform.packageIdentifier().empty()) platform.setPackageIdentifier(AppLinks::Instance().packageIdentifier);
    // The first-person services, before the start-up scene loads.
    Bootstraper::Initialize();
}

} // namespace game
