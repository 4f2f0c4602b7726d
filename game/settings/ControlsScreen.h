#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Describe.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputBindings.h"
#include "engine/scene/Behaviour.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
class Text;
class Transform;
} // namespace engine

namespace game {

class BindingRow;

// The controls screen: every action of the player's input assets with what drives it from the
// keyboard and mouse and from a gamepad, in columns of `rowsPerColumn` lines (a title per asset,
// then its actions; later columns start a line lower).
// Pressing a control opens the prompt and the next key (or gamepad button) pressed becomes the
// action's binding: applied at once and written to the settings file. A key set (W A S D) takes
// its keys one after the other. Escape, a gamepad's Back or the prompt's cancel button leaves the
// binding as it was; a key that cannot be used says why and waits for another.
class ControlsScreen : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<const engine::InputActionAsset>> actionAssets;
    std::vector<std::string> sectionTitles; // one per asset
    std::shared_ptr<const engine::ObjectTemplate> rowTemplate;     // with a BindingRow on its root
    std::shared_ptr<const engine::ObjectTemplate> sectionTemplate; // a Text on its root
    engine::Ref<engine::Transform> rows;
    engine::Ref<engine::SceneObject> prompt;
    engine::Ref<engine::Text> promptText;
    int rowsPerColumn = 15;
    float rowHeight = 52.0f;
    float columnWidth = 940.0f;

    static void describe(engine::TypeBuilder<ControlsScreen>& t);

    // Starts listening for the row's action on the device (nothing to rebind: nothing happens).
    void listen(BindingRow& row, engine::BindingDevice device);
    // Bound to the prompt's cancel button; Escape and a gamepad's Back do the same.
    void cancel();
    // Bound to a button: the game's own bindings again.
    void resetBindings();
    bool isListening() const { return !pending_.empty(); }

    // Each time the screen opens: the rows (made the first time), showing the bindings as they are.
    void onEnable() override;
    // Every frame while listening: the key pressed.
    void update() override;
    void onDisable() override { cancel(); }

private:
    void build();
    void ask(const std::string& problem = {});
    void finish();
    void refreshRows();

    bool built_ = false;
    std::vector<engine::BindingSlot> pending_; // the slots still to take a key, first the current one
    std::shared_ptr<const engine::InputActionAsset> listeningAsset_;
    std::int64_t listenedFrame_ = -1;
    bool changed_ = false;
};

} // namespace game
