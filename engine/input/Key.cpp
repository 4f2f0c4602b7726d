/*
 * Translates between key names and Key values in both directions. A lookup tries the canonical
 * names first and the short alias table second, both through one comparison that folds ASCII case
 * and skips separators. The reverse direction is an array index, which relies on enumerators being
 * numbered from 0 in list order.
 */
#include "engine/input/Key.h"

#include <array>

namespace engine {

namespace {

// Expanded from the same list as the enum, so names[k] is the spelling of the enumerator with
// value k.
constexpr std::array<const char*, keyCount> names = {
#define RIDGELINE_KEY_NAME(name) #name,
    RIDGELINE_KEYS(RIDGELINE_KEY_NAME)
#undef RIDGELINE_KEY_NAME
};

struct Alias {
    const char* name;
    Key key;
};

constexpr Alias aliases[] = {
    {"0", Key::Alpha0}, {"1", Key::Alpha1}, {"2", Key::Alpha2}, {"3", Key::Alpha3},
    {"4", Key::Alpha4}, {"5", Key::Alpha5}, {"6", Key::Alpha6}, {"7", Key::Alpha7},
    {"8", Key::Alpha8}, {"9", Key::Alpha9}, {"up", Key::UpArrow}, {"down", Key::DownArrow},
    {"left", Key::LeftArrow}, {"right", Key::RightArrow}, {"enter", Key::Return}, {"esc", Key::Escape},
    {"leftctrl", Key::LeftControl}, {"rightctrl", Key::RightControl},
};

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool ignored(char c) { return c == ' ' || c == '_'; }

// Compares ignoring case, spaces and underscores, without building a string.
bool sameName(std::string_view given, std::string_view known) {
    std::size_t i = 0, j = 0;
    for (;;) {
        while (i < given.size() && ignored(given[i])) ++i;
        while (j < known.size() && ignored(known[j])) ++j;
        // Separators are already skipped on both sides, so the names match only if both end
        // together: "F1" against "F10" stops here with the "0" left over.
        if (i == given.size() || j == known.size()) return i == given.size() && j == known.size();
        if (lower(given[i]) != lower(known[j])) return false;
        ++i;
        ++j;
    }
}

} // namespace

std::optional<Key> keyFromName(std::string_view name) {
    for (std::size_t k = 0; k < keyCount; ++k)
        if (sameName(name, names[k])) return static_cast<Key>(k);
    for (const Alias& a : aliases)
        if (sameName(name, a.name)) return a.key;
    return std::nullopt;
}

const char* keyName(Key key) {
    const auto k = static_cast<std::size_t>(key);
    // Key::Count and anything above it give "None", a name keyFromName does not accept.
    return k < keyCount ? names[k] : "None";
}

} // namespace engine
