// The height-field terrain: Bullet's height field behind the facade (ray casts, closest points,
// overlaps, bodies resting on it, characters walking up it) and the component reading its grid
// from a data asset, navigation meshes built over it.

#include "PhysicsTestSupport.h"
#include "YamlSceneFixture.h"

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TerrainCollider.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

using namespace physics_test;

namespace {

// 11 x 11 samples 2 apart (a 20 x 20 square from the origin) rising along x: height = x / 2,
// except a flat top at 4 from x = 8 on.
std::shared_ptr<HeightGrid> ramp() {
    auto g = std::make_shared<HeightGrid>();
    g->columns = 11;
    g->rows = 11;
    g->spacingX = g->spacingZ = 2.0f;
    for (int j = 0; j < 11; ++j)
        for (int i = 0; i < 11; ++i) g->heights.push_back(std::min(static_cast<float>(i), 4.0f));
    return g;
}

BodyId addTerrain(PhysicsWorld& world, std::shared_ptr<const HeightGrid> grid, Vec3 at = {}) {
    BodyDesc d;
    d.shape = Shape::heightfield(std::move(grid));
    d.pose.position = at;
    return world.createBody(d);
}

struct RayCase {
    const char* what;
    Vec3 origin, direction;
    bool hits;
    float y; // where it meets the ground
};

TEST(Heightfield, RaysMeetTheSurfaceFromAboveOnly) {
    PhysicsWorld world;
    const BodyId ground = addTerrain(world, ramp(), {-10, 0, -10}); // the square is now -10..10
    const RayCase cases[] = {
        {"straight down on the slope", {-7, 20, 3}, {0, -1, 0}, true, 1.5f},
        {"straight down on a sample", {-6, 20, 0}, {0, -1, 0}, true, 2.0f},
        {"straight down on the flat top", {5, 20, -5}, {0, -1, 0}, true, 4.0f},
        {"slanting across many cells", {9, 12, 9}, {-0.6f, -0.8f, 0}, true, 4.0f},
        {"up from under the ground", {-7, -3, 3}, {0, 1, 0}, false, 0},
        {"beside the grid", {15, 20, 0}, {0, -1, 0}, false, 0},
        {"level above the top", {-9, 5, 0}, {1, 0, 0}, false, 0},
    };
    for (const RayCase& c : cases) {
        RaycastHit hit;
        const bool found = world.raycast(c.origin, c.direction, hit);
        EXPECT_EQ(found, c.hits) << c.what;
        if (!found || !c.hits) continue;
        EXPECT_EQ(hit.body, ground) << c.what;
        EXPECT_NEAR(hit.point.y, c.y, 1e-3f) << c.what;
        EXPECT_GT(hit.normal.y, 0.8f) << c.what;
        EXPECT_NEAR(hit.distance, length(hit.point - c.origin), 1e-3f) << c.what;
    }
    // On the slope the normal leans back down the slope (toward -x).
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({-7, 20, 3}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.normal.x, -0.5f / std::sqrt(1.25f), 1e-3f);
}

TEST(Heightfield, ClosestPointsAndOverlapsFollowTheSurface) {
    PhysicsWorld world;
    const BodyId ground = addTerrain(world, ramp());
    // Below the surface counts as inside.
    const Vec3 under{5, 0.5f, 5};
    EXPECT_NEAR(length(world.closestPoint(ground, under) - under), 0.0f, 1e-5f);
    // Above the flat top: straight down.
    const Vec3 top = world.closestPoint(ground, {18, 7, 10});
    EXPECT_NEAR(top.x, 18, 1e-3f);
    EXPECT_NEAR(top.y, 4, 1e-3f);
    // Above the slope: along its normal, not straight down.
    const Vec3 slope = world.closestPoint(ground, {4, 4, 10});
    EXPECT_NEAR(slope.y - slope.x * 0.5f, 0.0f, 1e-3f);
    EXPECT_GT(slope.x, 4.0f);

    // Far off the grid: a point of the surface still, found without searching the whole grid.
    const Vec3 far = world.closestPoint(ground, {1e7f, 1e7f, -1e7f});
    EXPECT_NEAR(far.x, 20, 1e-3f);
    EXPECT_NEAR(far.z, 0, 1e-3f);
    EXPECT_NEAR(far.y, 4, 1e-3f);

    std::vector<BodyId> found;
    world.overlapSphere({18, 4.9f, 10}, 1.0f, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], ground);
    found.clear();
    world.overlapSphere({18, 5.2f, 10}, 1.0f, found);
    EXPECT_TRUE(found.empty());
}

