#pragma once

#include "engine/data/EnumMember.h"
#include "engine/input/CursorLockMode.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How the device reaches the internet, as the game's no-internet notice asks.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

inline std::span<const EnumMember<NetworkReachability>> enumMembers(NetworkReachability) {
    static constexpr EnumMember<NetworkReachability> m[] = {
        {"NotReachable", NetworkReachability::NotReachable},
        {"ReachableViaCarrierDataNetwork", NetworkReachability::ReachableViaCarrierDataNetwork},
        {"ReachableViaLocalAreaNetwork", NetworkReachability::ReachableViaLocalAreaNetwork}};
    return m;
}

// What the game asks of the device it runs on: links, its package identifier, quitting, the
// network, the screen, frame pacing, the cursor, screen captures and authoring mode.
//
// The front end reads the requests (quit, frame rate, cursor lock, captures) and reports the
// facts (screen size); headless runs set them from the command line or a scenario.
class Platform {
public:
    // Opens a link outside the game; returns whether it was started.
    using LinkOpener = std::function<bool(const std::string& url)>;

    struct CaptureRequest {
        std::filesystem::path file; // inside the capture folder
        int sizeFactor = 1;
    };
    static constexpr int maxCaptureSizeFactor = 8;

    Platform();

    // The platform the game talks to. The app configures it at start; tests may swap in their
    // own with setCurrent (nullptr: back to the process-wide one).
    static Platform& current();
    static void setCurrent(Platform* platform);

    // --- links: only https: and the store's market: links are opened, never through a shell ---
    static bool isOpenableLink(std::string_view url, std::string* why = nullptr);
    // Opens `url` with the opener, or refuses it with a warning naming it and the reason.
    bool openLink(std::string_view url);
    // Replaces the opener (the default one starts xdg-open; tests record instead).
    void setLinkOpener(LinkOpener opener) { opener_ = std::move(opener); }
    // Starts `xdg-open url` as a detached process: fork and exec, no shell, stdin from /dev/null.
    static bool launchWithXdgOpen(const std::string& url);
    // Every link opened so far (refused ones are not kept).
    const std::vector<std::string>& openedLinks() const { return opened_; }

    // --- the clipboard: the desktop's when the front end sets a writer, else only kept here ---
    using ClipboardWriter = std::function<void(const std::string& text)>;
    void setClipboardText(std::string text);
    const std::string& clipboardText() const { return clipboard_; }
    void setClipboardWriter(ClipboardWriter writer) { clipboardWriter_ = std::move(writer); }

    // --- the app ---
    const std::string& packageIdentifier() const { return packageIdentifier_; }
    void setPackageIdentifier(std::string id) { packageIdentifier_ = std::move(id); }
    // This app's own page in the store: "market://details?id=<package identifier>".
    std::string storePageLink() const { return "market://details?id=" + packageIdentifier_; }
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    bool isAuthoring() const { return authoring_; }
    void setAuthoring(bool authoring) { authoring_ = authoring; }

    // --- network ---
    NetworkReachability internetReachability() const { return reachability_; }
    void setInternetReachability(NetworkReachability r) { reachability_ = r; }
    // "none", "carrier" or "local" (also the enum's own names); false for anything else.
    static bool parseReachability(std::string_view text, NetworkReachability& out);

    // --- screen and frame pacing ---
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int width, int height);
    // Frames per second the front end aims for; -1: as fast as vertical sync allows.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps <= 0 ? -1 : fps; }
    // 0: no vertical sync; 1 (or more): wait for that many screen refreshes per frame.
    int vSyncCount() const { return vSyncCount_; }
    void setVSyncCount(int count) { vSyncCount_ = count < 0 ? 0 : count; }

    // --- the window, as the player's settings ask: the front end applies a change when the
    // revision moves (and reports F11 back through setFullscreen) ---
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    int windowWidth() const { return windowWidth_; }
    int windowHeight() const { return windowHeight_; }
    // Sizes below 320 x 240 are raised to it.
    void setWindowSize(int width, int height);
    std::uint64_t displayRevision() const { return displayRevision_; }

    // --- cursor: kept by the running world's input module (Input::cursorLockState), so that
    // the game's input code and the front end see one state ---
    CursorLockMode cursorLockState() const;
    void setCursorLockState(CursorLockMode mode);
    bool cursorVisible() const;
    void setCursorVisible(bool visible);

    // --- screen capture ---
    // Captures go into this folder (default: "screenshots" in the data folder).
    std::filesystem::path captureFolder() const;
    void setCaptureFolder(std::filesystem::path folder) { captureFolder_ = std::move(folder); }
    // Where `fileName` (relative to the capture folder) would be written; nullopt with the reason
    // when it is empty, absolute, or leads out of the folder.
    std::optional<std::filesystem::path> resolveCapturePath(std::string_view fileName, std::string* why = nullptr) const;
    // Asks the front end to capture the next drawn frame at `sizeFactor` times the screen size.
    // Refused (error logged, false) for a bad file name or a factor outside 1..8.
    bool requestScreenCapture(std::string_view fileName, int sizeFactor = 1);
    // The captures asked for since the last call (the front end takes them after drawing).
    std::vector<CaptureRequest> takeCaptureRequests();
    bool hasCaptureRequests() const { return !captures_.empty(); }

private:
    LinkOpener opener_;
    std::vector<std::string> opened_;
    std::string clipboard_;
    ClipboardWriter clipboardWriter_;
    std::string packageIdentifier_; // set by the game from its build settings
    bool quitRequested_ = false;
    bool authoring_ = false;
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
    int targetFrameRate_ = -1;
    int vSyncCount_ = 1;
    bool fullscreen_ = false;
    int windowWidth_ = 1280;
    int windowHeight_ = 720;
    std::uint64_t displayRevision_ = 0;
    std::filesystem::path captureFolder_;
    std::vector<CaptureRequest> captures_;
};

} // namespace engine
