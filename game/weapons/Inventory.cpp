/*
 * Keeps the weapons found below one object and shows one of them at a time. Init has to run first:
 * it fills the list, hides everything and hands the starting index to Equip, which moves
 * equippedIndex and equipped together. The wrapping index helpers only compute a neighbour and
 * change nothing.
 */
#include "game/weapons/Inventory.h"

#include "engine/data/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "game/shooter/WeaponBehaviour.h"

namespace game {

void Inventory::describe(engine::TypeBuilder<Inventory>& t) {
    t.state("weapons", &Inventory::weapons)
        .state("equipped", &Inventory::equipped)
        .state("equippedIndex", &Inventory::equippedIndex)
        .method("Init", &Inventory::Init)
        .method("Equip", &Inventory::Equip);
}

int Inventory::GetLastIndex() const {
    // With 3 weapons, index 0 gives -1 and wraps to 2; with none, the result is -1, which Equip
    // refuses.
    const int last = equippedIndex - 1;
    return last < 0 ? count() - 1 : last;
}

int Inventory::GetNextIndex() const {
    const int next = equippedIndex + 1;
    return next > count() - 1 ? 0 : next;
}

void Inventory::Init(int equippedAtStart) {
    weapons.clear();
    for (WeaponBehaviour* weapon : sceneObject().getComponentsInChildren<WeaponBehaviour>(true)) {
        weapons.emplace_back(weapon);
        weapon->sceneObject().setActive(false);
    }
    initialized = true;
    Equip(equippedAtStart);
}

engine::Ref<WeaponBehaviour> Inventory::Equip(int index) {
    if (!initialized || index > count() - 1 || index == equippedIndex) return equipped;
    // Below 0 is outside the inventory as well (callers pass 0..count-1 or the wrapped indices).
    if (index < 0) return equipped;
    // This must come before the reassignment below, while equipped still refers to the old weapon.
    if (WeaponBehaviour* current = equipped.get()) current->sceneObject().setActive(false);
    equippedIndex = index;
    equipped = weapons[static_cast<std::size_t>(index)];
    if (WeaponBehaviour* next = equipped.get()) next->sceneObject().setActive(true);
    return equipped;
}

} // namespace game
