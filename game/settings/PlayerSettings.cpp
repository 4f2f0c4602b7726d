/*
 * Holds the settings of the running game and the table that drives them. Each row pairs a file key
 * with a range, a step and, except for the resolution, a pointer to the member with the value, so
 * display, step and the comparison work from rows. A change on the screen edits the current
 * settings through step, then goes through changed, which raises the revision, applies that one
 * row and saves the file. Components that poll the revision pick up the settings that apply does
 * not push itself.
 */
#include "game/settings/PlayerSettings.h"

#include "engine/audio/AudioBus.h"
#include "engine/data/FieldTypes.h"
#include "engine/log/Console.h"
#include "engine/platform/Platform.h"
#include "game/settings/PlayerSettingsFile.h"
#include "packages/ads_sdk/AdsSdk.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {

namespace {

using P = PlayerSettings;
using K = PlayerSettingKind;

// The member pointer that is set must match the kind, since display and step use it without a
// check. A row with an empty comment falls under the comment of the row above it in the file, so
// moving a row can separate the two.
constexpr PlayerSettingField settingFields[] = {
    {"masterVolume", K::Volume, 0, 1, 0.1f, "Volumes from 0 (silent) to 1 (full): everything, the music, the effects.", &P::masterVolume},
    {"musicVolume", K::Volume, 0, 1, 0.1f, "", &P::musicVolume},
    {"effectsVolume", K::Volume, 0, 1, 0.1f, "", &P::effectsVolume},
    {"mouseSensitivity", K::Number, 0.1f, 5, 0.1f, "Look speed from 0.1 to 5 (1: as the game ships), and whether pushing the mouse forward looks down.", &P::mouseSensitivity},
    {"invertY", K::Switch, 0, 0, 0, "", nullptr, nullptr, &P::invertY},
    {"fieldOfView", K::Number, 50, 110, 5, "The on-foot view's field of view, 50 to 110 degrees.", &P::fieldOfView},
    {"fullscreen", K::Switch, 0, 0, 0, "Full screen (F11 or Alt+Enter switch it too), and the window's size otherwise.", nullptr, nullptr, &P::fullscreen},
    {"resolution", K::Resolution, 0, 0, 0, ""},
    {"vsync", K::Switch, 0, 0, 0, "Vertical sync, and the most frames a second without it (0: the display's rate, else 15 to 1000).", nullptr, nullptr, &P::vsync},
    {"frameCap", K::Whole, 0, P::maxFrameCap, 0, "", nullptr, &P::frameCap},
    {"adsOverlays", K::Switch, 0, 0, 0, "The ads drawn over the game (banners and full-screen ads).", nullptr, nullptr, &P::adsOverlays},
    {"pauseOnFocusLoss", K::Switch, 0, 0, 0, "Switching to another window during a level opens the pause screen.", nullptr, nullptr, &P::pauseOnFocusLoss},
    {"mapGuideLine", K::Switch, 0, 0, 0, "The line on the ground and on the map that leads to the next target.", nullptr, nullptr, &P::mapGuideLine},
};

// What the screen steps through; a hand-written value between them steps to the next one.
constexpr std::array<std::array<int, 2>, 6> resolutions{{{1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}, {2560, 1440}, {3840, 2160}}};
// Must stay sorted for stepThrough; 0 comes first, so stepping down from 30 reaches the display's
// rate.
constexpr std::array<int, 9> frameCaps{0, 30, 60, 75, 90, 120, 144, 165, 240};

struct Run {
    PlayerSettings settings;
    std::filesystem::path file;
    std::uint64_t revision = 0;
};

// Built on first use, so its state is ready whichever caller comes first.
Run& run() {
    static Run r;
    return r;
}

// The next value of a sorted list after (direction +1) or before (-1) `value`; `value` itself at the ends.
template <class T, std::size_t N, class Less>
T stepThrough(const std::array<T, N>& list, const T& value, int direction, Less less) {
    // With frame caps, 45 gives 60 going up, the first larger entry, and 30 going down, the first
    // smaller one from the end.
    if (direction > 0) {
        for (const T& v : list)
            if (less(value, v)) return v;
    } else {
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (less(*it, value)) return *it;
    }
    return value;
}

} // namespace

std::span<const PlayerSettingField> PlayerSettings::fields() { return settingFields; }

const PlayerSettingField* PlayerSettings::field(std::string_view key) {
    for (const PlayerSettingField& f : settingFields)
        if (f.key == key) return &f;
    return nullptr;
}

PlayerSettings& PlayerSettings::current() { return run().settings; }
const std::filesystem::path& PlayerSettings::file() { return run().file; }
void PlayerSettings::setFile(std::filesystem::path file) { run().file = std::move(file); }
std::uint64_t PlayerSettings::revision() { return run().revision; }

void PlayerSettings::reset() {
    run().settings = PlayerSettings{};
    run().file.clear();
    // Raised rather than zeroed, so that a component which applied the old settings sees a
    // difference and reads the defaults.
    ++run().revision;
}

void PlayerSettings::apply() const {
    for (const PlayerSettingField& f : settingFields) apply(f);
    applyBindings();
}

