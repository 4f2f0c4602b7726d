#pragma once

#include "engine/input/InputActionAsset.h"
#include "engine/input/Key.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Which hand a rebindable control belongs to: keys and mouse buttons, or a gamepad's buttons.
enum class BindingDevice { Keyboard, Gamepad };

// One control the player may rebind: per action and device, the first single-key binding of
// that device, or each key of its first key composite ("Move/up", "Lean/negative").
struct BindingSlot {
    std::string action;
    std::string part; // "" for a single key; up, down, left, right (2D); negative, positive (1D)
    BindingDevice device = BindingDevice::Keyboard;
    // "Jump", "Move/up": the slot's name in the settings file.
    std::string id() const { return part.empty() ? action : action + "/" + part; }
};

// The player's own bindings over the authored ones: a key per slot id and device, read from the
// settings file at start and changed by the controls screen. Every InputRouter reads its asset
// through them and binds again when they change, so a rebinding applies at once.
class InputBindings {
public:
    struct Override {
        BindingDevice device;
        std::string id;
        Key key;
    };

    // The bindings the running game uses (emptied when a new world starts, as in a new process).
    static InputBindings& current();

    static bool isGamepadKey(Key key);
    static bool belongsTo(Key key, BindingDevice device) { return isGamepadKey(key) == (device == BindingDevice::Gamepad); }
    // The rebindable controls of an asset, in its order (keyboard before gamepad per action).
    static std::vector<BindingSlot> slotsOf(const InputActionAsset& asset);

    std::optional<Key> find(BindingDevice device, std::string_view id) const;
    // Sets one override as it is (the settings file's reader); the key must belong to the device.
    void set(BindingDevice device, std::string id, Key key);
    void clear();
    const std::vector<Override>& overrides() const { return overrides_; }
    // Grows with every change; routers compare it with the one they bound.
    std::uint64_t revision() const { return revision_; }

    // The asset's actions with the overrides in place.
    std::vector<InputActionDefinition> apply(const InputActionAsset& asset) const;
    // The key a slot has now (its override, else the asset's); nullopt for a slot the asset lacks.
    std::optional<Key> keyOf(const InputActionAsset& asset, const BindingSlot& slot) const;
    // Gives `slot` the key. When another slot of the asset holds it, that slot takes the old key
    // (a swap), so no key ever drives two actions. Refused, with the reason in `why`: a key of the
    // other device, the back key (Escape), and a key held by a binding that cannot be rebound.
    bool rebind(const InputActionAsset& asset, const BindingSlot& slot, Key key, std::string* why = nullptr);

    // A control is waiting for the player's key: the back key cancels it and must not also open
    // a dialog. Still true in the frame listening ended, so whatever reads the back key later in
    // that frame leaves it alone.
    void setListening(bool listening);
    bool isListening() const;

private:
    std::vector<Override> overrides_;
    std::uint64_t revision_ = 0;
    bool listening_ = false;
    std::int64_t listeningEndedFrame_ = -1;
};

} // namespace engine
