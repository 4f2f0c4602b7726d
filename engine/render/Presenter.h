#pragma once

#include "engine/scene/WorldSystem.h"

#include <filesystem>

namespace engine {

class World;

// A front end: what shows the world to the player and takes the player's input. The desktop
// window (app/desktop) and the headless runner are its two kinds.
//
// Each frame: beginFrame() takes the window's events (keys, mouse, focus, closing) into the input
// module, then the world steps, and present(world) draws it at the frame's draw step (see
// PresentStep) and shows it, then makes the screen captures asked for on the Platform.
class Presenter {
public:
    virtual ~Presenter() = default;

    // Takes pending window events; false once the window has been closed or the game has asked
    // to quit (Platform::requestQuit).
    virtual bool beginFrame() = 0;
    // Draws `world` from its cameras, then its interface canvases, and shows the frame.
    virtual void present(World& world) = 0;
    // Draws the current world again at `sizeFactor` times the window size and writes it to `file`
    // as PNG; false (with the reason logged) when that cannot be done.
    virtual bool capture(const std::filesystem::path& file, int sizeFactor) = 0;
    virtual bool isHeadless() const = 0;
};

// The world's draw step handing the frame to a presenter. The app attaches its presenter once
// after making the world (attach(nullptr) before the presenter goes away).
class PresentStep final : public WorldSystem {
public:
    static void attach(World& world, Presenter* presenter);
    Presenter* presenter() const { return presenter_; }
    void draw() override;

private:
    Presenter* presenter_ = nullptr;
};

} // namespace engine
