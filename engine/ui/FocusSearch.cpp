/*
 * Decides which control gets focus next, working only on the rectangles and settings passed in and
 * keeping nothing between calls. Arrow moves go through inDirection, which scores candidates by
 * distance; Tab moves go through step, which sorts the candidates with tabOrder and picks the
 * neighbour. Candidates are named by their index in the span, and -1 means no move or no control.
 */
#include "engine/ui/FocusSearch.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace engine::focus {

namespace {

Vector2 unitOf(MoveDirection d) {
    switch (d) {
    case MoveDirection::Up: return {0.0f, 1.0f};
    case MoveDirection::Down: return {0.0f, -1.0f};
    case MoveDirection::Left: return {-1.0f, 0.0f};
    case MoveDirection::Right: return {1.0f, 0.0f};
    }
    return {};
}

bool modeAllows(NavigationMode mode, MoveDirection d) {
    switch (mode) {
    case NavigationMode::None: return false;
    case NavigationMode::Horizontal: return d == MoveDirection::Left || d == MoveDirection::Right;
    case NavigationMode::Vertical: return d == MoveDirection::Up || d == MoveDirection::Down;
    case NavigationMode::Automatic:
    case NavigationMode::Explicit: return true;
    }
    return false;
}

} // namespace

int inDirection(std::span<const FocusCandidate> candidates, int from, MoveDirection direction) {
    if (from < 0 || from >= static_cast<int>(candidates.size())) return -1;
    const FocusCandidate& current = candidates[static_cast<std::size_t>(from)];
    if (!modeAllows(current.mode, direction)) return -1;
    if (current.mode == NavigationMode::Explicit) {
        // Indexed by the enum's value, so the entries must keep the order Up, Down, Left, Right. A
        // target out of range or equal to `from` counts as no move.
        const int target = current.explicitTargets[static_cast<std::size_t>(direction)];
        return target >= 0 && target < static_cast<int>(candidates.size()) && target != from ? target : -1;
    }
    const Vector2 dir = unitOf(direction);
    const bool vertical = direction == MoveDirection::Up || direction == MoveDirection::Down;
    // Positions along the direction (growing ahead) and across it.
    auto along = [&](Vector2 p) { return vertical ? p.y * dir.y : p.x * dir.x; };
    auto spanAcross = [&](const ScreenRect& r) {
        return vertical ? std::pair{r.x, r.x + r.width} : std::pair{r.y, r.y + r.height};
    };
    // The direction's sign can swap which corner is further along, hence max here and min below.
    // Going Down, a rect with y from 10 to 30 maps to -10 and -30, so its leading edge is -10, the
    // bottom.
    auto leading = [&](const ScreenRect& r) { return std::max(along(r.min()), along(r.max())); };
    auto trailing = [&](const ScreenRect& r) { return std::min(along(r.min()), along(r.max())); };
    const float edge = leading(current.rect);
    const float centreAlong = along(current.rect.center());
    const auto [lo, hi] = spanAcross(current.rect);
    int best = -1;
    float bestCost = 0.0f, bestDistance = 0.0f;
    // First the controls wholly ahead of the edge; only when there are none, any whose centre is ahead.
    for (const bool wholly : {true, false}) {
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (static_cast<int>(i) == from) continue;
            const ScreenRect& r = candidates[i].rect;
            const float gapAhead = trailing(r) - edge;
            // The first pass forgives up to half a pixel of overlap, so controls that touch still
            // count as ahead in spite of rounding.
            if (wholly ? gapAhead < -0.5f : along(r.center()) <= centreAlong) continue;
            // How far off to the side, counted twice: the control straight ahead wins over a
            // nearer one off the line.
            const auto [a, b] = spanAcross(r);
            const float aside = std::max({0.0f, a - hi, lo - b});
            // Going Right, a control 30 ahead in line costs 30, while one 10 ahead but 15 aside
            // costs 10 + 2 * 15 = 40 and loses. Overlap counts as a gap of 0.
            const float cost = std::max(0.0f, gapAhead) + 2.0f * aside;
            const Vector2 d = r.center() - current.rect.center();
            const float distance = d.x * d.x + d.y * d.y;
            if (best < 0 || cost < bestCost || (cost == bestCost && distance < bestDistance)) {
                best = static_cast<int>(i);
                bestCost = cost;
                bestDistance = distance;
            }
        }
        if (best >= 0) break;
    }
    return best;
}

void tabOrder(std::span<const FocusCandidate> candidates, std::vector<int>& out) {
    out.resize(candidates.size());
    std::iota(out.begin(), out.end(), 0);
    auto rectOf = [&](int i) -> const ScreenRect& { return candidates[static_cast<std::size_t>(i)].rect; };
    // Top to bottom first, then rows: a control starts a new row when its centre is lower than
    // the row's first by half that control's height or more.
    std::stable_sort(out.begin(), out.end(), [&](int a, int b) { return rectOf(a).center().y > rectOf(b).center().y; });
    // Rows are numbered beforehand, by candidate index, because a pairwise test of being close in
    // height is not transitive and would break the sort below.
    std::vector<int> row(out.size(), 0);
    int rowIndex = 0;
    float rowTop = out.empty() ? 0.0f : rectOf(out[0]).center().y;
    for (std::size_t k = 0; k < out.size(); ++k) {
        const ScreenRect& r = rectOf(out[k]);
        // With heights of 20, centres at 100, 95 and 88 give rows 0, 0 and 1: 5 is under 10, 12 is
        // not. The drop is measured from the row's first control, so small steps down do not chain
        // into one long row.
        if (rowTop - r.center().y >= r.height * 0.5f) {
            ++rowIndex;
            rowTop = r.center().y;
        }
        row[static_cast<std::size_t>(out[k])] = rowIndex;
    }
    auto authored = [&](int i) { return candidates[static_cast<std::size_t>(i)].focusOrder; };
    std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
        const int oa = authored(a), ob = authored(b);
        if ((oa > 0) != (ob > 0)) return oa > 0;
        if (oa > 0 && oa != ob) return oa < ob;
        if (row[static_cast<std::size_t>(a)] != row[static_cast<std::size_t>(b)])
            return row[static_cast<std::size_t>(a)] < row[static_cast<std::size_t>(b)];
        return rectOf(a).center().x < rectOf(b).center().x;
    });
}

int step(std::span<const FocusCandidate> candidates, int from, bool backwards) {
    if (candidates.empty()) return -1;
    std::vector<int> order;
    tabOrder(candidates, order);
    const auto at = std::find(order.begin(), order.end(), from);
    const int n = static_cast<int>(order.size());
    if (at == order.end()) return backwards ? order.back() : order.front();
    const int k = static_cast<int>(at - order.begin());
    // Adding n - 1 instead of subtracting 1 keeps the remainder from going negative: with 5
    // controls, back from position 0 is (0 + 4) % 5 = 4.
    return order[static_cast<std::size_t>((k + (backwards ? n - 1 : 1)) % n)];
}

} // namespace engine::focus
