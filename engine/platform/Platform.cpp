/*
 * Connects the game to the desktop it runs on: links, clipboard, window and screen sizes, cursor
 * and screen captures. Callers reach it through Platform::current, which prefers an instance set
 * by setCurrent over the process-wide one. Links and capture names are checked before anything
 * acts on them, and a refusal is logged with its reason. Captures are only queued here; whoever
 * draws the frame collects them with takeCaptureRequests. Window changes raise a revision number
 * that others can compare.
 */
#include "engine/platform/Platform.h"

#include "engine/input/Input.h"
#include "engine/log/Console.h"
#include "engine/prefs/DataDirectory.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {

namespace {

// Built on first use, so it does not depend on the order in which globals are initialised.
Platform& processPlatform() {
    static Platform platform;
    return platform;
}

// Not owned: an instance set here must outlive its use, or be replaced with null to return to the
// process-wide one.
Platform* currentPlatform = nullptr;

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The full path of `program` on PATH, found before forking (exec in the child must not search).
std::string findOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    // An unset and an empty PATH both fall back to the usual system folders.
    std::string_view rest = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        // By convention an empty entry means the current directory; it is skipped, so "/a::/b"
        // searches only /a and /b.
        if (dir.empty()) continue;
        std::string candidate = std::string(dir) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

} // namespace

Platform::Platform() : opener_(&Platform::launchWithXdgOpen) {}

Platform& Platform::current() { return currentPlatform ? *currentPlatform : processPlatform(); }

void Platform::setCurrent(Platform* platform) { currentPlatform = platform; }

bool Platform::isOpenableLink(std::string_view url, std::string* why) {
    auto refuse = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (url.empty()) return refuse("the link is empty");
    // Without the cast, bytes of 0x80 and above could be negative as char and would be refused as
    // control characters.
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return refuse("the link contains spaces or control characters");
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return refuse("the link has no scheme (only https: and market: are opened)");
    const std::string scheme = lower(url.substr(0, colon));
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "https") {
        if (rest.size() < 3 || rest.substr(0, 2) != "//" || rest[2] == '/')
            return refuse("an https: link needs a host (https://host/...)");
        return true;
    }
    if (scheme == "market") {
        if (rest.empty()) return refuse("a market: link needs the page it names (market://details?id=...)");
        return true;
    }
    return refuse("only https: and market: links are opened, not " + scheme + ":");
}

bool Platform::openLink(std::string_view url) {
    std::string why;
    const std::string text(url);
    if (!isOpenableLink(url, &why)) {
        Console::warning("Refused to open link '" + text + "': " + why);
        return false;
    }
    // A missing opener and a failed one end the same way, and opened_ records only links whose
    // opener reported success.
    if (!opener_ || !opener_(text)) {
        Console::warning("Could not open link '" + text + "'");
        return false;
    }
    opened_.push_back(text);
    return true;
}

void Platform::setClipboardText(std::string text) {
    // The text is stored before the writer runs, so the clipboard works within the game even when
    // no writer is set.
    clipboard_ = std::move(text);
    if (clipboardWriter_) clipboardWriter_(clipboard_);
}

