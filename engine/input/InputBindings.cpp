/*
 * Lays the player's chosen keys over an asset's authored ones without changing the asset. Slots
 * are worked out from the authored bindings, and overrides are stored by device and slot id, then
 * written into a copy of the actions. A rebind first resolves the slot's present key, then looks
 * for another holder of the wanted key in that copy, and stores overrides only once no check has
 * refused. Each store or clear raises the revision, which tells readers to bind again.
 */
#include "engine/input/InputBindings.h"

#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

namespace {

// The index of the first binding of the device that a player could rebind (a single key or a key
// composite), or -1.
int rebindableIndex(const InputActionDefinition& action, BindingDevice device) {
    // A composite is classed by one key: up for 2D, left (the negative key) for 1D. Overrides must
    // therefore stay on the slot's device, or this search would pick another binding once they are
    // applied.
    for (std::size_t i = 0; i < action.bindings.size(); ++i) {
        const InputBinding& b = action.bindings[i];
        if ((b.source == InputBindingSource::Key && InputBindings::belongsTo(b.key, device)) ||
            (b.source == InputBindingSource::Composite2D && InputBindings::belongsTo(b.up, device)) ||
            (b.source == InputBindingSource::Composite1D && InputBindings::belongsTo(b.left, device)))
            return static_cast<int>(i);
    }
    return -1;
}

// The key of `slot` in an action (const or not), or nullptr when the action has no such slot.
template <class Action>
auto* slotKey(Action& action, const BindingSlot& slot) {
    // A typed null, so every return deduces the same pointer type: const Key* for a const action,
    // Key* otherwise.
    decltype(&action.bindings.front().key) none = nullptr;
    const int i = rebindableIndex(action, slot.device);
    if (i < 0) return none;
    auto& b = action.bindings[static_cast<std::size_t>(i)];
    const std::string_view part = slot.part;
    switch (b.source) {
    case InputBindingSource::Key: return part.empty() ? &b.key : none;
    case InputBindingSource::Composite2D:
        return part == "up" ? &b.up : part == "down" ? &b.down : part == "left" ? &b.left : part == "right" ? &b.right : none;
    case InputBindingSource::Composite1D: return part == "negative" ? &b.left : part == "positive" ? &b.right : none;
    default: return none;
    }
}

} // namespace

InputBindings& InputBindings::current() {
    static InputBindings bindings;
    return bindings;
}

bool InputBindings::isGamepadKey(Key key) {
    // Relies on the order of Key: gamepad buttons run from GamepadSouth onwards, and the Count
    // marker is not a key.
    return static_cast<int>(key) >= static_cast<int>(Key::GamepadSouth) && key != Key::Count;
}

std::vector<BindingSlot> InputBindings::slotsOf(const InputActionAsset& asset) {
    std::vector<BindingSlot> slots;
    for (const InputActionDefinition& a : asset.actions) {
        for (BindingDevice device : {BindingDevice::Keyboard, BindingDevice::Gamepad}) {
            const int i = rebindableIndex(a, device);
            if (i < 0) continue;
            const InputBinding* b = &a.bindings[static_cast<std::size_t>(i)];
            if (b->source == InputBindingSource::Key) slots.push_back({a.name, "", device});
            else if (b->source == InputBindingSource::Composite2D)
                for (const char* part : {"up", "down", "left", "right"}) slots.push_back({a.name, part, device});
            else
                for (const char* part : {"negative", "positive"}) slots.push_back({a.name, part, device});
        }
    }
    return slots;
}

std::optional<Key> InputBindings::find(BindingDevice device, std::string_view id) const {
    // set keeps one entry per device and id, so the first match is the only one.
    for (const Override& o : overrides_)
        if (o.device == device && o.id == id) return o.key;
    return std::nullopt;
}

