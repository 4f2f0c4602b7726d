#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/anim/StateCallback.h"
#include "engine/core/Ref.h"
#include "engine/data/EnumMember.h"
#include "game/shooter/AudioSettings.h"

namespace engine {
class AudioClip;
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

class CharacterBehaviour;
class InventoryBehaviour;
class WeaponBehaviour;

// On entering its state: plays one of the character's or the equipped weapon's sounds, `delay`
// seconds of game time later. Nothing while no weapon is equipped (the grenade and melee sounds too).
class PlaySoundCharacterBehaviour : public engine::StateCallback {
public:
    enum class SoundType : std::int32_t {
        GrenadeThrow = 0, // a random one of the character's grenade-throw clips
        Melee = 1,        // a random one of the character's melee clips
        Holster = 2,
        Unholster = 3,
        Reload = 4,
        ReloadEmpty = 5,
        ReloadOpen = 6,
        ReloadInsert = 7,
        ReloadClose = 8,
        Fire = 9,         // the muzzle's fire clip
        FireEmpty = 10,
        BoltAction = 11,
    };

    float delay = 0.0f; // seconds
    SoundType soundType = SoundType::GrenadeThrow;
    AudioSettings audioSettings{1.0f, 0.0f, true};

    static void describe(engine::TypeBuilder<PlaySoundCharacterBehaviour>& t);

    void onStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

    // The clip `type` stands for (none for a value outside the table).
    static std::shared_ptr<const engine::AudioClip> ClipOf(SoundType type, const CharacterBehaviour& character,
                                                           const WeaponBehaviour& weapon);

private:
    engine::Ref<CharacterBehaviour> playerCharacter;
    engine::Ref<InventoryBehaviour> playerInventory;
};

inline std::span<const engine::EnumMember<PlaySoundCharacterBehaviour::SoundType>> enumMembers(
    PlaySoundCharacterBehaviour::SoundType) {
    using S = PlaySoundCharacterBehaviour::SoundType;
    static constexpr engine::EnumMember<S> m[] = {
        {"GrenadeThrow", S::GrenadeThrow}, {"Melee", S::Melee},
        {"Holster", S::Holster},           {"Unholster", S::Unholster},
        {"Reload", S::Reload},             {"ReloadEmpty", S::ReloadEmpty},
        {"ReloadOpen", S::ReloadOpen},     {"ReloadInsert", S::ReloadInsert},
        {"ReloadClose", S::ReloadClose},   {"Fire", S::Fire},
        {"FireEmpty", S::FireEmpty},       {"BoltAction", S::BoltAction}};
    return m;
}

} // namespace game
