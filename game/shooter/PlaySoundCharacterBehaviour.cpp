/*
 * Turns entry into an animator state into a character or weapon sound. The entry hook finds the
 * player character and its inventory, reads the equipped weapon, lets ClipOf pick a clip from the
 * authored sound type, and passes that clip to the audio service with the authored delay. The two
 * references are kept between entries, while the weapon and the audio service are looked up anew
 * each time.
 */
#include "game/shooter/PlaySoundCharacterBehaviour.h"

#include "engine/audio/AudioClip.h"
#include "engine/data/Reflection.h"
#include "game/shooter/CharacterBehaviour.h"
#include "game/shooter/IAudioManagerService.h"
#include "game/shooter/IGameModeService.h"
#include "game/shooter/InventoryBehaviour.h"
#include "game/shooter/ServiceLocator.h"
#include "game/shooter/UtilitiesArrays.h"
#include "game/shooter/WeaponBehaviour.h"

namespace game {

namespace {

using Clip = std::shared_ptr<const engine::AudioClip>;

// GetRandom is reached only once IsValid has accepted the list; otherwise the result is a null
// clip.
Clip randomOf(const std::vector<Clip>& clips) { return UtilitiesArrays::IsValid(clips) ? UtilitiesArrays::GetRandom(clips) : Clip{}; }

} // namespace

void PlaySoundCharacterBehaviour::describe(engine::TypeBuilder<PlaySoundCharacterBehaviour>& t) {
    t.field("delay", &PlaySoundCharacterBehaviour::delay)
        .field("soundType", &PlaySoundCharacterBehaviour::soundType)
        .field("audioSettings", &PlaySoundCharacterBehaviour::audioSettings);
}

// Works from its arguments alone, so it needs no callback instance. Both references must be live,
// which onStateEnter checks before it calls.
Clip PlaySoundCharacterBehaviour::ClipOf(SoundType type, const CharacterBehaviour& character,
                                         const WeaponBehaviour& weapon) {
    switch (type) {
    case SoundType::GrenadeThrow: return randomOf(character.GetAudioClipsGrenadeThrow());
    case SoundType::Melee: return randomOf(character.GetAudioClipsMelee());
    case SoundType::Holster: return weapon.GetAudioClipHolster();
    case SoundType::Unholster: return weapon.GetAudioClipUnholster();
    case SoundType::Reload: return weapon.GetAudioClipReload();
    case SoundType::ReloadEmpty: return weapon.GetAudioClipReloadEmpty();
    case SoundType::ReloadOpen: return weapon.GetAudioClipReloadOpen();
    case SoundType::ReloadInsert: return weapon.GetAudioClipReloadInsert();
    case SoundType::ReloadClose: return weapon.GetAudioClipReloadClose();
    case SoundType::Fire: return weapon.GetAudioClipFire();
    case SoundType::FireEmpty: return weapon.GetAudioClipFireEmpty();
    case SoundType::BoltAction: return weapon.GetAudioClipBoltAction();
    }
    // Reached only by a number without an enumerator, such as 12, which matches no case and so
    // yields a null clip.
    return {};
}

void PlaySoundCharacterBehaviour::onStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    // Found once; a character that was not there yet is asked for again next time.
    if (!playerCharacter) {
        playerCharacter = ServiceLocator::Current().Get<IGameModeService>().GetPlayerCharacter();
        // The inventory is taken in the same step as the character, so the two references belong
        // together. They are fetched again only when the character reference reads null.
        if (CharacterBehaviour* character = playerCharacter.get()) playerInventory = character->GetInventory();
    }
    CharacterBehaviour* character = playerCharacter.get();
    InventoryBehaviour* inventory = playerInventory.get();
    if (!character || !inventory) return;
    // Read at each entry, so a sound follows a weapon change made since the last one.
    const WeaponBehaviour* weapon = inventory->GetEquipped().get();
    if (!weapon) return;
    // Asked for at each use rather than kept: the service is a component of the start-up object.
    ServiceLocator::Current().Get<IAudioManagerService>().PlayOneShotDelayed(ClipOf(soundType, *character, *weapon),
                                                                              audioSettings, delay);
}

} // namespace game
