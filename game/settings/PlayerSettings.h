#pragma once

#include "engine/input/InputBindings.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class PlayerSettings;

// How a setting is shown, stepped and checked.
enum class PlayerSettingKind {
    Volume,     // 0..1, shown as a percentage
    Number,     // a decimal number
    Whole,      // a whole number
    Switch,     // true / false
    Resolution, // the window size, WIDTHxHEIGHT
};

// One setting of the player's settings file: its key, how it reads, its range and its step on the
// settings screen, the comment written above it.
struct PlayerSettingField {
    std::string_view key;
    PlayerSettingKind kind;
    float minimum = 0.0f, maximum = 0.0f, step = 0.0f;
    std::string_view comment;
    float PlayerSettings::*number = nullptr; // Volume, Number
    int PlayerSettings::*whole = nullptr;    // Whole
    bool PlayerSettings::*flag = nullptr;    // Switch
};

// What the player chose: volumes, mouse, view, window and frame pacing, ads overlays, pause on
// focus loss and rebound controls. Kept in $XDG_CONFIG_HOME/ridgeline/settings.yaml (see
// PlayerSettingsFile), apart from the game's progress in the preference store; the defaults
// below are what the game ships with and what a missing or unusable value falls back to.
class PlayerSettings {
public:
    float masterVolume = 1.0f;
    float musicVolume = 0.8f;
    float effectsVolume = 1.0f;
    float mouseSensitivity = 1.0f; // times the rig's own look speed
    bool invertY = false;
    float fieldOfView = 70.0f; // degrees, the on-foot view
    bool fullscreen = false;
    int width = 1280, height = 720; // the window, when not full screen
    bool vsync = true;
    int frameCap = 0; // frames a second at most without vertical sync; 0: the display's rate
    bool adsOverlays = true;
    bool pauseOnFocusLoss = true;
    bool mapGuideLine = true; // the line to the next target on the ground and the map (MapGuideSetting)
    std::vector<engine::InputBindings::Override> bindings;

    static constexpr int minWidth = 320, minHeight = 240, maxSize = 16384;
    static constexpr int minFrameCap = 15, maxFrameCap = 1000;

    // Every setting of the file, in its order (the bindings follow them).
    static std::span<const PlayerSettingField> fields();
    static const PlayerSettingField* field(std::string_view key);

    // --- the settings of this run ---
    static PlayerSettings& current();
    // Where current() is saved; empty (the default, tests, --dump): nowhere.
    static const std::filesystem::path& file();
    static void setFile(std::filesystem::path file);
    // Grows at every change made through the settings screens; views that follow a setting
    // compare it with the one they applied.
    static std::uint64_t revision();
    // Back to the defaults and no file (a new world starts as a new process would).
    static void reset();

    // Applies every setting to the running game: volumes to the audio buses, the window and frame
    // pacing to the platform, ads overlays, the bindings to the input module.
    void apply() const;
    // Applies one setting only (a change on the settings screen leaves what the command line chose
    // for the others alone).
    void apply(const PlayerSettingField& field) const;
    void applyBindings() const;

    // --- the settings screen ---
    // The value as the screen shows it ("80%", "1.2", "On", "1280 x 720", "Display rate").
    std::string display(const PlayerSettingField& field) const;
    // One step up (+1) or down (-1) within the range; switches flip either way. Returns whether
    // anything changed.
    bool step(const PlayerSettingField& field, int direction);

    // Marks current() changed, applies the field and writes the file (a failure is logged).
    static void changed(const PlayerSettingField* field = nullptr);
    // Takes the input module's bindings into current() and writes the file.
    static void bindingsChanged();

    bool operator==(const PlayerSettings&) const;
};

} // namespace game
