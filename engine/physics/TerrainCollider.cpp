/*
 * Links a shared terrain asset to the physics world and answers height queries straight from its
 * grid, without a physics query. Both paths use the absolute scale, so a mirrored object keeps its
 * grid along +x and +z.
 */
#include "engine/physics/TerrainCollider.h"

#include "engine/data/Reflection.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/scene/Transform.h"

namespace engine {

using namespace physics_math;

void TerrainCollider::describe(TypeBuilder<TerrainCollider>& t) {
    t.base<Collider>()
        .property("terrainData", &TerrainCollider::terrainData, &TerrainCollider::setTerrainData)
        .method("sampleHeight", &TerrainCollider::sampleHeight);
}

void TerrainCollider::setTerrainData(std::shared_ptr<const TerrainData> data) {
    terrainData_ = std::move(data);
    shapeChanged();
}

float TerrainCollider::sampleHeight(Vector3 worldPosition) const {
    const Vector3 origin = transform().position();
    if (!terrainData_ || !terrainData_->grid().valid()) return origin.y;
    const Vector3 scale = absolute(transform().lossyScale());
    // The world offset is divided by these two below. A y scale of 0 needs no guard, as it just
    // flattens the ground to the origin's height.
    if (scale.x == 0.0f || scale.z == 0.0f) return origin.y;
    const physics::HeightGrid& g = terrainData_->grid();
    // With origin (10, 2, 0) and scale (2, 3, 2), world x 14 reads the grid at x 2; a stored
    // height of 1 there gives 2 + 3 * 1 = 5.
    return origin.y + scale.y * g.heightAt((worldPosition.x - origin.x) / scale.x, (worldPosition.z - origin.z) / scale.z);
}

physics::Shape TerrainCollider::shapeFor(Vector3 lossyScale) const {
    const Vector3 s = absolute(lossyScale);
    if (!terrainData_) return physics::Shape::heightfield(nullptr); // refused when it joins the world
    // The grid lives as long as its asset; the shape shares the asset's ownership.
    return physics::Shape::heightfield(std::shared_ptr<const physics::HeightGrid>(terrainData_, &terrainData_->grid()),
                                       {s.x, s.y, s.z});
}

} // namespace engine
