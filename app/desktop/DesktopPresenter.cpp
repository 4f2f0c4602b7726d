/*
 * Runs the game window on one Impl that holds the SDL window, the GL and ImGui contexts and the
 * input, audio and pacing helpers. makeDesktopPresenter builds it step by step and returns a
 * presenter, or null after the Impl's destructor has undone whatever was started. A frame is
 * beginFrame, which drains SDL's queue into the window, gamepad and input state, followed by
 * present, which applies display settings, draws and swaps if needed, serves capture requests and
 * then waits. The window and captures share Impl::render, and the push methods feed the same queue
 * that beginFrame drains.
 */
#include "app/desktop/DesktopPresenter.h"

#include "app/desktop/AudioGlue.h"
#include "app/desktop/CanvasPainter.h"
#include "app/desktop/FrameIdler.h"
#include "app/desktop/FramePacer.h"
#include "app/desktop/GlApi.h"
#include "app/desktop/GamepadGlue.h"
#include "app/desktop/InputGlue.h"
#include "app/desktop/SceneRenderer.h"
#include "engine/input/Input.h"
#include "engine/log/Console.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace app {

using Clock = std::chrono::steady_clock;

// The handles and flags start out null or false and are set as makeDesktopPresenter succeeds at
// each step, so the destructor can tell how far construction got.
struct DesktopPresenter::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    ImGuiContext* imgui = nullptr;
    bool imguiBackend = false;
    bool videoStarted = false;
    std::unique_ptr<SceneRenderer> scene = std::make_unique<SceneRenderer>();
    CanvasPainter painter;
    InputGlue input;
    GamepadGlue gamepad;
    // SDL's millisecond count at the last beginFrame; 0 means there was none yet, and the gamepad
    // is then given an elapsed time of zero.
    Uint64 lastFrameTicks = 0;
    AudioGlue audio;
    bool closed = false;
    int windowWidth = 0, windowHeight = 0;
    int drawWidth = 0, drawHeight = 0;
    // Starts at a value applyPacing does not expect to want, so that the first frame sets the
    // interval explicitly.
    int swapInterval = -1000;
    Clock::time_point started = Clock::now();
    Clock::time_point lastFrame = Clock::now();
    FramePacer pacer;
    int lastMouseX = 0, lastMouseY = 0;
    // Frames a second kept when the game sets no rate of its own; makeDesktopPresenter replaces it
    // with the option or the display's refresh rate.
    int frameCap = 60;
    bool idleWhenUnchanged = false;
    FrameIdler idler;
    std::vector<engine::UiDrawItem> shown; // the interface of this frame, for its signature
    bool pictureLost = true;               // the window must be drawn again (first frame, exposed, resized)
    std::uint64_t displayRevision = 0; // the platform's window request last applied
    FrameStats stats;

    // Undoes construction in reverse and copes with a partly built Impl. The context is made
    // current first because the ImGui backend and the scene delete GL objects; the backend shuts
    // down while its ImGui context still exists, and the GL context goes before the window it was
    // made for.
    ~Impl() {
        if (gl) SDL_GL_MakeCurrent(window, gl);
        if (imguiBackend) ImGui_ImplOpenGL3_Shutdown();
        if (imgui) ImGui::DestroyContext(imgui);
        scene.reset(); // its GL objects go while the context still exists
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Reads both sizes because they differ on a high-DPI display: a 1280 x 720 window may have
    // 2560 x 1440 pixels to draw on. The platform is told the pixel size, which is also what
    // width() and height() return.
    void updateSize() {
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        SDL_GL_GetDrawableSize(window, &drawWidth, &drawHeight);
        engine::Platform::current().setScreenSize(drawWidth, drawHeight);
    }
    // Drawable pixels per window unit, which the input code needs because SDL reports the mouse in
    // window units: 2560 / 1280 gives 2. A window of zero width gives 1 instead of dividing by
    // zero.
    float pixelScale() const { return windowWidth > 0 ? static_cast<float>(drawWidth) / windowWidth : 1.0f; }

    // The world, then its interface, into the bound framebuffer of fbWidth x fbHeight pixels;
    // `uiScale` framebuffer pixels per interface pixel (a capture larger than the window).
    void render(int fbWidth, int fbHeight, float uiScale) {
        scene->draw(fbWidth, fbHeight);
        ImGuiIO& io = ImGui::GetIO();
        // The interface is laid out in its own units and ImGui enlarges it to the framebuffer. A
        // capture of 2560 x 1440 at uiScale 2 is laid out as 1280 x 720, so it has the window's
        // layout with twice the detail. No ImGui platform backend is used here, so size and time
        // are set by hand before NewFrame.
        io.DisplaySize = ImVec2(static_cast<float>(fbWidth) / uiScale, static_cast<float>(fbHeight) / uiScale);
        io.DisplayFramebufferScale = ImVec2(uiScale, uiScale);
        const auto now = Clock::now();
        // ImGui asserts that the time step is above zero, which two renders in quick succession,
        // such as a frame and its capture, might otherwise break.
        io.DeltaTime = std::max(1e-4f, std::chrono::duration<float>(now - lastFrame).count());
        lastFrame = now;
        ImGui_ImplOpenGL3_NewFrame();
        ImGui::NewFrame();
        const double time = std::chrono::duration<double>(now - started).count();
        // The background list lies beneath any ImGui window. The canvases must be added between
        // NewFrame and Render, which closes the draw lists.
        stats.interfaceItems =
            painter.paint(*ImGui::GetBackgroundDrawList(), io.DisplaySize.x, io.DisplaySize.y, time, *scene);
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        // Copied after each render, so after a capture lastFrame() describes the capture's
        // drawing, and after a skipped frame it still describes the last one drawn.
        const auto& s = scene->stats();
        stats.cameras = s.cameras;
        stats.meshes = s.meshes;
        stats.drawCalls = s.drawCalls;
        stats.triangles = s.triangles;
    }

    // The settings screen's full screen and window size, when they changed since the last frame.
    void applyDisplay() {
        const engine::Platform& platform = engine::Platform::current();
        // The revision changes with the platform's request, so comparing it leaves alone a window
        // the player has resized by hand; without this test the requested size would be forced
        // back on it each frame.
        if (platform.displayRevision() == displayRevision) return;
        displayRevision = platform.displayRevision();
        const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (full != platform.fullscreen()) SDL_SetWindowFullscreen(window, platform.fullscreen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        // The size is set after leaving full screen, and not at all while full screen is wanted,
        // where the desktop decides it.
        if (!platform.fullscreen()) SDL_SetWindowSize(window, platform.windowWidth(), platform.windowHeight());
        updateSize();
    }

    // Whether this frame is to be drawn (see FrameIdler): always with a world camera on the
    // screen, a fade or tint running, a text caret blinking, a capture asked for or the window's
    // picture lost; otherwise when the interface differs from the last frame drawn.
    bool frameToDraw(engine::World& world) {
        if (!idleWhenUnchanged) return true;
        engine::UiSystem& ui = world.system<engine::UiSystem>();
        // Builds the same list of items the signature is taken from, at the window's pixel size;
        // `shown` is a member so that its storage is reused from frame to frame.
        ui.buildDrawList({static_cast<float>(drawWidth), static_cast<float>(drawHeight)}, shown);
        const bool mustDraw = pictureLost || scene->stats().cameras > 0 || ui.isAnimating() || input.typing() ||
                              engine::Platform::current().hasCaptureRequests();
        // Cleared once it has been read into mustDraw: one exposure or resize forces one redraw,
        // after which the signature decides again.
        pictureLost = false;
        return idler.needsDrawing(FrameIdler::signature(shown, drawWidth, drawHeight), mustDraw);
    }

    // Sets the swap interval only when the wanted value changes. Counts above 1 are held to 1, so
    // a vSyncCount of 2 still waits for a single refresh.
    void applyPacing() {
        const engine::Platform& platform = engine::Platform::current();
        const int wanted = std::min(platform.vSyncCount(), 1);
        if (wanted != swapInterval) {
            SDL_GL_SetSwapInterval(wanted);
            swapInterval = wanted;
        }
    }

    // Without vertical sync, the game's target frame rate is kept by sleeping out the rest of the frame;
    // otherwise the frame cap is, so that a display or renderer that does not honour vertical sync (a
    // software renderer) does not run the menus at hundreds of frames a second. With vertical sync
    // honoured a frame already takes a refresh, and nothing is slept.
    void waitForNextFrame() {
        if (idler.idle()) {
            // Nothing changed: sleep until input comes, or a tenth of a second at most.
            SDL_WaitEventTimeout(nullptr, 1000 / FrameIdler::idleRate);
            // The idle wait did not follow the frame schedule, so pacing starts afresh from the
            // present moment.
            pacer.restart(Clock::now());
            return;
        }
        const engine::Platform& platform = engine::Platform::current();
        // With vSyncCount 0 and a target of 30 the rate is 30; with vSyncCount 1, or with no
        // positive target, it is frameCap.
        const int rate = platform.vSyncCount() == 0 && platform.targetFrameRate() > 0 ? platform.targetFrameRate() : frameCap;
        const auto now = Clock::now();
        const auto next = pacer.nextStart(now, rate);
        // A frame that has already overrun its slot goes straight on without sleeping.
        if (next > now) std::this_thread::sleep_until(next);
    }

    // Stamps the event with this window's ID, as SDL does for real ones, then queues it. Each
    // event type keeps the ID in its own union member, hence the switch; SDL_QUIT has none. SDL
    // copies the event, so callers can pass a local.
    void push(SDL_Event& e) {
        if (window) {
            const Uint32 id = SDL_GetWindowID(window);
            switch (e.type) {
            case SDL_MOUSEMOTION: e.motion.windowID = id; break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: e.button.windowID = id; break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: e.key.windowID = id; break;
            case SDL_TEXTINPUT: e.text.windowID = id; break;
            case SDL_WINDOWEVENT: e.window.windowID = id; break;
            default: break;
            }
        }
        SDL_PushEvent(&e);
    }
};

// The order of the steps matters: GL attributes before the window, the window before its context,
// the context before the scene and the ImGui backend. Any failure up to the backend returns
// through `fail`, and the local Impl then cleans up after itself. A missing audio device is only a
// warning.
std::unique_ptr<engine::Presenter> makeDesktopPresenter(const DesktopOptions& options, std::string* whyNot) {
    auto impl = std::make_unique<DesktopPresenter::Impl>();
    auto fail = [&](std::string reason) -> std::unique_ptr<engine::Presenter> {
        engine::Console::warning("No display for the game window (" + reason + "): running headless");
        if (whyNot) *whyNot = reason;
        return nullptr;
    };
    // Checked before SDL is touched: without an X11 or Wayland display named in the environment
    // the run is headless from the start.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return fail("DISPLAY is not set");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL could not start video: ") + SDL_GetError());
    impl->videoStarted = true;
    impl->gamepad.start(); // without it there are simply no pads
    // SDL reads these attributes when it creates the window and context, so setting them later
    // would have no effect on this one.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(1, options.width), std::max(1, options.height), flags);
    if (!impl->window) return fail(std::string("no window: ") + SDL_GetError());
    impl->frameCap = options.maxFps;
    impl->idleWhenUnchanged = options.idleWhenUnchanged;
    {
        // The window already has the options' mode, so the platform is told of it and the
        // resulting revision is taken as applied. Otherwise the first applyDisplay would treat the
        // starting values as a new request.
        engine::Platform& platform = engine::Platform::current();
        platform.setFullscreen(options.fullscreen);
        platform.setWindowSize(options.width, options.height);
        impl->displayRevision = platform.displayRevision();
    }
    // Comes after the window's creation because the refresh rate is that of the display the window
    // landed on. A mode may report a rate of 0 for unknown, which also falls back to 60.
    if (impl->frameCap <= 0) {
        SDL_DisplayMode mode;
        impl->frameCap = SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(impl->window), &mode) == 0 && mode.refresh_rate > 0
                             ? mode.refresh_rate
                             : 60;
    }
    impl->gl = SDL_GL_CreateContext(impl->window);
    if (!impl->gl) return fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(impl->window, impl->gl);
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Folds the version into one number: 3.3 gives 33 and passes, 4.1 gives 41 and passes, 3.2
    // gives 32 and is refused.
    if (major * 10 + minor < 33)
        return fail("OpenGL " + std::to_string(major) + "." + std::to_string(minor) + " is older than 3.3");
    std::string error;
    if (!impl->scene->init(error)) return fail(error);

    IMGUI_CHECKVERSION();
    impl->imgui = ImGui::CreateContext();
    ImGui::SetCurrentContext(impl->imgui);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing of the interface is kept between runs
    io.LogFilename = nullptr;
    impl->painter.loadFonts();
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) return fail("Dear ImGui could not use OpenGL 3.3");
    // Set only after a successful init, so that the destructor does not shut down a backend that
    // was not started.
    impl->imguiBackend = true;

    if (std::string audioError; options.sound && !impl->audio.open(audioError))
        engine::Console::warning("No audio device (" + audioError + "): the game plays silently");
    impl->updateSize();
    // The link notice's copy button writes to the desktop's clipboard.
    engine::Platform::current().setClipboardWriter([](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
    // The touch controls show before any input only where a finger can reach them.
    if (engine::World::currentOrNull()) engine::Input::setTouchScreen(SDL_GetNumTouchDevices() > 0);
    // The constructor is private and open to this function as a friend, which std::make_unique
    // could not use.
    return std::unique_ptr<engine::Presenter>(new DesktopPresenter(std::move(impl)));
}

DesktopPresenter::DesktopPresenter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// The writer calls into SDL, so it is removed here, before impl_ is destroyed and video shut down;
// the platform object would otherwise keep a callback that outlives the window.
DesktopPresenter::~DesktopPresenter() { engine::Platform::current().setClipboardWriter(nullptr); }

int DesktopPresenter::width() const { return impl_->drawWidth; }
int DesktopPresenter::height() const { return impl_->drawHeight; }
const DesktopPresenter::FrameStats& DesktopPresenter::lastFrame() const { return impl_->stats; }

// glGetString needs a current context and may return null, which becomes an empty string rather
// than a std::string built from null.
std::string DesktopPresenter::rendererName() const {
    SDL_GL_MakeCurrent(impl_->window, impl_->gl);
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

// Handles everything queued since the last call, real and pushed events alike, then advances the
// gamepad by the elapsed time. Returns false once the window was closed or the game asked to quit;
// `closed` is not reset, so later calls return false too.
bool DesktopPresenter::beginFrame() {
    Impl& m = *impl_;
    engine::World* world = engine::World::currentOrNull();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: m.closed = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: m.closed = true; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_FOCUS_LOST: {
                // The world may be absent between scenes or at startup, yet the input code still
                // hears of the change.
                const bool focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                m.input.focusChanged(focused);
                if (world) world->setApplicationFocus(focused);
                break;
            }
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                m.updateSize();
                m.pictureLost = true;
                break;
            case SDL_WINDOWEVENT_EXPOSED: m.pictureLost = true; break;
            case SDL_WINDOWEVENT_LEAVE: m.input.handle(e, m.pixelScale(), m.drawWidth, m.drawHeight); break;
            default: break;
            }
            break;
        case SDL_KEYDOWN:
            // F11 and Alt+Enter switch between the window and the desktop-sized full screen.
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                                  (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                // A held key repeats, and the repeat test above keeps it from flipping the mode
                // over and over. The press that toggles is not passed on to the game's input.
                const bool full = SDL_GetWindowFlags(m.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(m.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                m.updateSize();
                // The settings screen shows the switch; the window already made it.
                engine::Platform& platform = engine::Platform::current();
                platform.setFullscreen(!full);
                // Taking the new revision as applied keeps applyDisplay from repeating the switch,
                // and from setting the window to the platform's stored size on the way out of full
                // screen.
                m.displayRevision = platform.displayRevision();
                break;
            }
            m.input.handle(e, m.pixelScale(), m.drawWidth, m.drawHeight);
            break;
        default:
            // The gamepad is offered the event first; the keyboard and mouse code sees what it
            // declines.
            if (!m.gamepad.handle(e)) m.input.handle(e, m.pixelScale(), m.drawWidth, m.drawHeight);
            break;
        }
    }
    const Uint64 now = SDL_GetTicks64();
    // Milliseconds to seconds: 16 ticks since the last call become 0.016.
    m.gamepad.frame(m.lastFrameTicks ? static_cast<float>(now - m.lastFrameTicks) / 1000.0f : 0.0f);
    m.lastFrameTicks = now;
    return !m.closed && !engine::Platform::current().quitRequested();
}

// Display changes come first so that the sizes read next, the layout and the drawing agree within
// the frame. Captures follow the swap and the wait comes last, so its length takes in the time
// they cost.
void DesktopPresenter::present(engine::World& world) {
    Impl& m = *impl_;
    SDL_GL_MakeCurrent(m.window, m.gl);
    ImGui::SetCurrentContext(m.imgui);
    m.applyDisplay();
    m.updateSize();
    // Keyboard focus finds its controls on the screen the player sees.
    world.system<engine::UiSystem>().setScreenSize({static_cast<float>(m.drawWidth), static_cast<float>(m.drawHeight)});
    m.applyPacing();
    m.input.applyCursor(m.window);
    m.audio.attach(world);
    engine::Platform& platform = engine::Platform::current();
    if (m.frameToDraw(world)) {
        // Framebuffer 0 is the window itself; render draws into whatever is bound.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        m.render(m.drawWidth, m.drawHeight, 1.0f);
        SDL_GL_SwapWindow(m.window);
    }
    // A pending request also made frameToDraw return true, so the frame was drawn before its
    // capture. Taking the requests hands them over, and a capture that fails is logged by capture
    // and not retried.
    if (platform.hasCaptureRequests())
        for (const auto& request : platform.takeCaptureRequests()) capture(request.file, request.sizeFactor);
    m.waitForNextFrame();
}

// Can be called outside present, so it makes both contexts current and reads the size itself. A
// refusal logs one error and returns false.
bool DesktopPresenter::capture(const std::filesystem::path& file, int sizeFactor) {
    Impl& m = *impl_;
    auto refuse = [&](const std::string& why) {
        engine::Console::error("Screen capture '" + file.string() + "' failed: " + why);
        return false;
    };
    if (sizeFactor < 1 || sizeFactor > engine::Platform::maxCaptureSizeFactor)
        return refuse("the size factor " + std::to_string(sizeFactor) + " is outside 1 to " +
                      std::to_string(engine::Platform::maxCaptureSizeFactor));
    if (!engine::World::currentOrNull()) return refuse("no world is running");
    SDL_GL_MakeCurrent(m.window, m.gl);
    ImGui::SetCurrentContext(m.imgui);
    m.updateSize();
    // A 1280 x 720 drawing area at factor 2 is captured at 2560 x 1440, rendered afresh at that
    // size rather than stretched.
    const int w = m.drawWidth * sizeFactor, h = m.drawHeight * sizeFactor;
    GLint maxSize = 0, maxViewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
    // The image must fit both the renderbuffers and the viewport, so the smallest of the driver's
    // limits applies to width and height alike.
    const int limit = std::min<int>(maxSize, std::min(maxViewport[0], maxViewport[1]));
    if (w > limit || h > limit)
        return refuse(std::to_string(w) + " x " + std::to_string(h) + " is larger than this OpenGL draws (" +
                      std::to_string(limit) + ")");

    // Drawn again off screen at the capture size, read back, turned upright.
    GLuint fbo = 0, color = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    std::vector<unsigned char> pixels;
    // Allocation may fail even within the limits, and drawing to an incomplete framebuffer is a GL
    // error, so it is checked before rendering.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        m.render(w, h, static_cast<float>(sizeFactor));
        pixels.resize(static_cast<std::size_t>(w) * h * 4);
        // Rows are packed without padding, matching the w * 4 bytes a row that the buffer and the
        // flip below count on.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    // The window's framebuffer is bound again and the GL objects freed before the failure is
    // reported, so both outcomes leave nothing behind.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &depth);
    glDeleteRenderbuffers(1, &color);
    glDeleteFramebuffers(1, &fbo);
    if (!complete) return refuse("OpenGL could not make an off-screen image of that size");

    const std::size_t row = static_cast<std::size_t>(w) * 4;
    std::vector<unsigned char> upright(pixels.size());
    // OpenGL returns the bottom row first and PNG wants the top one: with h = 3, row 0 is copied
    // from row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(upright.data() + static_cast<std::size_t>(y) * row, pixels.data() + static_cast<std::size_t>(h - 1 - y) * row, row);
    // Every fourth byte is alpha. Blending can leave it below 255, which would show as see-through
    // patches in the PNG.
    for (std::size_t i = 3; i < upright.size(); i += 4) upright[i] = 255;
    std::error_code ec;
    // A bare file name has no folder to make, and one that already exists is not an error.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return refuse("cannot make its folder: " + ec.message());
    if (!stbi_write_png(file.c_str(), w, h, 4, upright.data(), static_cast<int>(row))) return refuse("cannot write the file");
    return true;
}

// The relative motion is worked out from the last pushed position: from x = 100 to x = 130 gives
// xrel 30. It starts from 0, 0.
void DesktopPresenter::pushMouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = x - impl_->lastMouseX;
    e.motion.yrel = y - impl_->lastMouseY;
    impl_->lastMouseX = x;
    impl_->lastMouseY = y;
    impl_->push(e);
}

