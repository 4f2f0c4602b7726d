#include "game/settings/ControlsScreen.h"

#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/log/Console.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/SoundManager.h"
#include "game/settings/BindingLabels.h"
#include "game/settings/BindingRow.h"
#include "game/settings/PlayerSettings.h"

namespace game {

void ControlsScreen::describe(engine::TypeBuilder<ControlsScreen>& t) {
    t.field("actionAssets", &ControlsScreen::actionAssets)
        .field("sectionTitles", &ControlsScreen::sectionTitles)
        .field("rowTemplate", &ControlsScreen::rowTemplate)
        .field("sectionTemplate", &ControlsScreen::sectionTemplate)
        .field("rows", &ControlsScreen::rows)
        .field("prompt", &ControlsScreen::prompt)
        .field("promptText", &ControlsScreen::promptText)
        .field("rowsPerColumn", &ControlsScreen::rowsPerColumn)
        .field("rowHeight", &ControlsScreen::rowHeight)
        .field("columnWidth", &ControlsScreen::columnWidth)
        .method("cancel", &ControlsScreen::cancel)
        .method("resetBindings", &ControlsScreen::resetBindings);
}

void ControlsScreen::onEnable() {
    build();
    refreshRows();
}

void ControlsScreen::build() {
    if (built_) return;
    built_ = true;
    if (!rows || !rowTemplate) {
        engine::Console::error("ControlsScreen on " + sceneObject().path() + ": rows and rowTemplate must be set");
        return;
    }
    // Column by column from the top: a title per asset, then a row per action. Later columns start
    // a line lower, level with the first column's first action, so that the control at the top of
    // the screen (where keyboard focus starts) is the first action's.
    int column = 0, row = 0;
    const int perColumn = rowsPerColumn > 1 ? rowsPerColumn : 2;
    auto place = [&](engine::SceneObject& o) {
        if (row == perColumn) {
            ++column;
            row = 1;
        }
        o.transform().setLocalPosition({(column - 0.5f) * columnWidth, -row * rowHeight, 0.0f});
        ++row;
    };
    for (std::size_t i = 0; i < actionAssets.size(); ++i) {
        const auto& asset = actionAssets[i];
        if (!asset) continue;
        if (sectionTemplate && i < sectionTitles.size()) {
            if (engine::SceneObject* title = engine::instantiate(*sectionTemplate, rows.get())) {
                if (auto* text = title->getComponent<engine::Text>()) text->setText(sectionTitles[i]);
                place(*title);
            }
        }
        for (const engine::InputActionDefinition& a : asset->actions) {
            engine::SceneObject* made = engine::instantiate(*rowTemplate, rows.get());
            if (!made) return;
            made->setName(a.name);
            // The rows come after the scene's buttons were given their click: they click too.
            for (engine::Button* button : made->getComponentsInChildren<engine::Button>(true))
                button->onClick.addListener([] {
                    if (SoundManager::Instance) SoundManager::Instance->playButtonClickSound();
                });
            if (auto* row = made->getComponent<BindingRow>()) {
                row->actions = asset;
                row->action = a.name;
                row->refresh();
            }
            place(*made);
        }
    }
}

void ControlsScreen::listen(BindingRow& row, engine::BindingDevice device) {
    if (!row.actions) return;
    std::vector<engine::BindingSlot> slots;
    for (engine::BindingSlot& s : engine::InputBindings::slotsOf(*row.actions))
        if (s.action == row.action && s.device == device) slots.push_back(std::move(s));
    if (slots.empty()) return; // the mouse's look, a stick: nothing a key could take
    pending_ = std::move(slots);
    listeningAsset_ = row.actions;
    listenedFrame_ = engine::Time::frameCount(); // the press that opened the prompt is not the answer
    changed_ = false;
    engine::InputBindings::current().setListening(true);
    ask();
}

void ControlsScreen::ask(const std::string& problem) {
    if (prompt) prompt->setActive(true);
    if (!promptText || pending_.empty()) return;
    const engine::BindingSlot& slot = pending_.front();
    const std::string what = BindingLabels::action(slot.action) + (slot.part.empty() ? "" : ": " + BindingLabels::part(slot));
    const std::string press = slot.device == engine::BindingDevice::Gamepad ? "Press a gamepad button for " : "Press a key for ";
    promptText->setText((problem.empty() ? "" : problem + "\n") + press + what + "\n(Escape or a gamepad's Back cancels)");
}

void ControlsScreen::update() {
    if (pending_.empty() || engine::Time::frameCount() == listenedFrame_) return;
    // A player with only a gamepad in hand cancels with its Back button.
    if (engine::Input::getKeyDown(engine::Key::Escape) || engine::Input::getKeyDown(engine::Key::GamepadBack)) {
        cancel();
        return;
    }
    for (std::size_t k = 0; k < engine::keyCount; ++k) {
        const auto key = static_cast<engine::Key>(k);
        // The left button is how the prompt's own cancel button is pressed, never an answer.
        if (key == engine::Key::Mouse0 || !engine::Input::getKeyDown(key)) continue;
        std::string why;
        if (!engine::InputBindings::current().rebind(*listeningAsset_, pending_.front(), key, &why)) {
            ask(why);
            return;
        }
        changed_ = true;
        pending_.erase(pending_.begin());
        refreshRows();
        if (pending_.empty()) finish();
        else ask();
        return;
    }
}

void ControlsScreen::cancel() {
    // Keys of a set already taken stay taken: each was a whole rebinding of its own.
    if (pending_.empty() && !changed_) return;
    pending_.clear();
    finish();
}

void ControlsScreen::finish() {
    pending_.clear();
    listeningAsset_.reset();
    engine::InputBindings::current().setListening(false);
    if (prompt) prompt->setActive(false);
    if (changed_) PlayerSettings::bindingsChanged();
    changed_ = false;
}

void ControlsScreen::resetBindings() {
    cancel();
    engine::InputBindings::current().clear();
    PlayerSettings::bindingsChanged();
    refreshRows();
}

void ControlsScreen::refreshRows() {
    if (!rows) return;
    for (BindingRow* row : rows->sceneObject().getComponentsInChildren<BindingRow>(true)) row->refresh();
}

} // namespace game
