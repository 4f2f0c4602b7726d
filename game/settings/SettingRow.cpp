#include "game/settings/SettingRow.h"

#include "engine/data/Reflection.h"
#include "engine/log/Console.h"
#include "engine/platform/Platform.h"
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
    if (PlayerSettings::current().step(*field, direction)) PlayerSettings::changed(field);
    windowWasFullscreen_ = engine::Platform::current().fullscreen();
    show();
}

void SettingRow::onEnable() {
    windowWasFullscreen_ = engine::Platform::current().fullscreen();
    show();
}

void SettingRow::update() {
    // F11 switches the window itself: the full-screen row takes the switch (and only a switch, so
    // that a run started with --windowed leaves the player's setting alone).
    const bool fullscreen = engine::Platform::current().fullscreen();
    if (setting == "fullscreen" && fullscreen != windowWasFullscreen_) {
        windowWasFullscreen_ = fullscreen;
        PlayerSettings::current().fullscreen = fullscreen;
        PlayerSettings::changed();
    }
    if (shown_ != PlayerSettings::revision()) show();
}

void SettingRow::show() {
    shown_ = PlayerSettings::revision();
    const PlayerSettingField* field = PlayerSettings::field(setting);
    if (valueText && field) valueText->setText(PlayerSettings::current().display(*field));
}

} // namespace game
