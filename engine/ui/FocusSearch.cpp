#include "engine/ui/FocusSearch.h"

#include <algorithm>
#include <cmath>
#include <numeric>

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
        const int target = current.explicitTargets[static_cast<std::size_t>(direction)];
        return target >= 0 && target < static_cast<int>(candidates.size()) && target != from ? target : -1;
    }
    const Vector2 dir = unitOf(direction);
    const Vector2 centre = current.rect.center();
    const Vector2 origin{centre.x + dir.x * current.rect.width * 0.5f, centre.y + dir.y * current.rect.height * 0.5f};
    int best = -1;
    float bestCost = 0.0f;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (static_cast<int>(i) == from) continue;
        const Vector2 c = candidates[i].rect.center();
        const Vector2 v{c.x - origin.x, c.y - origin.y};
        const float along = v.x * dir.x + v.y * dir.y;
        if (along <= 0.0f) continue;
        // Being off to the side counts twice: the control straight ahead wins over a nearer one
        // far off the line.
        const float across = std::abs(v.x * dir.y - v.y * dir.x);
        const float cost = along + 2.0f * across;
        if (best < 0 || cost < bestCost) {
            bestCost = cost;
            best = static_cast<int>(i);
        }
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
    std::vector<int> row(out.size(), 0);
    int rowIndex = 0;
    float rowTop = out.empty() ? 0.0f : rectOf(out[0]).center().y;
    for (std::size_t k = 0; k < out.size(); ++k) {
        const ScreenRect& r = rectOf(out[k]);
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
    return order[static_cast<std::size_t>((k + (backwards ? n - 1 : 1)) % n)];
}

} // namespace engine::focus
