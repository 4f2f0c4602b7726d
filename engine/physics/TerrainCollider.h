#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/TerrainData.h"

#include <memory>

namespace engine {

// The ground of a terrain: a static height field over `terrainData`'s samples, its corner sample
// (0, 0) at the object's origin, the grid along the object's +x and +z, spacing and heights
// scaled with the object. Navigation builds walk its triangles as they are. A terrain is never
// moved by physics: on a rigid body it is refused (and reported).
class TerrainCollider : public Collider {
public:
    static void describe(TypeBuilder<TerrainCollider>& t);

    const std::shared_ptr<const TerrainData>& terrainData() const { return terrainData_; }
    void setTerrainData(std::shared_ptr<const TerrainData> data);
    // The surface height under the world point's x and z (clamped to the grid), in world units,
    // for an object that is not turned; the object's height when it has no data.
    float sampleHeight(Vector3 worldPosition) const;

    physics::Shape shapeFor(Vector3 lossyScale) const override;

private:
    std::shared_ptr<const TerrainData> terrainData_;
};

} // namespace engine
