/*
 * Checks how a line's held points and its count together decide what is drawn. Points and count
 * can be set in either order, and the tests compare the drawn positions after each change.
 */
#include "support/WorldFixture.h"

#include "engine/render/LineRenderer.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

using RenderLineTest = testing_support::WorldFixture;

std::vector<Vector3> drawn(const LineRenderer& line) { return {line.positions().begin(), line.positions().end()}; }

TEST_F(RenderLineTest, PointsHandedBeforeTheCountAreDrawnOnceTheCountIsSet) {
    auto& line = world->createObject("Path").addComponent<LineRenderer>();
    line.setPositionCount(0);
    // The navigation line hands its corners first, then sets the count.
    const std::vector<Vector3> corners{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}};
    line.setPositions(corners);
    // A count of 0 set earlier stays in force when three points arrive. The points are kept, so
    // raising the count to 3 draws them without handing them over again.
    EXPECT_EQ(line.positionCount(), 0);
    line.setPositionCount(3);
    EXPECT_THAT(drawn(line), ElementsAre(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 0, 1)));

    // A shorter path later: the count decides what is drawn.
    line.setPositions(std::vector<Vector3>{{5, 0, 5}, {6, 0, 6}});
    line.setPositionCount(2);
    EXPECT_THAT(drawn(line), ElementsAre(Vector3(5, 0, 5), Vector3(6, 0, 6)));
    // No path: nothing is drawn.
    line.setPositions(std::vector<Vector3>{});
    line.setPositionCount(0);
    EXPECT_TRUE(drawn(line).empty());
}

TEST_F(RenderLineTest, ACountAboveThePointsHeldAddsPointsAtTheOriginAndIndexesAreChecked) {
    auto& line = world->createObject("Path").addComponent<LineRenderer>();
    line.setPositions(std::vector<Vector3>{{1, 1, 1}});
    EXPECT_EQ(line.positionCount(), 1) << "without a count, every point held is drawn";
    line.setPositionCount(3);
    // One point is held and the count is 3, so two points at the origin fill the gap.
    EXPECT_THAT(drawn(line), ElementsAre(Vector3(1, 1, 1), Vector3(), Vector3()));
    line.setPosition(2, {4, 4, 4});
    EXPECT_EQ(line.getPosition(2), Vector3(4, 4, 4));
    // With a count of 3 the valid indexes are 0 to 2, so both 3 and -1 throw.
    EXPECT_THROW(line.getPosition(3), std::out_of_range);
    EXPECT_THROW(line.setPosition(-1, {}), std::out_of_range);
    // A negative count is taken as 0 and does not throw, unlike a negative index.
    line.setPositionCount(-5);
    EXPECT_EQ(line.positionCount(), 0);
}

} // namespace
