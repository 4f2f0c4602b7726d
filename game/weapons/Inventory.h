#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/shooter/InventoryBehaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// The weapons below this object: the equipped one is shown, the others hidden (hidden weapons keep
// their ammunition).
class Inventory : public InventoryBehaviour {
public:
    static void describe(engine::TypeBuilder<Inventory>& t);

    // The previous index, wrapping from the first to the last.
    int GetLastIndex() const override;
    // The next index, wrapping from the last to the first.
    int GetNextIndex() const override;
    engine::Ref<WeaponBehaviour> GetEquipped() const override { return equipped; }
    int GetEquippedIndex() const override { return equippedIndex; }
    // Collects every weapon below, hidden ones included, in hierarchy order, hides them all and
    // equips `equippedAtStart`.
    void Init(int equippedAtStart) override;
    // Hides the equipped weapon and shows the one at `index`. An index past the last one, or the one
    // already equipped, changes nothing; either way the equipped weapon is returned.
    engine::Ref<WeaponBehaviour> Equip(int index) override;

    int count() const { return static_cast<int>(weapons.size()); }

private:
    std::vector<engine::Ref<WeaponBehaviour>> weapons;
    bool initialized = false; // weapons collected (Init has run)
    engine::Ref<WeaponBehaviour> equipped;
    int equippedIndex = -1;
};

} // namespace game