TEST(Heightfield, BodiesRestOnItAndCharactersWalkUpIt) {
    PhysicsWorld world;
    addTerrain(world, ramp());
    const BodyId ball = addSphere(world, {17, 8, 10}, 0.5f, BodyType::Dynamic, true);
    for (int i = 0; i < 150; ++i) world.step(0.02f);
    EXPECT_NEAR(world.pose(ball).position.y, 4.5f, 0.05f);

    CharacterDesc c;
    c.settings.height = 2.0f;
    c.settings.radius = 0.4f;
    c.settings.centre = {0, 1, 0};
    c.settings.slopeLimit = 45.0f;
    c.pose.position = {1, 1, 10};
    const BodyId walker = world.createCharacter(c);
    for (int i = 0; i < 200; ++i) world.moveCharacter(walker, {0.1f, -0.2f, 0}, 0.02f);
    const Vec3 p = world.pose(walker).position;
    EXPECT_GT(p.x, 12.0f); // up the slope (about 27 degrees) and onto the top
    EXPECT_NEAR(p.y, 4.0f, 0.15f);
    EXPECT_TRUE(world.isGrounded(walker));
}

TEST(Heightfield, IsStaticAndNeedsAWholeGrid) {
    PhysicsWorld world;
    BodyDesc moving;
    moving.shape = Shape::heightfield(ramp());
    moving.type = BodyType::Dynamic;
    EXPECT_THROW(world.createBody(moving), std::invalid_argument);
    const BodyId ground = addTerrain(world, ramp());
    EXPECT_THROW(world.setBodyType(ground, BodyType::Kinematic), std::invalid_argument);

    auto shortOfSamples = ramp();
    shortOfSamples->heights.pop_back();
    auto oneColumn = ramp();
    oneColumn->columns = 1;
    auto notANumber = ramp();
    notANumber->heights[3] = std::nanf("");
    for (const auto& bad : {shortOfSamples, oneColumn, notANumber}) {
        BodyDesc d;
        d.shape = Shape::heightfield(bad);
        EXPECT_THROW(world.createBody(d), std::invalid_argument);
    }
    BodyDesc none;
    none.shape = Shape::heightfield(nullptr);
    EXPECT_THROW(world.createBody(none), std::invalid_argument);
}

// The component: a 3 x 3 grid of samples 10 apart, a hill of 1 in the middle scaled twice as
// high (a gentle 11 to 16 degrees: a voxel's rise must stay below the agent's climb), with a
// navigation surface over it.
class TerrainComponent : public YamlSceneFixture {};

TEST_F(TerrainComponent, ReadsItsGridAndNavigationFollowsTheHill) {
    std::filesystem::create_directories(root / "data");
    write("data/Hill.yaml", "type: TerrainData\ncolumns: 3\nrows: 3\nspacing: 10\n"
                                    "heights: [0, 0, 0, 0, 1, 0, 0, 0, 0]\n");
    run(R"(
objects:
  - name: Level
    components: [{ type: NavMeshSurface, agentRadius: 0.4, agentHeight: 1.8, voxelSize: 0.5 }]
    children:
      - name: Ground
        transform: { position: [-10, 0, -10], scale: [1, 2, 1] }
        components: [{ type: TerrainCollider, terrainData: data/Hill.yaml, navigationStatic: true }]
)");
    const auto& terrain = component<engine::TerrainCollider>("/Level/Ground");
    EXPECT_NEAR(terrain.sampleHeight({0, 0, 0}), 2.0f, 1e-4f);
    EXPECT_NEAR(terrain.sampleHeight({-5, 0, 0}), 1.0f, 1e-4f);
    EXPECT_NEAR(terrain.sampleHeight({-5, 0, -5}), 0.0f, 1e-4f); // on the cell's diagonal, between two low samples
    EXPECT_NEAR(terrain.sampleHeight({50, 0, 50}), 0.0f, 1e-4f); // clamped to the edge

    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::raycast({0, 20, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
    EXPECT_EQ(hit.collider.get(), &terrain);

    ASSERT_TRUE(component<engine::NavMeshSurface>("/Level").isBuilt());
    engine::NavMeshPath path;
    ASSERT_TRUE(engine::NavMesh::calculatePath({-8, 0, -8}, {8, 0, 8}, engine::NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), engine::NavMeshPathStatus::PathComplete);
    engine::NavMeshHit onTop;
    ASSERT_TRUE(engine::NavMesh::samplePosition({0, 2, 0}, onTop, 1.0f));
    EXPECT_NEAR(onTop.position.y, 2.0f, 0.3f);
}

} // namespace