bool Platform::launchWithXdgOpen(const std::string& url) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        Console::log("No display to open '" + url + "' on; the link is not opened");
        return false;
    }
    const std::string program = findOnPath("xdg-open");
    if (program.empty()) {
        Console::warning("xdg-open was not found on PATH; cannot open '" + url + "'");
        return false;
    }
    // Everything the children need is ready before fork: after it only exec-safe calls happen.
    char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    const pid_t child = ::fork();
    if (child < 0) {
        Console::warning("Could not start xdg-open for '" + url + "'");
        return false;
    }
    if (child == 0) {
        // The child starts the opener and leaves at once, so the opener belongs to init and the
        // game never has to wait for it (no zombie is left behind).
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            // The opener gets an empty standard input, so it cannot read from the game's terminal.
            const int devNull = ::open("/dev/null", O_RDONLY);
            if (devNull >= 0) ::dup2(devNull, STDIN_FILENO);
            ::execv(program.c_str(), argv);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // A signal can interrupt the wait, so it is retried. The wait is short, as the child exits
    // right after its own fork.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Success means the opener's process was forked. Its own exit code, 127 when exec fails, is
    // not seen here.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Takes short and long names in any letter case. On an unknown name it returns false and leaves
// out untouched.
bool Platform::parseReachability(std::string_view text, NetworkReachability& out) {
    const std::string t = lower(text);
    if (t == "none" || t == "notreachable") out = NetworkReachability::NotReachable;
    else if (t == "carrier" || t == "reachableviacarrierdatanetwork")
        out = NetworkReachability::ReachableViaCarrierDataNetwork;
    else if (t == "local" || t == "reachablevialocalareanetwork")
        out = NetworkReachability::ReachableViaLocalAreaNetwork;
    else return false;
    return true;
}

void Platform::setFullscreen(bool on) {
    if (on == fullscreen_) return;
    fullscreen_ = on;
    ++displayRevision_;
}

void Platform::setWindowSize(int width, int height) {
    // Clamping comes before the comparison, so asking for 100 by 100 twice gives 320 by 240 and
    // raises the revision at most once.
    width = width < 320 ? 320 : width;
    height = height < 240 ? 240 : height;
    if (width == windowWidth_ && height == windowHeight_) return;
    windowWidth_ = width;
    windowHeight_ = height;
    ++displayRevision_;
}

void Platform::setScreenSize(int width, int height) {
    // Sizes stay at 1 or more. Unlike a window change, this does not raise the revision.
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

// The cursor's state is kept by Input alone; these four only forward, so there is no second copy
// to fall out of step.
CursorLockMode Platform::cursorLockState() const { return Input::cursorLockState(); }
void Platform::setCursorLockState(CursorLockMode mode) { Input::setCursorLockState(mode); }
bool Platform::cursorVisible() const { return Input::cursorVisible(); }
void Platform::setCursorVisible(bool visible) { Input::setCursorVisible(visible); }

std::filesystem::path Platform::captureFolder() const {
    if (!captureFolder_.empty()) return captureFolder_;
    // Without a usable data directory, captures go below the working directory.
    try {
        return defaultDataDirectory() / "screenshots";
    } catch (const std::exception&) {
        return std::filesystem::current_path() / "screenshots";
    }
}

std::optional<std::filesystem::path> Platform::resolveCapturePath(std::string_view fileName, std::string* why) const {
    namespace fs = std::filesystem;
    auto refuse = [&](std::string reason) -> std::optional<fs::path> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (fileName.empty()) return refuse("the file name is empty");
    // System calls end a path at the first NUL, so the name checked here would differ from the
    // file written.
    if (fileName.find('\0') != std::string_view::npos) return refuse("the file name contains a NUL character");
    const fs::path name(fileName);
    if (name.is_absolute() || name.has_root_name() || name.has_root_directory())
        return refuse("the file name must be relative to the capture folder");
    // Normalising folds inner steps, so any ".." left over stands at the front: "a/../b.png"
    // becomes "b.png", and "../b.png" is refused. A name ending in a slash has no file name and is
    // refused too.
    const fs::path relative = name.lexically_normal();
    if (relative.empty() || *relative.begin() == ".." || relative.filename().empty() || relative == ".")
        return refuse("the file would be written outside the capture folder");
    // Symbolic links inside the folder may point elsewhere: compare the resolved paths too.
    std::error_code ec;
    // weakly_canonical accepts a folder that does not exist yet. The comparisons below are purely
    // textual, so this side must be resolved as well.
    const fs::path folder = fs::weakly_canonical(captureFolder(), ec);
    if (ec) return refuse("the capture folder cannot be resolved: " + ec.message());
    // A link that points nowhere is taken lexically by weakly_canonical, yet writing through it
    // would create its target: follow every link on the way, dangling or not.
    fs::path walked = folder;
    for (const fs::path& part : relative) {
        walked /= part;
        for (int hops = 0; fs::is_symlink(fs::symlink_status(walked, ec)); ++hops) {
            // Links that point at each other would never end, so a path that is still a link after
            // 40 hops is refused.
            if (hops == 40) return refuse("the file's path has a loop of links");
            const fs::path link = fs::read_symlink(walked, ec);
            if (ec) return refuse("a link on the file's path cannot be read: " + ec.message());
            // A relative link target counts from the folder that holds the link, not from the
            // working directory.
            walked = fs::weakly_canonical(link.is_absolute() ? link : walked.parent_path() / link, ec);
            if (ec) return refuse("a link on the file's path cannot be resolved: " + ec.message());
        }
        // Checked after every part, so a path that leaves the folder is refused even if a later
        // link would lead back. For folder /s, /s/a gives "a" and /t/a gives "../t/a".
        const fs::path inside = walked.lexically_relative(folder);
        if (inside.empty() || *inside.begin() == "..")
            return refuse("the file would be written outside the capture folder (through a link)");
    }
    const fs::path target = fs::weakly_canonical(folder / relative, ec);
    if (ec) return refuse("the file's folder cannot be resolved: " + ec.message());
    const fs::path inside = target.lexically_relative(folder);
    if (inside.empty() || *inside.begin() == "..") return refuse("the file would be written outside the capture folder");
    return target;
}

bool Platform::requestScreenCapture(std::string_view fileName, int sizeFactor) {
    std::string why;
    // Both checks finish before anything is queued, so a refused request leaves the queue as it
    // was.
    if (sizeFactor < 1 || sizeFactor > maxCaptureSizeFactor) {
        Console::error("Screen capture '" + std::string(fileName) + "' refused: the size factor " +
                       std::to_string(sizeFactor) + " is outside 1 to " + std::to_string(maxCaptureSizeFactor));
        return false;
    }
    auto file = resolveCapturePath(fileName, &why);
    if (!file) {
        Console::error("Screen capture '" + std::string(fileName) + "' refused: " + why);
        return false;
    }
    captures_.push_back({std::move(*file), sizeFactor});
    return true;
}

std::vector<Platform::CaptureRequest> Platform::takeCaptureRequests() {
    std::vector<CaptureRequest> out;
    // Swapping with an empty list hands each request out once and leaves the queue ready for new
    // ones.
    out.swap(captures_);
    return out;
}

} // namespace engine
