/*
 * Builds navigation meshes from plain boxes and triangles, with no scene, and checks path queries,
 * position sampling and a walking agent on them. The level tests share one mesh, built once before
 * the first of them. An agent is handed that mesh in each call: warp places it on the surface,
 * setDestination plans a path and step moves it along by a time slice.
 */
#include "engine/nav/NavAgentState.h"
#include "engine/nav/NavMeshData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

using namespace engine::nav;

namespace {

float distance(Vec3 a, Vec3 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z)); }

// Adds up the straight segments between neighbouring corners; a path with no corner or just one
// has length 0.
float pathLength(const NavPath& p) {
    float d = 0.0f;
    for (std::size_t i = 1; i < p.corners.size(); ++i) d += distance(p.corners[i - 1], p.corners[i]);
    return d;
}

// Looks at x and z only, so height does not matter, and a point exactly on the wall's edge counts
// as outside.
bool insideWall(Vec3 p) { return std::abs(p.x) < 6.0f && std::abs(p.z) < 0.5f; }

// Horizontal distance from p to the wall's footprint.
float fromWall(Vec3 p) {
    // How far p lies beyond the wall on each axis, 0 within its span. For x 7 and z 2 that is 1
    // and 1.5, a distance of about 1.8.
    const float dx = std::max(std::abs(p.x) - 6.0f, 0.0f);
    const float dz = std::max(std::abs(p.z) - 0.5f, 0.0f);
    return std::hypot(dx, dz);
}

// A 20 x 20 floor (top at y 0) split by a wall from x -6 to 6 along z 0, and a second floor
// across a gap, beyond x 15.
NavBuildInput level() {
    NavBuildInput in;
    // Boxes are given as centre and half extents: centre y -0.5 with half height 0.5 puts the top
    // at 0.
    in.addBox({0, -0.5f, 0}, {10, 0.5f, 10});
    in.addBox({0, 1, 0}, {6, 1, 0.5f});
    // Spans x 15 to 25, which leaves a gap of 5 from the first floor's edge at x 10.
    in.addBox({20, -0.5f, 0}, {5, 0.5f, 5});
    return in;
}

class NavLevel : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        mesh = new NavMeshData();
        mesh->build(level());
    }
    static void TearDownTestSuite() {
        delete mesh;
        mesh = nullptr;
    }
    // Owned by the suite and shared by its tests, which must only query it: a rebuild in one would
    // change the level for those that follow.
    static NavMeshData* mesh;
};

NavMeshData* NavLevel::mesh = nullptr;

