#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/shooter/Loops.h"
#include "game/shooter/UtilitiesArrays.h"

namespace game {

class UtilitiesWeapons {
public:
    // Shows the element at `index` and hides every other one. An empty array is left as it is and
    // gives none; an index outside the array (-1 included) leaves every element hidden and gives none.
    template <class T>
    static engine::Ref<T> SelectAndSetActive(const std::vector<engine::Ref<T>>& array, int index) {
        if (!UtilitiesArrays::IsValid(array)) return {};
        Loops::ForEach(array, [](const engine::Ref<T>& element) {
            if (T* e = element.get()) e->sceneObject().setActive(false);
        });
        if (index < 0 || index >= static_cast<int>(array.size())) return {};
        const engine::Ref<T>& chosen = array[static_cast<std::size_t>(index)];
        if (T* e = chosen.get()) e->sceneObject().setActive(true);
        return chosen;
    }
};

} // namespace game
