#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Every key, mouse button and gamepad button the engine knows, by the names authors and scenarios
// use. Gamepad buttons are named by position (South is A on most pads, Cross on others); the
// triggers count as held past half-way.
#define RIDGELINE_KEYS(X)                                                                              \
    X(A) X(B) X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M) X(N) X(O) X(P) X(Q) X(R) X(S) \
    X(T) X(U) X(V) X(W) X(X) X(Y) X(Z)                                                             \
    X(Alpha0) X(Alpha1) X(Alpha2) X(Alpha3) X(Alpha4) X(Alpha5) X(Alpha6) X(Alpha7) X(Alpha8)      \
    X(Alpha9)                                                                                      \
    X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12)                     \
    X(Space) X(Return) X(Escape) X(Backspace) X(Tab) X(CapsLock) X(Delete) X(Insert) X(Home)       \
    X(End) X(PageUp) X(PageDown) X(UpArrow) X(DownArrow) X(LeftArrow) X(RightArrow)                \
    X(LeftShift) X(RightShift) X(LeftControl) X(RightControl) X(LeftAlt) X(RightAlt)               \
    X(Minus) X(Equals) X(LeftBracket) X(RightBracket) X(Backslash) X(Semicolon) X(Quote)           \
    X(Comma) X(Period) X(Slash) X(BackQuote)                                                       \
    X(Mouse0) X(Mouse1) X(Mouse2) X(Mouse3) X(Mouse4)                                              \
    X(GamepadSouth) X(GamepadEast) X(GamepadWest) X(GamepadNorth) X(GamepadLeftShoulder)           \
    X(GamepadRightShoulder) X(GamepadLeftTrigger) X(GamepadRightTrigger) X(GamepadLeftStickPress)  \
    X(GamepadRightStickPress) X(GamepadStart) X(GamepadBack) X(GamepadDpadUp) X(GamepadDpadDown)   \
    X(GamepadDpadLeft) X(GamepadDpadRight)

enum class Key : std::uint8_t {
#define RIDGELINE_KEY_ENUM(name) name,
    RIDGELINE_KEYS(RIDGELINE_KEY_ENUM)
#undef RIDGELINE_KEY_ENUM
    Count
};

inline constexpr std::size_t keyCount = static_cast<std::size_t>(Key::Count);

// Looks a key up by name, ignoring case, spaces and underscores: "Space", "space", "W", "w",
// "LeftShift", "left shift", "Escape", "Mouse0". Also accepted: "0".."9" (the digit row),
// "up"/"down"/"left"/"right" (arrows), "enter", "esc", "ctrl" forms of Control.
std::optional<Key> keyFromName(std::string_view name);
// The canonical name ("LeftShift").
const char* keyName(Key key);

} // namespace engine
