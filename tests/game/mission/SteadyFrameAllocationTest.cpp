// A steady gameplay frame allocates nothing: the levels of the shipped scene, each started as the
// level selection starts it and played past its opening, run their frames without a single call
// to operator new (the counter of the benches, linked into the tests too). Left out: level 2,
// whose springs log a line at every flip, and level 5, which an explosion ends in this time;
// those are events, not frames.
#include "support/GameFixture.h"

#include "bench/AllocationCounter.h"
#include "game/app/PrefsConstants.h"
#include "game/mission/GameManager.h"
#include "game/mission/Timer.h"
#include "game/shooter/Bootstraper.h"

namespace {

class SteadyFrameAllocation : public testing_support::GameFixture, public ::testing::WithParamInterface<int> {
protected:
    SteadyFrameAllocation() { root = std::filesystem::path(RIDGELINE_SOURCE_DIR) / "assets"; }
};

TEST_P(SteadyFrameAllocation, PlayedLevelFramesAllocateNothing) {
    if (!bench::allocationsCounted()) GTEST_SKIP() << "operator new is the sanitizer's in this build";
    const int level = GetParam();
    game::Bootstraper::Initialize(); // the first-person services, as the app's start makes them
    engine::Prefs::set(game::PrefsConstants::SELECTED_LEVEL, level);
    engine::Prefs::set(game::PrefsConstants::FREE_MODE, 0);
    world->loadScene("GamePlay");
    frames(1);
    ASSERT_EQ(world->activeSceneName(), "GamePlay");
    ASSERT_TRUE(game::GameManager::Instance);
    if (level >= static_cast<int>(game::GameManager::Instance->levelInfo.size())) GTEST_SKIP() << "no such level";
    game::GameManager::Instance->objectiveOkClickListener();
    if (game::Timer::Instance) game::Timer::Instance->StartTimer(600.0f); // never out of time here
    frames(600); // past the level's opening (its start animation and what it enables), lists grown
    const std::size_t before = bench::allocationCount();
    frames(240);
    EXPECT_EQ(bench::allocationCount() - before, 0u) << "allocations in 240 steady frames of level " << level;
    EXPECT_EQ(world->activeSceneName(), "GamePlay");
}

INSTANTIATE_TEST_SUITE_P(Levels, SteadyFrameAllocation, ::testing::Values(0, 1, 3, 4, 6, 7, 8));

} // namespace
