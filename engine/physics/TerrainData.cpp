/*
 * Registers a terrain's stored values with reflection through accessor pairs on one shared grid;
 * the single spacing value sets both grid directions.
 */
#include "engine/physics/TerrainData.h"

#include "engine/data/Reflection.h"

namespace engine {

void TerrainData::describe(TypeBuilder<TerrainData>& t) {
    t.property("columns", &TerrainData::columns, &TerrainData::setColumns)
        .property("rows", &TerrainData::rows, &TerrainData::setRows)
        .property("spacing", &TerrainData::spacing, &TerrainData::setSpacing)
        .property("heights", &TerrainData::heights, &TerrainData::setHeights);
}

} // namespace engine
