/*
 * Checks a height grid and samples its surface. The sampling assumes a grid that passed valid(),
 * since it divides by the spacing and reads four corners of a cell.
 */
#include "engine/physics/HeightGrid.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

bool HeightGrid::valid() const {
    if (columns < 2 || rows < 2) return false;
    if (!(std::isfinite(spacingX) && spacingX > 0.0f && std::isfinite(spacingZ) && spacingZ > 0.0f)) return false;
    if (heights.size() != static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)) return false;
    return std::all_of(heights.begin(), heights.end(), [](float h) { return std::isfinite(h); });
}

float HeightGrid::minHeight() const { return heights.empty() ? 0.0f : *std::min_element(heights.begin(), heights.end()); }

float HeightGrid::maxHeight() const { return heights.empty() ? 0.0f : *std::max_element(heights.begin(), heights.end()); }

float HeightGrid::heightAt(float x, float z) const {
    if (!std::isfinite(x) || !std::isfinite(z)) return at(0, 0);
    const float gx = std::clamp(x / spacingX, 0.0f, static_cast<float>(columns - 1));
    const float gz = std::clamp(z / spacingZ, 0.0f, static_cast<float>(rows - 1));
    // The last sample has no cell beyond it, so the far edge belongs to the last cell: with 5
    // columns, gx = 4 gives i = 3 and u = 1.
    const int i = std::min(static_cast<int>(gx), columns - 2);
    const int j = std::min(static_cast<int>(gz), rows - 2);
    const float u = gx - static_cast<float>(i), v = gz - static_cast<float>(j);
    const float h00 = at(i, j), h10 = at(i + 1, j), h01 = at(i, j + 1), h11 = at(i + 1, j + 1);
    // Below the diagonal from (0, 1) to (1, 0) the triangle (0,0) (1,0) (0,1); above it (1,0) (1,1) (0,1).
    if (u + v <= 1.0f) return h00 + (h10 - h00) * u + (h01 - h00) * v;
    // Interpolates from the opposite corner: u = v = 0.75 weighs h11 by 0.5 and h01 and h10 by
    // 0.25 each.
    return h11 + (h01 - h11) * (1.0f - u) + (h10 - h11) * (1.0f - v);
}

} // namespace engine::physics