void DesktopPresenter::pushMouseButton(int x, int y, int button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = static_cast<Uint8>(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    // A click also moves the remembered position, so the next pushed motion is measured from it.
    impl_->lastMouseX = x;
    impl_->lastMouseY = y;
    impl_->push(e);
}

// An unknown name logs an error and queues nothing. The key's scancode is filled in from the
// keycode under the current layout, as a real key event carries both.
void DesktopPresenter::pushKey(std::string_view keyName, bool down) {
    const SDL_Keycode key = SDL_GetKeyFromName(std::string(keyName).c_str());
    if (key == SDLK_UNKNOWN) {
        engine::Console::error("Unknown key name '" + std::string(keyName) + "'");
        return;
    }
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    impl_->push(e);
}

void DesktopPresenter::pushText(std::string_view utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event's text field is a fixed array, so longer text is cut to fit; the zeroed event
    // supplies the closing null byte.
    const std::size_t n = std::min(utf8.size(), sizeof(e.text.text) - 1);
    std::memcpy(e.text.text, utf8.data(), n);
    impl_->push(e);
}

// Goes through beginFrame's focus branch, so input and world both hear of it as they would of a
// real change.
void DesktopPresenter::pushFocus(bool focused) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    impl_->push(e);
}

void DesktopPresenter::pushClose() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    impl_->push(e);
}

} // namespace app
