/*
 * Steps one player setting and keeps its text current. Both buttons go through change(), which
 * steps the value and announces it; update() compares the revision last shown with the settings'
 * own and redraws on a difference, so rows need not know of each other.
 */
#include "game/settings/SettingRow.h"

#include "engine/data/Reflection.h"
#include "engine/log/Console.h"
#include "engine/ui/Text.h"
#include "game/settings/PlayerSettings.h"

namespace game {

void SettingRow::describe(engine::TypeBuilder<SettingRow>& t) {
    t.field("setting", &SettingRow::setting)
        .field("valueText", &SettingRow::valueText)
        .method("increase", &SettingRow::increase)
        .method("decrease", &SettingRow::decrease);
}

void SettingRow::increase() { change(+1); }
void SettingRow::decrease() { change(-1); }

void SettingRow::change(int direction) {
    const PlayerSettingField* field = PlayerSettings::field(setting);
    if (!field) {
        engine::Console::error("SettingRow on " + sceneObject().path() + ": no setting named '" + setting + "'");
        return;
    }
    // Only a step that returns true is announced.
    if (PlayerSettings::current().step(*field, direction)) PlayerSettings::changed(field);
    show();
}

void SettingRow::onEnable() { show(); }

void SettingRow::update() {
    if (shown_ != PlayerSettings::revision()) show();
}

void SettingRow::show() {
    // Taken before the lookup, so a row with an unknown key still counts as shown and is not
    // redrawn every frame.
    shown_ = PlayerSettings::revision();
    const PlayerSettingField* field = PlayerSettings::field(setting);
    if (valueText && field) valueText->setText(PlayerSettings::current().display(*field));
}

} // namespace game
