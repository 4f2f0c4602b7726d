#pragma once

#include "engine/ui/ScreenRect.h"
#include "engine/ui/Selectable.h"

#include <array>
#include <span>
#include <vector>

namespace engine {

// A direction the keyboard's arrows, the gamepad's pad or its left stick move focus in.
enum class MoveDirection { Up, Down, Left, Right };

// A control focus can go to, as the focus search sees it: where it is on the screen and how it
// was authored to be reached. `explicitTargets` are indices of other candidates (by
// MoveDirection; -1: none), used when `mode` is Explicit.
struct FocusCandidate {
    ScreenRect rect;
    NavigationMode mode = NavigationMode::Automatic;
    int focusOrder = 0;
    std::array<int, 4> explicitTargets{-1, -1, -1, -1};
};

namespace focus {

// The candidate focus moves to from `from` in `direction`, or -1 when it stays. Automatic
// navigation looks at the candidates wholly beyond the edge of `from` facing `direction` (or, when
// there are none, at those whose centre is further that way) and takes the nearest, counting
// the distance off to the side twice (so the next control in line wins over a nearer one off
// the line); ties go to the nearer centre. A Horizontal control moves only left and right, a
// Vertical one only up and down, an Explicit one only to its named neighbour. Nothing wraps.
int inDirection(std::span<const FocusCandidate> candidates, int from, MoveDirection direction);

// The Tab order: candidates with a focusOrder of 1 or more first (lowest first), then the rest
// in reading order (rows from the top, each row left to right; controls whose centres are less
// than half a control's height apart in height share a row).
void tabOrder(std::span<const FocusCandidate> candidates, std::vector<int>& out);

// The candidate after `from` in Tab order (before it when `backwards`), wrapping around; from
// -1, the first (or the last). -1 when there are no candidates.
int step(std::span<const FocusCandidate> candidates, int from, bool backwards);

} // namespace focus
} // namespace engine
