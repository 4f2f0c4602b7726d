#include "game/feel/Register.h"

#include "engine/data/Reflection.h"
#include "game/feel/ACurves.h"
#include "game/feel/Feel.h"
#include "game/feel/FeelManager.h"
#include "game/feel/FeelPreset.h"
#include "game/feel/FeelStateOffset.h"
#include "game/feel/ItemOffsets.h"
#include "game/feel/JumpMotion.h"
#include "game/feel/LandMotion.h"
#include "game/feel/LeaningMotion.h"
#include "game/feel/LeaningData.h"
#include "game/feel/LowerData.h"
#include "game/feel/LoweredMotion.h"
#include "game/feel/MotionApplier.h"
#include "game/feel/OffsetMotion.h"
#include "game/feel/RecoilData.h"
#include "game/feel/RecoilMotion.h"
#include "game/feel/SwayData.h"
#include "game/feel/SwayMotion.h"
#include "game/feel/SwayType.h"

namespace game {

void registerFeelTypes(engine::TypeRegistry& registry) {
    // Data assets, loaded from assets/data by their `type:` name.
    registry.add<ACurves>();
    registry.add<Feel>();
    registry.add<FeelPreset>();
    registry.add<FeelStateOffset>();
    registry.add<ItemOffsets>();
    registry.add<LeaningData>();
    registry.add<LowerData>();
    registry.add<RecoilData>();
    registry.add<SwayData>();
    registry.add<SwayType>();
    // The records nested in them (FeelState, SpringSettings, SwayDirection, ...) need no registration:
    // their fields are read through the assets that hold them.
    // The rig's component.
    registry.add<FeelManager>();
    // The motions of the view and the weapon, and the appliers that pose their pivots.
    registry.add<MotionApplier>();
    registry.add<OffsetMotion>();
    registry.add<SwayMotion>();
    registry.add<JumpMotion>();
    registry.add<LandMotion>();
    registry.add<LeaningMotion>();
    registry.add<LoweredMotion>();
    registry.add<RecoilMotion>();
}

} // namespace game