TEST_F(NavLevel, PathAroundAnObstacleHasCornersAndEndsAtTheTarget) {
    ASSERT_GT(mesh->polygonCount(), 0);
    NavPath path;
    const Vec3 from{-1, 0, -5};
    const Vec3 to{1, 0, 5};
    ASSERT_TRUE(mesh->calculatePath(from, to, kAllAreas, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    // The straight line to the target crosses z 0 at x 0, inside the wall, so at least one corner
    // is needed between the two ends.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(distance(path.corners.front(), from), 0.2f);
    EXPECT_LT(distance(path.corners.back(), to), 0.2f);
    // Round one end of the wall, keeping about the agent's radius from it.
    for (std::size_t i = 1; i + 1 < path.corners.size(); ++i) {
        EXPECT_GT(std::abs(path.corners[i].x), 6.0f) << "corner " << i;
        EXPECT_GE(fromWall(path.corners[i]), 0.4f) << "corner " << i;
    }
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        const Vec3 a = path.corners[i - 1];
        const Vec3 b = path.corners[i];
        // Checks 21 points on each segment, because corners clear of the wall do not prove that
        // the line between them is.
        for (int k = 0; k <= 20; ++k) {
            const float t = static_cast<float>(k) / 20.0f;
            EXPECT_FALSE(insideWall({a.x + (b.x - a.x) * t, 0, a.z + (b.z - a.z) * t})) << "segment " << i;
        }
    }
    // Two legs of about 6.5 by 5, to a wall end and on to the target, come to 16.4; one unit is
    // left as slack. The direct line would be only about 10.2.
    EXPECT_GT(pathLength(path), 2.0f * std::hypot(6.5f, 5.0f) - 1.0f);
}

TEST_F(NavLevel, UnreachableTargetsGivePartialOrInvalidPaths) {
    NavPath path;
    // Across the gap: the path stops at the near floor's edge, on the side facing the target.
    EXPECT_TRUE(mesh->calculatePath({0, 0, -5}, {20, 0, 0}, kAllAreas, path));
    EXPECT_EQ(path.status, NavPathStatus::Partial);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_GT(path.corners.back().x, 9.0f);
    EXPECT_LT(path.corners.back().x, 10.0f);

    // Nowhere near the mesh, at either end.
    path.corners.push_back({});
    // The path still holds corners at this point; a failed query must clear them as well as set
    // the status.
    EXPECT_FALSE(mesh->calculatePath({0, 0, -5}, {100, 0, 100}, kAllAreas, path));
    EXPECT_EQ(path.status, NavPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
    // Now the start is the end that fails, 30 above the floor.
    EXPECT_FALSE(mesh->calculatePath({0, 30, -5}, {0, 0, 5}, kAllAreas, path));
    EXPECT_EQ(path.status, NavPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
    // With no area allowed nothing is on the mesh.
    EXPECT_FALSE(mesh->calculatePath({-1, 0, -5}, {1, 0, 5}, 0u, path));
}

TEST_F(NavLevel, SamplePositionFindsTheSurfaceWithinReach) {
    NavHit hit;
    ASSERT_TRUE(mesh->samplePosition({3, 1.0f, -3}, hit, 2.0f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    EXPECT_NEAR(hit.position.x, 3.0f, 0.01f);
    EXPECT_NEAR(hit.distance, 1.0f, 0.15f);
    // The floor is 5 below the point but the reach is only 1.
    EXPECT_FALSE(mesh->samplePosition({3, 5.0f, -3}, hit, 1.0f));
}

TEST(NavMeshData, AreaMaskDecidesWhetherAStripMayBeCrossed) {
    NavBuildInput in;
    in.addBox({0, -0.5f, 0}, {10, 0.5f, 10});
    // Its top is at y 0.1, low enough to step onto, and it covers the floor's full width from z -1
    // to 1, so there is no way round it.
    in.addBox({0, 0.05f, 0}, {10, 0.05f, 1}, 3); // a strip of area 3 across the whole floor
    NavMeshData mesh;
    mesh.build(in);
    NavPath path;
    ASSERT_TRUE(mesh.calculatePath({0, 0, -5}, {0, 0, 5}, kAllAreas, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    // Each area is one bit of the mask. Clearing bit 3 closes the strip, and the path ends on the
    // start's side of it.
    ASSERT_TRUE(mesh.calculatePath({0, 0, -5}, {0, 0, 5}, kAllAreas & ~(1u << 3), path));
    EXPECT_EQ(path.status, NavPathStatus::Partial);
    EXPECT_LT(path.corners.back().z, -0.9f);

    NavHit hit;
    ASSERT_TRUE(mesh.samplePosition({0, 0.1f, 0}, hit, 0.5f));
    EXPECT_EQ(hit.area, 3);
}

TEST(NavMeshData, BadInputIsRefusedWithAClearMessage) {
    NavMeshData mesh;
    NavBuildInput in;
    in.addBox({0, 0, 0}, {1, 1, 1});
    // One more triangle by hand, with three indices and its area entry, so that the index 99 is
    // what the build trips over.
    in.indices.push_back(99);
    in.indices.push_back(0);
    in.indices.push_back(1);
    in.areas.push_back(0);
    try {
        mesh.build(in);
        FAIL() << "an index past the vertices must be refused";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("index 99"), std::string::npos) << e.what();
    }
    // A refused build must not leave a mesh that claims to be usable.
    EXPECT_FALSE(mesh.isBuilt());

    NavBuildInput badSettings;
    badSettings.addBox({0, 0, 0}, {1, 1, 1});
    badSettings.settings.cellSize = 0.0f;
    EXPECT_THROW(mesh.build(badSettings), std::invalid_argument);
    // The area is checked as the box is added, before any build.
    EXPECT_THROW(badSettings.addBox({0, 0, 0}, {1, 1, 1}, 16), std::invalid_argument);

    // Nothing walkable (a lone wall face) still builds, and every query finds nothing.
    NavBuildInput wallOnly;
    // All three points have z 0, so the triangle stands upright and offers no ground to walk on.
    wallOnly.addTriangle({0, 0, 0}, {0, 3, 0}, {3, 0, 0});
    mesh.build(wallOnly);
    EXPECT_TRUE(mesh.isBuilt());
    EXPECT_EQ(mesh.polygonCount(), 0);
    NavPath path;
    EXPECT_FALSE(mesh.calculatePath({0, 0, 0}, {1, 0, 0}, kAllAreas, path));
}

TEST_F(NavLevel, AgentGoesAroundTheWallAndStopsWithinItsStoppingDistance) {
    NavAgentState agent;
    agent.speed = 2.0f;
    agent.stoppingDistance = 1.5f;
    // The agent is placed on the surface below the given point, not at its height of 0.5.
    ASSERT_TRUE(agent.warp(*mesh, {-1, 0.5f, -5}));
    EXPECT_NEAR(agent.position().y, 0.0f, 0.15f);
    const Vec3 target{1, 0, 5};
    ASSERT_TRUE(agent.setDestination(*mesh, target));

    int steps = 0;
    float fastest = 0.0f;
    // The limit of 2000 steps is 40 seconds of walking. A path of about 16 at speed 2 needs
    // roughly 8, so only a stuck agent runs into it.
    for (; steps < 2000 && !agent.reached(); ++steps) {
        agent.step(*mesh, 0.02f);
        ASSERT_FALSE(insideWall(agent.position())) << "step " << steps;
        fastest = std::max(fastest, std::hypot(agent.velocity().x, agent.velocity().z));
    }
    ASSERT_TRUE(agent.reached()) << "still " << agent.remainingDistance() << " away";
    EXPECT_LE(fastest, agent.speed + 1e-3f);
    EXPECT_LE(agent.remainingDistance(), agent.stoppingDistance + 0.01f);
    // With the check above, this puts the stop between 1.3 and 1.51 from the target, neither early
    // nor far inside the stopping distance.
    EXPECT_GT(agent.remainingDistance(), agent.stoppingDistance - 0.2f);

    // It then stays put.
    const Vec3 stopped = agent.position();
    for (int i = 0; i < 100; ++i) agent.step(*mesh, 0.02f);
    EXPECT_LT(distance(agent.position(), stopped), 0.05f);
    EXPECT_TRUE(agent.reached());
}

TEST_F(NavLevel, AgentWithoutAPathOrStoppedDoesNotMove) {
    NavAgentState agent;
    ASSERT_TRUE(agent.warp(*mesh, {-3, 0, -5}));
    const Vec3 start = agent.position();
    for (int i = 0; i < 50; ++i) agent.step(*mesh, 0.02f);
    EXPECT_LT(distance(agent.position(), start), 1e-4f);

    // A refused destination leaves the agent without a path, so further steps keep it in place.
    EXPECT_FALSE(agent.setDestination(*mesh, {100, 0, 100}));
    EXPECT_FALSE(agent.hasPath());
    for (int i = 0; i < 50; ++i) agent.step(*mesh, 0.02f);
    EXPECT_LT(distance(agent.position(), start), 1e-4f);

    // A stopped agent still accepts a destination but does not follow it, and being 6 away it has
    // not reached it.
    agent.isStopped = true;
    ASSERT_TRUE(agent.setDestination(*mesh, {3, 0, -5}));
    for (int i = 0; i < 50; ++i) agent.step(*mesh, 0.02f);
    EXPECT_LT(distance(agent.position(), start), 1e-4f);
    EXPECT_FALSE(agent.reached());
}

TEST_F(NavLevel, AgentTurnsTowardsItsMotionAtItsAngularSpeed) {
    NavAgentState agent;
    agent.angularSpeed = 90.0f;
    ASSERT_TRUE(agent.warp(*mesh, {-5, 0, -5}));
    agent.setYawDegrees(0.0f);                        // facing +z
    ASSERT_TRUE(agent.setDestination(*mesh, {5, 0, -5})); // to +x
    agent.step(*mesh, 0.5f);
    EXPECT_NEAR(agent.yawDegrees(), 45.0f, 1e-3f);    // half a second at 90 degrees per second
    for (int i = 0; i < 10; ++i) agent.step(*mesh, 0.1f);
    // Turning ends at the direction of motion: another full second at 90 degrees would otherwise
    // carry the yaw from 45 to 135.
    EXPECT_NEAR(agent.yawDegrees(), 90.0f, 1e-3f);
}

} // namespace
