/*
 * Runs the guide line on a small level with a real navigation surface, checking its route, refresh
 * rate, choice of destination and animated texture. The set-up loads the scene with the navigation
 * object inactive, fills in the preference and the current player, and then switches it on. Later
 * tests move the player or the destinations and step frames past the one-second refresh before
 * reading the line's points. The last test covers the arrow, whose texture scrolls by scaled time.
 */
#include "tests/game/narrative/NarrativeFixture.h"
#include "support/AssetFolderFixture.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "game/app/PrefsConstants.h"
#include "game/narrative/Animationtexture.h"
#include "game/narrative/MapLiveNavigationSystem.h"

#include <cmath>

using namespace engine;
using game::MapLiveNavigationSystem;

namespace {

// A 40 x 40 floor split by a wall from x -10 to 10 along z 0; the player south of it, two tagged
// destinations north of it, and the guide line in the player's hierarchy (switched on by hand).
constexpr const char* levelScene = R"(
objects:
  - name: Ground
    components: [{ type: NavMeshSurface, agentRadius: 0.5, agentHeight: 2, voxelSize: 0.25 }]
    children:
      - name: Floor
        transform: { position: [0, -0.5, 0] }
        components: [{ type: BoxCollider, size: [40, 1, 40], navigationStatic: true }]
      - name: Wall
        transform: { position: [0, 1, 0] }
        components: [{ type: BoxCollider, size: [20, 2, 1], navigationStatic: true }]
  - name: Player
    transform: { position: [-2, 1, -6] }
    children:
      - name: Navigation
        active: false
        components:
          - { type: LineRenderer, sharedMaterial: materials/Line.yaml }
          - { type: MapLiveNavigationSystem, destinationPointTag: Destination }
  - name: Goals
    children:
      - { name: Near, tag: Destination, transform: { position: [3, 0, 8] } }
      - { name: Far, tag: Destination, transform: { position: [-15, 0, 15] } }
  - name: Arrow
    components:
      - { type: MeshRenderer, mesh: Plane, sharedMaterial: materials/Line.yaml }
      - { type: Animationtexture }
)";

class NarrativeMap : public testing_support::AssetFolderOver<narrative_test::NarrativeFixture> {
protected:
    NarrativeMap() : AssetFolderOver({"scenes", "materials"}) {}
    void SetUp() override {
        AssetFolderOver::SetUp();
        // Written before the scene runs, because the guide line and the arrow both refer to this
        // material file.
        write("materials/Line.yaml", "color: \"#ffffff\"\n");
        runScene(levelScene);
        Prefs::set(game::PrefsConstants::SHOW_HELP, 1);
        gameplay = addGameplay(*world->activeScene());
        game::GameManager::Instance->CurrentPlayer = *world->findPath("/Player");
        navigationObject = world->findPath("/Player/Navigation");
        // Switched on after the help preference, the game manager and the current player are in
        // place, so the navigation starts with them available.
        navigationObject->setActive(true);
        navigation = navigationObject->getComponent<MapLiveNavigationSystem>();
        line = navigationObject->getComponent<LineRenderer>();
        // One frame gives the navigation a chance to pick its target and draw; the tests start
        // from that state.
        world->step(dt);
    }
    static constexpr float dt = 0.02f;
    Gameplay gameplay;
    SceneObject* navigationObject = nullptr;
    MapLiveNavigationSystem* navigation = nullptr;
    LineRenderer* line = nullptr;
};

TEST_F(NarrativeMap, TheLineRunsFromJustAboveThePlayerAroundTheWallToTheDestination) {
    EXPECT_TRUE(logged("target Found"));
    EXPECT_EQ(navigation->target.get(), &world->findPath("/Goals/Near")->transform());
    const auto points = line->positions();
    // A straight line would have two points; the wall between player and destination forces at
    // least one corner.
    ASSERT_GE(points.size(), 3u);
    // The start: the path's start moved half a unit back along z, 0.1 above the player's height.
    EXPECT_NEAR(points.front().x, -2.0f, 0.3f);
    // The player stands at z -6, and half a unit back gives -6.5; the tolerance leaves room for
    // the coarseness of the navigation mesh.
    EXPECT_NEAR(points.front().z, -6.5f, 0.3f);
    EXPECT_FLOAT_EQ(points.front().y, 1.1f);
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        EXPECT_FLOAT_EQ(points[i].y, 1.1f);
        // The wall spans x from -10 to 10, so a corner within that range would cut through it.
        EXPECT_GT(std::abs(points[i].x), 10.0f) << "a corner goes round the wall";
    }
    // The end: the destination's end of the path, as computed (on the ground).
    EXPECT_NEAR(points.back().x, 3.0f, 0.3f);
    EXPECT_NEAR(points.back().z, 8.0f, 0.3f);
    EXPECT_NEAR(points.back().y, 0.0f, 0.3f);
}

