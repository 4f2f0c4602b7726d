#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Describe.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <string>

namespace engine {
class Text;
}

namespace game {

// One line of the settings screen: the value of one player setting (`setting`, its key in the
// settings file) shown in `valueText`, stepped by the row's two buttons. Each change applies at
// once and is written to the settings file.
class SettingRow : public engine::Behaviour {
public:
    std::string setting;
    engine::Ref<engine::Text> valueText;

    static void describe(engine::TypeBuilder<SettingRow>& t);

    // Bound to the row's buttons: one step up or down (a switch flips either way).
    void increase();
    void decrease();

    void onEnable() override;
    // Every frame: shows a change made elsewhere (another row, F11 in the window).
    void update() override;

private:
    void change(int direction);
    void show();
    std::uint64_t shown_ = ~std::uint64_t{0};
};

} // namespace game
