/*
 * Checks tweens, which change a transform or a value over a number of frames, from their start to
 * their end, replacement or removal. A test starts them on objects of the fixture's world and
 * steps frames; each frame moves the running tweens on, and the last one sets the end value and
 * calls back. The running tweens form one shared set, which the tests count or end by target.
 * Several tests compare the final position exactly, since a tween must arrive at its target and
 * not merely near it.
 */
#include "support/WorldFixture.h"

#include "engine/scene/Transform.h"
#include "packages/tween/Tween.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace engine;
using packages::AxisConstraint;
using packages::Ease;
using packages::Tween;

namespace {

class TweenTest : public testing_support::WorldFixture {
protected:
    Transform& object(const std::string& name = "Prop", Vector3 at = {}) {
        Transform& t = world->createObject(name).transform();
        t.setPosition(at);
        return t;
    }
    // Rounds to whole frames: 0.25 s at 1/60 gives 15, even if the division comes out slightly
    // lower.
    void run(float seconds, float dt = 1.0f / 60.0f) { frames(static_cast<int>(seconds / dt + 0.5f), dt); }
};

void expectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(TweenTest, MoveEasesOutToItsTargetAndCallsBackOnce) {
    Transform& t = object("Enemy", {0, 1, 0});
    int completed = 0;
    Tween move = Tween::move(t, {10, 1, 0}, 2.0f).onComplete([&] { ++completed; });
    run(1.0f);
    // Ease-out quadratic: halfway through the time, three quarters of the way.
    EXPECT_NEAR(t.position().x, 7.5f, 1e-3f);
    EXPECT_TRUE(move.isActive());
    EXPECT_EQ(completed, 0);
    run(1.0f);
    EXPECT_EQ(t.position(), Vector3(10, 1, 0));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(move.isActive());
    run(0.5f);
    EXPECT_EQ(completed, 1);
    // Were the handle still live, the new callback would bring the count to 11.
    move.onComplete([&] { completed += 10; }).kill(true); // a finished tween's handle does nothing
    EXPECT_EQ(completed, 1);
}

// An ease and the share of the way it has covered at half of its time.
struct EaseCase {
    Ease ease;
    float atHalf;
};

TEST_F(TweenTest, EasesShapeTheWayButAllArrive) {
    // For example, 0.5^2 = 0.25 for InQuad and 1 - 0.5^3 = 0.875 for OutCubic.
    const EaseCase cases[] = {{Ease::Linear, 0.5f}, {Ease::InQuad, 0.25f}, {Ease::OutQuad, 0.75f},
                              {Ease::InOutSine, 0.5f}, {Ease::InCubic, 0.125f}, {Ease::OutCubic, 0.875f}};
    for (const EaseCase& c : cases) {
        EXPECT_NEAR(packages::applyEase(c.ease, 0.5f), c.atHalf, 1e-5f) << static_cast<int>(c.ease);
        // Both ends must be exact, or a tween would start with a jump or stop beside its target.
        EXPECT_EQ(packages::applyEase(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(packages::applyEase(c.ease, 1.0f), 1.0f);
    }
    Transform& t = object();
    Tween::localMove(t, {4, 0, 0}, 1.0f).setEase(Ease::Linear);
    run(0.25f);
    // Linear, so a quarter of the time gives a quarter of 4. The default ease would already be at
    // 1.75.
    EXPECT_NEAR(t.localPosition().x, 1.0f, 1e-3f);
}

TEST_F(TweenTest, ShakeMovesAroundAndEndsExactlyWhereItStarted) {
    // No coordinate is a whole number, so a snapping shake that ended on its last rounded position
    // would be noticed.
    const Vector3 start{3.3f, 1.7f, -2.1f};
    for (bool snapping : {false, true}) {
        Transform& t = object("Wreck", start);
        int completed = 0;
        Tween::shakePosition(t, 1.0f, 1.0f, 10, 90.0f, snapping, true).onComplete([&] { ++completed; });
        float farthest = 0.0f;
        // One frame short of the full second; the sixtieth, stepped on its own below, has to put
        // the object back.
        for (int i = 0; i < 59; ++i) {
            frames(1);
            farthest = std::max(farthest, Vector3::distance(t.position(), start));
            if (snapping) {
                EXPECT_EQ(t.position().x, std::round(t.position().x));
            }
        }
        EXPECT_GT(farthest, 0.2f) << "it shook";
        // A strength of 1 on each of the three axes reaches at most the corner of a cube, sqrt(3)
        // away.
        EXPECT_LE(farthest, std::sqrt(3.0f) + 0.5f) << "within its strength (and a snap)";
        frames(1);
        EXPECT_EQ(t.position(), start);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, TweenOfADestroyedTargetEndsWithoutCallingBack) {
    Transform& a = object("A");
    Transform& b = object("B");
    int completed = 0;
    int writes = 0;
    // Two tweens of different kinds belong to A and one to B, so a count of 1 at the end can only
    // come from B.
    Tween::move(a, {5, 0, 0}, 1.0f).onComplete([&] { ++completed; });
    Tween::fade(a.sceneObject(), [] { return 1.0f; }, [&](float) { ++writes; }, 0.0f, 1.0f)
        .onComplete([&] { ++completed; });
    Tween::move(b, {5, 0, 0}, 1.0f).onComplete([&] { ++completed; });
    run(0.5f);
    world->destroy(a.sceneObject());
    frames(1); // gone at the end of this frame
    // The frame that removes A may still have written to it; counting starts after that.
    writes = 0;
    run(1.0f);
    EXPECT_EQ(completed, 1) << "only the survivor calls back";
    EXPECT_EQ(writes, 0) << "nothing is written for a destroyed target";
    // The tweens of A must leave the shared set as well, not just fall silent.
    EXPECT_EQ(Tween::activeCount(), 0);
    EXPECT_TRUE(capture->messages().empty());
}

TEST_F(TweenTest, TimeScaleOfAPausedGameSlowsTweensAHundredTimes) {
    Transform& t = object();
    Transform& menu = object("Menu");
    Tween::move(t, {1, 0, 0}, 1.0f).setEase(Ease::Linear);
    bool menuDone = false;
    Tween::move(menu, {1, 0, 0}, 1.0f).setIgnoreTimeScale(true).onComplete([&] { menuDone = true; });
    Time::setTimeScale(0.01f);
    run(2.0f);
    // Two seconds at a scale of 0.01 are 0.02 s of game time, and a linear move of 1 unit in 1 s
    // has gone 0.02.
    EXPECT_NEAR(t.position().x, 0.02f, 1e-4f);
    EXPECT_TRUE(menuDone) << "a tween that ignores the time scale runs in real time";
    Time::setTimeScale(1.0f);
    // Together with the 0.02 s already run this passes the end, so the target is reached exactly.
    run(1.0f);
    EXPECT_EQ(t.position().x, 1.0f);
}

TEST_F(TweenTest, LookAtTurnsTowardAPointOrOnlyAboutItsConstrainedAxis) {
    Transform& gun = object("Gun");
    Tween::lookAt(gun, {10, 10, 0}, 0.5f);
    Transform& turret = object("Turret");
    // Turning about Y alone leaves out the height of the point, so the turret faces (1, 0, 0)
    // while the free gun tilts up towards it.
    Tween::lookAt(turret, {10, 10, 0}, 0.5f, AxisConstraint::Y);
    run(0.5f);
    expectNear(gun.forward(), Vector3(1, 1, 0).normalized(), 1e-3f);
    expectNear(turret.forward(), Vector3(1, 0, 0), 1e-3f);
}

// A gun that restarts its one-second turn toward a moving van every frame: one live turn per gun,
// the gun ends up facing the van, and the replaced turns never call back. A move of the same
// transform and the turns of other transforms are left alone.
TEST_F(TweenTest, ALookAtRestartedEveryFrameReplacesTheOlderTurnOfItsTransform) {
    Transform& gun = object("Gun");
    Transform& other = object("OtherGun", {5, 0, 0});
    // This turn and the move below last 5 s, as long as the 300 frames of the loop, so both are
    // still running at each count inside it.
    Tween::lookAt(other, {5, 0, 10}, 5.0f);
    Tween::move(gun, {0, 0, 1}, 5.0f);
    int replacedCallbacks = 0;
    Vector3 van{10, 0, 0};
    for (int frame = 0; frame < 300; ++frame) {
        van.z = 0.02f * static_cast<float>(frame);
        Tween::lookAt(gun, van, 1.0f).onComplete([&] { ++replacedCallbacks; });
        // Other's turn, the gun's move and the gun's newest turn. The count is taken before a
        // frame is stepped, so the older turn has to go when the new one is created.
        EXPECT_EQ(Tween::activeCount(), 3) << "frame " << frame;
        frames(1, 1.0f / 60.0f);
    }
    EXPECT_EQ(replacedCallbacks, 0);
    run(5.0f);
    // The last turn was aimed at the van's final place, so the gun ends up facing it once that
    // turn has had its full second.
    expectNear(gun.forward(), (van - gun.position()).normalized(), 1e-3f);
    expectNear(other.forward(), Vector3(0, 0, 1), 1e-3f);
    EXPECT_EQ(replacedCallbacks, 1); // only the last turn ran to its end
}

TEST_F(TweenTest, KillByTargetEndsOnlyThatTargetsTweensAndCanCompleteThem) {
    Transform& a = object("A");
    Transform& b = object("B");
    std::vector<std::string> done;
    Tween::move(a, {1, 0, 0}, 1.0f).onComplete([&] { done.push_back("a move"); });
    Tween::rotate(a, {0, 90, 0}, 1.0f).onComplete([&] { done.push_back("a turn"); });
    Tween::move(b, {1, 0, 0}, 1.0f).onComplete([&] { done.push_back("b move"); });
    frames(1);
    // Passing true completes the tweens: the object jumps to its target and the callbacks run, in
    // the order in which the tweens were started.
    EXPECT_EQ(Tween::killTweensOf(a.sceneObject(), true), 2);
    EXPECT_THAT(done, ::testing::ElementsAre("a move", "a turn"));
    EXPECT_EQ(a.position(), Vector3(1, 0, 0));
    // Without the flag the move of B just ends. The second that follows shows that its callback
    // does not come later either.
    EXPECT_EQ(Tween::killTweensOf(b), 1);
    run(1.0f);
    EXPECT_EQ(done.size(), 2u);
}

TEST_F(TweenTest, CompletionMayStartTheNextTweenWhichRunsFromTheNextFrame) {
    Transform& t = object("Enemy");
    // The new tween is added while the running ones are being stepped, so that step has to cope
    // with its set growing.
    Tween::move(t, {1, 0, 0}, 0.5f).onComplete([&] { Tween::move(t, {1, 5, 0}, 0.5f).setEase(Ease::Linear); });
    run(0.5f);
    // Still exactly at the first target: the second move does not use up any of the frame that
    // started it.
    EXPECT_EQ(t.position(), Vector3(1, 0, 0));
    run(0.25f);
    EXPECT_NEAR(t.position().y, 2.5f, 1e-3f);
    run(0.25f);
    EXPECT_EQ(t.position(), Vector3(1, 5, 0));
}

TEST_F(TweenTest, FadeStaysWithinZeroAndOneAndAThrowingSetterIsReported) {
    Transform& panel = object("Panel");
    float alpha = 0.2f;
    // The target of 3 and an ease that overshoots would both carry the value past 1, so the limit
    // is needed on the way as well as at the end.
    Tween::fade(panel, [&] { return alpha; }, [&](float a) { alpha = a; }, 3.0f, 1.0f).setEase(Ease::OutBack);
    float highest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        highest = std::max(highest, alpha);
    }
    EXPECT_LE(highest, 1.0f);
    EXPECT_EQ(alpha, 1.0f);

    bool called = false;
    // The setter throws each time it is called, and 90 frames follow; a single report shows that
    // the tween was dropped at the first failure.
    Tween::to(panel, [] { return 0.0f; }, [](float) { throw std::runtime_error("image is gone"); }, 1.0f, 1.0f)
        .onComplete([&] { called = true; });
    run(1.5f);
    EXPECT_EQ(capture->count("image is gone"), 1) << "reported once, then the tween ends";
    // Ending through an error is not completion, so whatever waits on the callback does not go
    // ahead.
    EXPECT_FALSE(called);
}

} // namespace
