#pragma once

#include "engine/data/Describe.h"
#include "engine/physics/HeightGrid.h"

#include <memory>
#include <vector>

namespace engine {

// A terrain's height samples (data/Terrain/*.yaml, written by tools/terrain): `columns` samples
// along x by `rows` along z, `spacing` apart, heights row by row (x first). See HeightGrid.
class TerrainData : public DataAsset {
public:
    static void describe(TypeBuilder<TerrainData>& t);

    const physics::HeightGrid& grid() const { return grid_; }

    int columns() const { return grid_.columns; }
    void setColumns(int v) { grid_.columns = v; }
    int rows() const { return grid_.rows; }
    void setRows(int v) { grid_.rows = v; }
    float spacing() const { return grid_.spacingX; }
    void setSpacing(float v) { grid_.spacingX = grid_.spacingZ = v; }
    std::vector<float> heights() const { return grid_.heights; }
    void setHeights(std::vector<float> v) { grid_.heights = std::move(v); }

private:
    physics::HeightGrid grid_;
};

} // namespace engine
