/*
 * Turns the settings file into PlayerSettings and back. Both parse and load hand a YAML document
 * to read, which starts from the defaults, overwrites what it can use and collects a problem for
 * each entry it refuses. In the other direction text walks the same table of fields, so keys are
 * spelled alike both ways. Saving puts that text into a temporary file in the target's folder,
 * flushes it, renames it over the target and flushes the folder; a failure up to the rename leaves
 * the old file in place.
 */
#include "game/settings/PlayerSettingsFile.h"

#include "engine/data/FieldTypes.h"
#include "engine/data/YamlDocument.h"
#include "engine/input/Key.h"
#include "engine/log/Console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace game {

namespace {

using engine::BindingDevice;
using engine::YamlNode;
using K = PlayerSettingKind;

const char* deviceKey(BindingDevice device) { return device == BindingDevice::Gamepad ? "gamepad" : "keyboard"; }

// A value as the file writes it.
std::string fileValue(const PlayerSettings& s, const PlayerSettingField& f) {
    switch (f.kind) {
    case K::Volume:
    case K::Number: return engine::fields::formatFloat(s.*f.number);
    case K::Whole: return std::to_string(s.*f.whole);
    case K::Switch: return s.*f.flag ? "true" : "false";
    case K::Resolution: return std::to_string(s.width) + "x" + std::to_string(s.height);
    }
    return {};
}

// Words the limits for the player; keep it in step with the checks in readSetting and
// readResolution.
std::string expected(const PlayerSettingField& f) {
    switch (f.kind) {
    case K::Volume:
    case K::Number:
        return "a number from " + engine::fields::formatFloat(f.minimum) + " to " + engine::fields::formatFloat(f.maximum);
    case K::Whole:
        return "0, or a whole number from " + std::to_string(PlayerSettings::minFrameCap) + " to " +
               std::to_string(PlayerSettings::maxFrameCap);
    case K::Switch: return "true or false";
    case K::Resolution:
        return "WIDTHxHEIGHT, from " + std::to_string(PlayerSettings::minWidth) + "x" +
               std::to_string(PlayerSettings::minHeight) + " to " + std::to_string(PlayerSettings::maxSize) + "x" +
               std::to_string(PlayerSettings::maxSize) + " (1920x1080)";
    }
    return {};
}

bool readResolution(std::string_view text, int& width, int& height) {
    // The split is at the first lowercase x, so 1920x1080 gives 1920 and 1080 while 1920X1080 is
    // refused.
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    if (!engine::fields::parseInt(text.substr(0, x), w) || !engine::fields::parseInt(text.substr(x + 1), h)) return false;
    if (w < PlayerSettings::minWidth || h < PlayerSettings::minHeight || w > PlayerSettings::maxSize || h > PlayerSettings::maxSize)
        return false;
    // Assigned only after both numbers have passed, so that a refused 1920x100 does not leave a
    // new width beside the old height.
    width = w;
    height = h;
    return true;
}

// Reads one setting into `s`; a value that cannot be used leaves the default and is reported.
void readSetting(const PlayerSettingField& f, const YamlNode& value, PlayerSettings& s, engine::LoadContext& ctx) {
    // A list or a map has no text; ok starts false for it, the switch is skipped, and it is
    // reported like a value that does not parse.
    const std::string_view text = value.isScalar() ? value.view() : std::string_view{};
    bool ok = value.isScalar();
    if (ok) {
        switch (f.kind) {
        case K::Volume:
        case K::Number: {
            float v = 0;
            // NaN fails both comparisons, so it could not get through even if it parsed.
            ok = engine::fields::parseFloat(text, v) && v >= f.minimum && v <= f.maximum;
            if (ok) s.*f.number = v;
            break;
        }
        case K::Whole: {
            int v = 0;
            // The row's own minimum is not used here: 0 passes by itself and 15 to 1000 pass as a
            // range, while 10 and -1 are refused.
            ok = engine::fields::parseInt(text, v) && (v == 0 || (v >= PlayerSettings::minFrameCap && v <= PlayerSettings::maxFrameCap));
            if (ok) s.*f.whole = v;
            break;
        }
        case K::Switch: {
            bool v = false;
            ok = engine::fields::parseBool(text, v);
            if (ok) s.*f.flag = v;
            break;
        }
        case K::Resolution: ok = readResolution(text, s.width, s.height); break;
        }
    }
    if (!ok)
        ctx.error(value, std::string(f.key) + ": expected " + expected(f) + ", found " + engine::describeNode(value) +
                             "; the default " + fileValue(PlayerSettings{}, f) + " is kept");
}

// Adds one device's rebindings to the settings. Entries stand alone: a bad one is reported and
// skipped, and the ones after it are still read.
void readBindings(BindingDevice device, const YamlNode& map, PlayerSettings& s, engine::LoadContext& ctx) {
    const std::string where = deviceKey(device);
    // A heading with nothing under it reads as null and means no rebindings, which is not a
    // problem to report.
    if (map.isNull()) return;
    if (!map.isMap()) {
        ctx.error(map, where + ": expected `action: key` lines, found " + engine::describeNode(map) +
                           "; the game's own bindings are kept");
        return;
    }
    for (const auto& kv : map) {
        const std::string id = kv.first.scalar();
        if (!kv.first.isScalar() || id.empty()) {
            ctx.error(kv.first, where + ": expected an action's name, found " + engine::describeNode(kv.first));
            continue;
        }
        const auto key = kv.second.isScalar() ? engine::keyFromName(kv.second.view()) : std::nullopt;
        // A known key name is not enough: GamepadSouth under keyboard is refused because it
        // belongs to the other device.
        if (!key || !engine::InputBindings::belongsTo(*key, device)) {
            ctx.error(kv.second, where + ": " + id + ": expected " +
                                     (device == BindingDevice::Gamepad ? "a gamepad button (GamepadSouth, GamepadRightTrigger)"
                                                                       : "a key or mouse button (Space, LeftShift, Mouse0)") +
                                     ", found " + engine::describeNode(kv.second) + "; the game's own binding is kept");
            continue;
        }
        // Within a device a key serves one action, and the first entry wins. If Space is given to
        // Jump and then to Crouch, Crouch is reported and gets no override.
        bool taken = false;
        for (const auto& o : s.bindings)
            if (o.device == device && o.key == *key) {
                ctx.error(kv.second, where + ": " + id + ": " + engine::keyName(*key) + " is already given to " + o.id +
                                         "; the game's own binding is kept");
                taken = true;
            }
        if (!taken) s.bindings.push_back({device, id, *key});
    }
}

PlayerSettingsFile::Loaded read(const engine::YamlDocument& document, engine::LoadContext& ctx) {
    PlayerSettingsFile::Loaded out;
    if (!document.ok()) {
        out.problems = ctx.takeErrors();
        // The note goes on the last problem only, so a broken file says once that everything keeps
        // its default.
        if (!out.problems.empty()) out.problems.back().message += " (every setting keeps its default)";
        return out;
    }
    const YamlNode root = document.root();
    if (root.isNull()) return out; // an empty file: the defaults
    if (!root.isMap()) {
        ctx.error(root, "expected settings as `key: value` lines, found " + engine::describeNode(root) +
                            " (every setting keeps its default)");
        out.problems = ctx.takeErrors();
        return out;
    }
    for (const auto& kv : root) {
        // A key that is not a scalar becomes empty text, which matches no field and ends up
        // reported as unknown.
        const std::string_view key = kv.first.isScalar() ? kv.first.view() : std::string_view{};
        if (key == "keyboard") readBindings(BindingDevice::Keyboard, kv.second, out.settings, ctx);
        else if (key == "gamepad") readBindings(BindingDevice::Gamepad, kv.second, out.settings, ctx);
        else if (const PlayerSettingField* f = PlayerSettings::field(key)) readSetting(*f, kv.second, out.settings, ctx);
        else ctx.error(kv.first, "unknown setting " + engine::describeNode(kv.first) + " (ignored)");
    }
    out.problems = ctx.takeErrors();
    return out;
}

// A settings file needs only a map inside a map and a few kilobytes, so 1,048,576 bytes and 8
// levels leave ample room for hand edits.
engine::YamlLimits settingsLimits() {
    engine::YamlLimits limits;
    limits.maxBytes = 1u << 20;
    limits.maxDepth = 8;
    return limits;
}

// An action's name as a double-quoted YAML key.
std::string quotedKey(std::string_view id) {
    std::string out = "\"";
    for (const char c : id) {
        // Either character would end or change the quoted string, so a"b is written as a\"b.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            // A tab comes out as \x09: four characters and the terminator, which fit the buffer.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(c));
            out += escape;
        } else {
            // Bytes from 0x80 up also arrive here, because the test above compares them as
            // unsigned; UTF-8 names are copied unchanged.
            out += c;
        }
    }
    return out + "\"";
}