void InputBindings::set(BindingDevice device, std::string id, Key key) {
    // Raised even when the stored key stays the same.
    ++revision_;
    for (Override& o : overrides_)
        if (o.device == device && o.id == id) {
            o.key = key;
            return;
        }
    overrides_.push_back({device, std::move(id), key});
}

void InputBindings::clear() {
    ++revision_;
    overrides_.clear();
}

std::vector<InputActionDefinition> InputBindings::apply(const InputActionAsset& asset) const {
    std::vector<InputActionDefinition> actions = asset.actions;
    if (overrides_.empty()) return actions;
    // Walks the asset's slots rather than the overrides, so an override whose id the asset lacks
    // has no effect here.
    for (const BindingSlot& slot : slotsOf(asset)) {
        const std::optional<Key> key = find(slot.device, slot.id());
        if (!key) continue;
        for (InputActionDefinition& a : actions)
            if (a.name == slot.action)
                if (Key* k = slotKey(a, slot)) *k = *key;
    }
    return actions;
}

std::optional<Key> InputBindings::keyOf(const InputActionAsset& asset, const BindingSlot& slot) const {
    const InputActionDefinition* a = asset.find(slot.action);
    // The slot must exist in the asset before an override counts, so a leftover override alone
    // gives nullopt.
    const Key* authored = a ? slotKey(*a, slot) : nullptr;
    if (!authored) return std::nullopt;
    if (const std::optional<Key> key = find(slot.device, slot.id())) return key;
    return *authored;
}

bool InputBindings::rebind(const InputActionAsset& asset, const BindingSlot& slot, Key key, std::string* why) {
    auto refuse = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    const std::optional<Key> old = keyOf(asset, slot);
    if (!old) return refuse("there is no " + slot.id() + " to rebind");
    if (!belongsTo(key, slot.device))
        return refuse(slot.device == BindingDevice::Gamepad ? "press a gamepad button" : "press a key or a mouse button");
    if (key == Key::Escape) return refuse("Escape is the back key");
    // Succeeds without touching the revision, so nothing binds again.
    if (key == *old) return true;
    // Who holds the key now: another rebindable slot swaps; any other binding refuses.
    const std::vector<BindingSlot> slots = slotsOf(asset);
    // The search uses the keys in force, not the authored ones: if Jump moved from Space to J,
    // Space is free and J is taken.
    const std::vector<InputActionDefinition> actions = apply(asset);
    const BindingSlot* holder = nullptr;
    for (const BindingSlot& other : slots) {
        for (const InputActionDefinition& a : actions)
            if (a.name == other.action)
                if (const Key* k = slotKey(a, other); k && *k == key) holder = &other;
    }
    if (!holder) {
        // No slot holds the key, so a match here is a binding outside the slots, such as an
        // action's second keyboard key. It could not take the old key in a swap.
        for (const InputActionDefinition& a : actions) {
            for (const InputBinding& b : a.bindings) {
                const bool single = b.source == InputBindingSource::Key && b.key == key;
                const bool composite = (b.source == InputBindingSource::Composite2D &&
                                        (b.up == key || b.down == key || b.left == key || b.right == key)) ||
                                       (b.source == InputBindingSource::Composite1D && (b.left == key || b.right == key));
                if (single || composite) return refuse(std::string(keyName(key)) + " is bound to " + a.name);
            }
        }
    }
    // With Jump on Space and Fire on F, giving Jump F stores Space for Fire, then F for Jump. old
    // is a copy, so the first store cannot alter it.
    if (holder) set(holder->device, holder->id(), *old);
    set(slot.device, slot.id(), key);
    return true;
}

void InputBindings::setListening(bool listening) {
    // Only the change from listening to not listening records the frame; repeated calls with false
    // do not extend the guard into later frames.
    if (listening_ && !listening) listeningEndedFrame_ = Time::frameCount();
    listening_ = listening;
}

bool InputBindings::isListening() const { return listening_ || listeningEndedFrame_ == Time::frameCount(); }

} // namespace engine