TEST_F(NarrativeMap, TheLineFollowsThePlayerOnlyOnceASecond) {
    const Vector3 first = line->positions().front();
    world->findPath("/Player")->transform().setPosition({-8, 1, -12});
    // Together with the frame of the set-up this comes to about 0.82 s, still inside the first
    // one-second interval.
    frames(40, dt); // 0.8 s
    EXPECT_EQ(line->positions().front(), first);
    // Twelve more frames take the total to about 1.06 s, past the refresh. The expected start is
    // the new position, again half a unit back in z: -12 becomes -12.5.
    frames(12, dt);
    EXPECT_NEAR(line->positions().front().x, -8.0f, 0.3f);
    EXPECT_NEAR(line->positions().front().z, -12.5f, 0.3f);
}

TEST_F(NarrativeMap, DestinationsSwitchedOffHandOverThenTheNavigationHidesItself) {
    world->findPath("/Goals/Near")->setActive(false);
    world->step(dt);
    // The target changes within a frame, but the drawn points wait for the next refresh, hence the
    // 55 frames, 1.1 s, before the line's end is checked.
    EXPECT_EQ(navigation->target.get(), &world->findPath("/Goals/Far")->transform());
    frames(55, dt);
    EXPECT_NEAR(line->positions().back().x, -15.0f, 0.3f);
    EXPECT_NEAR(line->positions().back().z, 15.0f, 0.3f);

    world->findPath("/Goals/Far")->setActive(false);
    world->step(dt);
    // With no destination left, the navigation clears the help preference as well as hiding its
    // own object.
    EXPECT_EQ(Prefs::get(game::PrefsConstants::SHOW_HELP), 0);
    EXPECT_TRUE(logged("No Target Found"));
    EXPECT_FALSE(navigationObject->activeSelf());
}

TEST_F(NarrativeMap, NoPathShowsNoPoints) {
    // The floor reaches 20 units from the centre, so this point lies far off the navigable ground.
    world->findPath("/Goals/Near")->transform().setPosition({100, 0, 100});
    frames(55, dt);
    EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(NarrativeMap, TheFlipBookShowsCellOneFirstAndCyclesThirtyTwoCellsInSixPointFourSeconds) {
    // Cells run along the columns first: 9 in an 8 by 4 sheet is column 1, row 1, giving 1/8 and
    // 1/4. Cell 31 is column 7, row 3, giving 0.875 and 0.75.
    EXPECT_EQ(MapLiveNavigationSystem::cellOffset(9, 8, 4), Vector2(0.125f, 0.25f));
    EXPECT_EQ(MapLiveNavigationSystem::cellOffset(31, 8, 4), Vector2(0.875f, 0.75f));
    EXPECT_EQ(navigation->index, 1);
    EXPECT_EQ(line->sharedMaterial()->mainTextureOffset(), Vector2(0.125f, 0.0f));
    double changedAt = Time::state().unscaledTime;
    Vector2 last = line->sharedMaterial()->mainTextureOffset();
    int changes = 0;
    // Thirty-two changes lead through the whole sheet and back to cell 1. At 0.2 s a cell that
    // takes 6.4 s; the tolerance allows each change to come up to 0.02 s off.
    while (changes < 32) {
        world->step(0.01f);
        if (line->sharedMaterial()->mainTextureOffset() != last) {
            last = line->sharedMaterial()->mainTextureOffset();
            ++changes;
        }
    }
    EXPECT_NEAR(Time::state().unscaledTime - changedAt, 6.4, 0.02 * 32);
    EXPECT_EQ(navigation->index, 1); // round again: cell 0 came after cell 31
}

TEST_F(NarrativeMap, TheArrowScrollsHalfAUnitASecondAndAHundredthOfThatPaused) {
    auto* arrow = world->findPath("/Arrow")->getComponent<game::Animationtexture>();
    auto* renderer = world->findPath("/Arrow")->getComponent<MeshRenderer>();
    const float before = arrow->uvOffset.x;
    frames(50, 0.02f);
    // Fifty frames of 0.02 s make one second, and the offset runs in the negative direction.
    EXPECT_NEAR(arrow->uvOffset.x - before, -0.5f, 1e-4);
    EXPECT_NEAR(renderer->material().mainTextureOffset().x, arrow->uvOffset.x, 1e-6);
    // The arrow's own material instance moves, not the material it shares with the line.
    EXPECT_NE(line->sharedMaterial().get(), &renderer->material());
    // The flip-book writes offsets from 0 upwards while the arrow's are negative, so a negative
    // value here would mean that the arrow had moved the shared material.
    EXPECT_GE(line->sharedMaterial()->mainTextureOffset().x, 0.0f);
    Time::setTimeScale(0.01f);
    const float paused = arrow->uvOffset.x;
    frames(50, 0.02f);
    // One real second at a time scale of 0.01 is 0.01 scaled seconds, and half a unit a second
    // over that gives 0.005.
    EXPECT_NEAR(arrow->uvOffset.x - paused, -0.005f, 1e-5);
    Time::setTimeScale(1.0f);
}

} // namespace
