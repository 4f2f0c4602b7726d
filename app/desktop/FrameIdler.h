#pragma once

#include "engine/ui/UiSystem.h"

#include <cstdint>
#include <vector>

namespace app {

// Menus that sit still cost next to nothing: a frame whose interface is drawn exactly as the last
// one, with no world camera, fade or text caret on the screen, is not drawn again (the window
// keeps showing the last one), and the loop then waits for input for up to 1 / idleRate seconds
// instead of running at the frame cap.
class FrameIdler {
public:
    static constexpr int idleRate = 10; // frames a second while nothing changes

    // What the frame shows, as one number: every drawn element's place, colour, picture, fill and
    // text. Equal numbers: the same picture on the screen.
    static std::uint64_t signature(const std::vector<engine::UiDrawItem>& items, int width, int height);

    // Whether the frame is to be drawn: when `mustDraw` (something moves on its own, a capture, a
    // window that lost its picture) or when its signature differs from the last drawn one's.
    bool needsDrawing(std::uint64_t signature, bool mustDraw);
    // The last frame was not drawn: the loop may wait.
    bool idle() const { return idle_; }

private:
    std::uint64_t drawn_ = 0;
    bool any_ = false;
    bool idle_ = false;
};

} // namespace app
