#pragma once

#include "engine/render/Presenter.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace app {

struct DesktopOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Ridgeline";
    bool resizable = true;
    bool fullscreen = false; // the desktop's size; F11 or Alt+Enter toggles it
    // Frames a second at most when vertical sync is off or not honoured (a software renderer):
    // 0 is the display's refresh rate, or 60 when it is not known.
    int maxFps = 0;
    bool sound = true; // false: no audio device is opened (--no-sound)
    // A frame that would look as the last one is not drawn, and the loop then waits for input at
    // a low rate (FrameIdler); scripted runs, which step at a fixed rate, draw every frame.
    bool idleWhenUnchanged = false;
};

// The desktop front end: an SDL2 window with an OpenGL 3.3 core context. Draws the world from
// its cameras, then the interface canvases with Dear ImGui's draw lists; feeds keyboard, mouse
// and focus to the input module and the interface; plays the world's audio through SDL's audio
// device; captures frames to PNG.
//
// Returns nullptr when there is no display (or no usable OpenGL 3.3), after logging one line
// that says why and that the run goes on headless; `whyNot` receives the reason too.
std::unique_ptr<engine::Presenter> makeDesktopPresenter(const DesktopOptions& options, std::string* whyNot = nullptr);

class DesktopPresenter final : public engine::Presenter {
public:
    struct FrameStats {
        int cameras = 0;
        int meshes = 0;
        int drawCalls = 0;
        long triangles = 0;
        int interfaceItems = 0;
    };

    ~DesktopPresenter() override;

    bool beginFrame() override;
    void present(engine::World& world) override;
    bool capture(const std::filesystem::path& file, int sizeFactor) override;
    bool isHeadless() const override { return false; }

    // The drawing area in pixels.
    int width() const;
    int height() const;
    const FrameStats& lastFrame() const;
    // The name of the OpenGL renderer ("llvmpipe ..." under the software rasteriser).
    std::string rendererName() const;

    // Synthesised window events, queued with the real ones and taken by the next beginFrame
    // (tests, tools). Positions are window pixels from the top-left corner; buttons are SDL's
    // (1 left, 2 middle, 3 right); keys are SDL key names ("W", "Escape", "Space").
    void pushMouseMotion(int x, int y);
    void pushMouseButton(int x, int y, int button, bool down);
    void pushKey(std::string_view keyName, bool down);
    void pushText(std::string_view utf8);
    void pushFocus(bool focused);
    void pushClose();

    struct Impl;

private:
    friend std::unique_ptr<engine::Presenter> makeDesktopPresenter(const DesktopOptions&, std::string*);
    explicit DesktopPresenter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace app