// Reads errno, so it has to be called right after the call that failed, before close or unlink can
// overwrite it.
std::string systemError(const std::string& what, const std::filesystem::path& file) {
    return what + " " + file.string() + ": " + std::strerror(errno);
}

} // namespace

PlayerSettingsFile::Loaded PlayerSettingsFile::parse(std::string_view text, const std::string& file) {
    engine::LoadContext ctx(file);
    const engine::YamlDocument document = engine::YamlDocument::parse(text, ctx, settingsLimits());
    return read(document, ctx);
}

PlayerSettingsFile::Loaded PlayerSettingsFile::load(const std::filesystem::path& file) {
    std::error_code ec;
    // Looks at the path itself and does not follow a link, so a link that leads nowhere goes on to
    // the loader instead of passing for a missing file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return {};
    engine::LoadContext ctx(file.string());
    const engine::YamlDocument document = engine::YamlDocument::load(file, ctx, settingsLimits());
    return read(document, ctx);
}

void PlayerSettingsFile::open(const std::filesystem::path& file) {
    Loaded loaded = load(file);
    for (const engine::LoadError& problem : loaded.problems) engine::Console::warning(problem.text());
    // Replaces the settings of this run as a whole. Nothing is applied and the revision stays the
    // same, so the caller has to apply them, and components that already took earlier settings
    // will not notice.
    PlayerSettings::current() = std::move(loaded.settings);
    PlayerSettings::setFile(file);
}

