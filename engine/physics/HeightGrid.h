#pragma once

// A regular grid of terrain heights, the plain data behind a height-field collider. Nothing here
// knows about Bullet.
//
// Samples run along x first: height(i, j) is heights[j * columns + i], the point at
// (i * spacing.x, height, j * spacing.z) of the grid's own space, whose origin is the corner
// sample (0, 0). Each cell is two triangles split along the diagonal from (i, j + 1) to (i + 1, j)
// (the split Bullet's height field uses), so every user of the grid sees the same surface.

#include <vector>

namespace engine::physics {

struct HeightGrid {
    int columns = 0; // samples along x
    int rows = 0;    // samples along z
    float spacingX = 1.0f;
    float spacingZ = 1.0f;
    std::vector<float> heights;

    // At least two samples each way, a positive finite spacing and one finite height per sample.
    bool valid() const;
    float at(int i, int j) const { return heights[static_cast<std::size_t>(j) * static_cast<std::size_t>(columns) + i]; }
    float width() const { return static_cast<float>(columns - 1) * spacingX; }
    float depth() const { return static_cast<float>(rows - 1) * spacingZ; }
    float minHeight() const;
    float maxHeight() const;
    // The surface height over the grid point (x, z) of its own space, clamped to the grid's edges.
    float heightAt(float x, float z) const;
};

} // namespace engine::physics
