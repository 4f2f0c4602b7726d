// The navigation components from YAML: a surface built from navigation-static colliders, the
// path queries over it and an agent walking it.

#include "../physics/YamlSceneFixture.h"

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/scene/Transform.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace engine;

namespace {

// A 20 x 20 floor (top at y 0) split by a wall from x -6 to 6 along z 0, a crate that is not
// level geometry, and an agent south of the wall.
constexpr const char* kLevel = R"(
objects:
  - name: Level
    components: [{ type: NavMeshSurface, agentRadius: 0.5, agentHeight: 2 }]
    children:
      - name: Floor
        transform: { position: [0, -0.5, 0] }
        components: [{ type: BoxCollider, size: [20, 1, 20], navigationStatic: true }]
      - name: Wall
        transform: { position: [0, 1, 0] }
        components: [{ type: BoxCollider, size: [12, 2, 1], navigationStatic: true }]
      - name: Crate
        transform: { position: [8, 0.5, 8] }
        components: [{ type: BoxCollider }]
  - name: Follower
    transform: { position: [0, 0, -5] }
    components: [{ type: NavMeshAgent, speed: 3.5, stoppingDistance: 1 }]
)";

bool insideWall(Vector3 p) { return std::abs(p.x) < 6.0f && std::abs(p.z) < 0.5f; }

class NavComponents : public physics_test::YamlSceneFixture {};

TEST_F(NavComponents, SurfaceBuildsAtLoadAndPathsGoAroundTheWall) {
    run(kLevel);
    EXPECT_TRUE(component<NavMeshSurface>("/Level").isBuilt());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::calculatePath({-1, 0, -5}, {1, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners().size(), 3u);
    EXPECT_LT(Vector3::distance(path.corners().front(), {-1, 0, -5}), 0.3f);
    EXPECT_LT(Vector3::distance(path.corners().back(), {1, 0, 5}), 0.3f);
    for (std::size_t i = 1; i + 1 < path.corners().size(); ++i) EXPECT_GT(std::abs(path.corners()[i].x), 6.0f);

    // The crate is not navigation-static: its place is walkable floor.
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::samplePosition({8, 0, 8}, hit, 0.5f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.2f);

    // Off the mesh: no path, no corners.
    EXPECT_FALSE(NavMesh::calculatePath({-1, 0, -5}, {40, 0, 40}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners().empty());
}

TEST_F(NavComponents, AgentReachesItsDestinationAroundTheWallAndStopsWithinItsStoppingDistance) {
    run(kLevel);
    auto& agent = component<NavMeshAgent>("/Follower");
    Transform& follower = at("/Follower").transform();
    ASSERT_TRUE(agent.setDestination({0, 0, 5}));
    for (int i = 0; i < 600; ++i) {
        world->step(1.0f / 60.0f);
        ASSERT_FALSE(insideWall(follower.position())) << "frame " << i;
    }
    const float left = Vector3::distance(follower.position(), {0, 0, 5});
    EXPECT_LE(left, 1.0f + 0.05f);
    EXPECT_GT(left, 0.5f); // it stopped, rather than walking on to the target
    EXPECT_LT(agent.velocity().magnitude(), 0.05f);
    EXPECT_LE(agent.remainingDistance(), 1.0f + 1e-3f);
    // It faces the way it walked its last stretch: towards the target.
    const Vector3 toTarget = (Vector3(0, 0, 5) - follower.position()).normalized();
    EXPECT_GT(Vector3::dot(follower.forward(), toTarget), 0.9f);
}

TEST_F(NavComponents, DisabledAgentDoesNotMoveItsObject) {
    run(kLevel);
    auto& agent = component<NavMeshAgent>("/Follower");
    ASSERT_TRUE(agent.setDestination({0, 0, 5}));
    frames(10);
    const Vector3 stoppedAt = at("/Follower").transform().position();
    call("/Follower", "NavMeshAgent.setEnabled", "false");
    frames(60);
    EXPECT_EQ(at("/Follower").transform().position(), stoppedAt);
    EXPECT_FALSE(agent.setDestination({5, 0, 5}));
    EXPECT_TRUE(logged("\"setDestination\" can only be called on an active agent"));

    // Enabled again it starts from where it stands, with no path until given one.
    agent.setEnabled(true);
    frames(10);
    EXPECT_LT(Vector3::distance(at("/Follower").transform().position(), stoppedAt), 0.05f);
    EXPECT_TRUE(agent.setDestination({5, 0, -5}));
}

} // namespace