// Builds the file from `settings` alone and writes the defaults out too, so each key is there to
// edit. Comments a player added and keys the game does not know are not carried over.
std::string PlayerSettingsFile::text(const PlayerSettings& settings) {
    std::string out =
        "# Ridgeline's player settings, also changed on the settings screen (main menu or pause).\n"
        "# Edit them while the game is not running. A value the game cannot use is reported with its\n"
        "# line and the default is kept; delete the file to go back to every default.\n";
    for (const PlayerSettingField& f : PlayerSettings::fields()) {
        if (!f.comment.empty()) out += "\n# " + std::string(f.comment) + "\n";
        out += std::string(f.key) + ": " + fileValue(settings, f) + "\n";
    }
    out += "\n# Rebound controls by action, as the controls screen names them; a key set's keys as Move/up,\n"
           "# Move/down, Move/left, Move/right (Lean/negative, Lean/positive). Keys and mouse buttons\n"
           "# (W, Space, LeftShift, Mouse0) under keyboard, gamepad buttons (GamepadSouth) under gamepad.\n";
    for (BindingDevice device : {BindingDevice::Keyboard, BindingDevice::Gamepad}) {
        std::string lines;
        for (const auto& o : settings.bindings)
            if (o.device == device) lines += "  " + quotedKey(o.id) + ": " + engine::keyName(o.key) + "\n";
        // A device without rebindings gets `{}`, an empty map that reads back as no entries.
        out += std::string(deviceKey(device)) + (lines.empty() ? ": {}\n" : ":\n" + lines);
    }
    return out;
}

bool PlayerSettingsFile::write(const PlayerSettings& settings, const std::filesystem::path& link, std::string& error) {
    std::error_code ec;
    // A settings file linked from elsewhere (dotfiles kept in a repository) is replaced where it
    // lives, and the link stays.
    std::filesystem::path file = link;
    // The target has to be found first, because rename replaces a link rather than following it.
    if (std::filesystem::is_symlink(link, ec)) {
        file = std::filesystem::weakly_canonical(link, ec);
        if (ec) file = link;
    }
    // A bare file name has an empty parent path, which could not be opened as a folder further
    // down.
    const std::filesystem::path folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot make the folder " + folder.string() + ": " + ec.message();
        return false;
    }
    const std::string bytes = text(settings);
    // It sits in the target's folder because rename cannot cross file systems, and the process id
    // keeps two running games from writing to the same temporary file.
    const std::filesystem::path temporary = folder / ("." + file.filename().string() + ".tmp-" + std::to_string(getpid()));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = systemError("cannot write", temporary);
        return false;
    }
    std::size_t done = 0;
    bool ok = true;
    // One call may take only part of the bytes, so each round continues from `done`; a call
    // interrupted by a signal is simply repeated.
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as a failure as well, otherwise the loop could spin without progress.
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    if (!ok) error = systemError("cannot write", temporary);
    // The contents must be on disk before the rename; otherwise a power cut could leave the new
    // file in place but empty.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = systemError("cannot flush", temporary);
    }
    // Closing happens after an earlier failure too, to release the descriptor, but its own error
    // is reported only if nothing failed before it. Some file systems report a failed write only
    // here.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = systemError("cannot write", temporary);
    }
    // The old file stays whole until the new one is complete on disk.
    if (ok && std::rename(temporary.c_str(), file.c_str()) != 0) {
        ok = false;
        error = systemError("cannot replace", file);
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // By now the new file is in place, so a folder that cannot be opened or flushed does not turn
    // the save into a failure.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir); // the rename itself survives a power cut
        ::close(dir);
    }
    return true;
}

} // namespace game