void PlayerSettings::apply(const PlayerSettingField& field) const {
    engine::Platform& platform = engine::Platform::current();
    const std::string_view key = field.key;
    if (key == "masterVolume" || key == "musicVolume" || key == "effectsVolume") {
        engine::AudioMix::setBusVolume(engine::AudioBus::Master, masterVolume);
        engine::AudioMix::setBusVolume(engine::AudioBus::Music, musicVolume);
        engine::AudioMix::setBusVolume(engine::AudioBus::Effects, effectsVolume);
    } else if (key == "fullscreen") {
        platform.setFullscreen(fullscreen);
    } else if (key == "resolution") {
        platform.setWindowSize(width, height);
    } else if (key == "vsync" || key == "frameCap") {
        platform.setVSyncCount(vsync ? 1 : 0);
        platform.setTargetFrameRate(frameCap);
    } else if (key == "adsOverlays") {
        packages::ads::AdsSdk::setOverlaysEnabled(adsOverlays);
    }
    // The look, the field of view, the focus pause and the guide line are read where they act
    // (PlayerViewSettings, PauseOnFocusLoss, MapGuideSetting).
}

void PlayerSettings::applyBindings() const {
    engine::InputBindings& input = engine::InputBindings::current();
    // Cleared first, because an override that is no longer in the list would otherwise stay
    // active.
    input.clear();
    for (const engine::InputBindings::Override& o : bindings) input.set(o.device, o.id, o.key);
}

std::string PlayerSettings::display(const PlayerSettingField& field) const {
    switch (field.kind) {
    case K::Volume: return std::to_string(static_cast<int>(std::lround(this->*field.number * 100.0f))) + "%";
    case K::Number: return engine::fields::formatFloat(std::round(this->*field.number * 100.0f) / 100.0f);
    case K::Whole: {
        const int v = this->*field.whole;
        return field.key == "frameCap" && v == 0 ? "Display rate" : std::to_string(v);
    }
    case K::Switch: return this->*field.flag ? "On" : "Off";
    case K::Resolution: return std::to_string(width) + " x " + std::to_string(height);
    }
    return {};
}

bool PlayerSettings::step(const PlayerSettingField& field, int direction) {
    direction = direction < 0 ? -1 : 1;
    switch (field.kind) {
    case K::Volume:
    case K::Number: {
        float& v = this->*field.number;
        // Whole steps from the minimum, so that a hand-written 0.75 steps to 0.8 and 0.7.
        const float steps = (v - field.minimum) / field.step;
        // The tolerance keeps float error from placing a value that is on a step just beside it.
        // For the field of view (minimum 50, step 5), 72 is 4.4 steps: up gives 4 + 1 = 5, or 75,
        // and down gives 5 - 1 = 4, or 70.
        const float next = direction > 0 ? std::floor(steps + 1e-3f) + 1.0f : std::ceil(steps - 1e-3f) - 1.0f;
        const float wanted = std::clamp(field.minimum + next * field.step, field.minimum, field.maximum);
        // Rounding to thousandths stops float error from building up over repeated steps and lets
        // the comparison below recognise a value already at its limit.
        const float rounded = std::round(wanted * 1000.0f) / 1000.0f;
        if (rounded == v) return false;
        v = rounded;
        return true;
    }
    case K::Whole: {
        int& v = this->*field.whole;
        // The list is the frame cap's, the one Whole row; another such row would need its own.
        const int next = stepThrough(frameCaps, v, direction, std::less<int>());
        if (next == v) return false;
        v = next;
        return true;
    }
    case K::Switch: this->*field.flag = !(this->*field.flag); return true;
    case K::Resolution: {
        const std::array<int, 2> now{width, height};
        const auto next = stepThrough(resolutions, now, direction, [](const std::array<int, 2>& a, const std::array<int, 2>& b) {
            // Sizes are ordered by area: a hand-written 1000 x 1000 (1,000,000 pixels) steps up to
            // 1366 x 768 (1,049,088) and down to 1280 x 720 (921,600).
            return static_cast<long>(a[0]) * a[1] < static_cast<long>(b[0]) * b[1];
        });
        if (next == now) return false;
        width = next[0];
        height = next[1];
        return true;
    }
    }
    return false;
}

void PlayerSettings::changed(const PlayerSettingField* field) {
    // The new value must already be in current(). The revision goes up before the early return
    // below, so pollers notice a change even in a run without a file.
    ++run().revision;
    if (field) current().apply(*field);
    if (run().file.empty()) return;
    std::string error;
    if (!PlayerSettingsFile::write(current(), run().file, error))
        engine::Console::warning("The settings could not be saved: " + error);
}

void PlayerSettings::bindingsChanged() {
    // The input module already uses these bindings, so changed is called without a field and
    // applies nothing.
    current().bindings = engine::InputBindings::current().overrides();
    changed();
}

bool PlayerSettings::operator==(const PlayerSettings& o) const {
    // The resolution row has no member pointer, so the size is compared separately below. Bindings
    // are compared in order: the same rebindings listed differently count as unequal.
    for (const PlayerSettingField& f : settingFields) {
        if (f.number && this->*f.number != o.*f.number) return false;
        if (f.whole && this->*f.whole != o.*f.whole) return false;
        if (f.flag && this->*f.flag != o.*f.flag) return false;
    }
    if (width != o.width || height != o.height || bindings.size() != o.bindings.size()) return false;
    for (std::size_t i = 0; i < bindings.size(); ++i)
        if (bindings[i].device != o.bindings[i].device || bindings[i].id != o.bindings[i].id || bindings[i].key != o.bindings[i].key)
            return false;
    return true;
}

} // namespace game
