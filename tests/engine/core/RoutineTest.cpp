/*
 * Exercises coroutine routines that belong to a component: when they resume, in what order, and
 * what ends them. Starting a routine runs its body at once up to the first co_await; after that
 * the world's frames resume it until it returns, throws, is stopped, or loses its component or
 * active object. The Waiter component supplies small routines that write to its own log, and each
 * test starts some of them, steps frames and compares that log.
 */
#include "support/WorldFixture.h"

#include <gmock/gmock.h>

using namespace engine;
using testing_support::WorldFixture;
using ::testing::ElementsAre;

namespace {

class Waiter : public Behaviour {
public:
    std::vector<std::string> log;
    // In unscaled time, so waits under a changed time scale can be measured. It stays at -1 until
    // a wait has ended.
    double resumedAtReal = -1;

    Routine scaledWait(float s) {
        co_await seconds(s);
        resumedAtReal = Time::state().unscaledTime;
        log.push_back("scaled");
    }
    Routine realWait(float s) {
        co_await realSeconds(s);
        resumedAtReal = Time::state().unscaledTime;
        log.push_back("real");
    }
    Routine ticker() {
        // Never returns by itself, so it ends only when something else ends it.
        for (;;) {
            co_await nextFrame();
            log.push_back("tick");
        }
    }
    // Taken by value because the coroutine keeps its parameters across suspensions. A reference to
    // a temporary string would dangle by the time the second entry is written.
    Routine child(std::string tag) {
        log.push_back(tag + ".begin");
        co_await nextFrame();
        log.push_back(tag + ".end");
    }
    Routine parent() {
        log.push_back("parent.begin");
        // The child runs to its own first wait right away, and the parent goes on in the same
        // frame in which the child ends.
        co_await routine(child("child"));
        log.push_back("parent.end");
    }
    Routine starter() {
        // A routine that starts another routine from inside itself.
        co_await nextFrame();
        startRoutine(child("inner"));
        log.push_back("starter.after");
    }
    Routine thrower() {
        // Yields first, so the exception comes up while the world resumes the routine and not
        // inside startRoutine.
        co_await nextFrame();
        throw std::runtime_error("boom in routine");
    }
    Routine tagged(float s, std::string tag) {
        co_await seconds(s);
        log.push_back(tag);
    }
    // Only the pointer is kept, so the caller's flag must outlive the wait.
    Routine conditional(bool* flag) {
        co_await until([flag] { return *flag; });
        log.push_back("condition");
    }
};

class RoutineTest : public WorldFixture {
protected:
    Waiter& makeWaiter() {
        loadBuiltScene("S", [](Scene& s) { s.createRoot("W").addComponent<Waiter>(); });
        return *world->activeScene()->find("/W")->getComponent<Waiter>();
    }
};

TEST_F(RoutineTest, PausedTimeScaleStretchesScaledWaitsButNotRealOnes) {
    Waiter& w = makeWaiter();
    Time::setTimeScale(0.01f);
    const double start = Time::state().unscaledTime;
    w.startRoutine(w.scaledWait(2.0f));
    // At a scale of 0.01 a frame of 0.1 s adds 0.001 scaled seconds, so a wait of 2 s needs about
    // 2000 frames.
    frames(1999, 0.1f); // 199.9 real seconds = 1.999 scaled seconds
    EXPECT_TRUE(w.log.empty());
    // Two frames instead of one leave room for rounding in the summed time. The tolerance below is
    // likewise one frame and a little more.
    frames(2, 0.1f);
    ASSERT_THAT(w.log, ElementsAre("scaled"));
    EXPECT_NEAR(w.resumedAtReal - start, 200.0, 0.11);

    w.log.clear();
    const double realStart = Time::state().unscaledTime;
    w.startRoutine(w.realWait(2.0f));
    // 2.5 real seconds, but only 0.025 scaled ones, so this wait cannot be ending on scaled time.
    frames(25, 0.1f);
    ASSERT_THAT(w.log, ElementsAre("real"));
    EXPECT_NEAR(w.resumedAtReal - realStart, 2.0, 0.11);
}

TEST_F(RoutineTest, DeactivationEndsRoutinesAndReactivationDoesNotResumeThem) {
    Waiter& w = makeWaiter();
    w.startRoutine(w.ticker());
    frames(2);
    EXPECT_EQ(w.log.size(), 2u);
    // No frame runs between the two calls, so the routine has to end during the deactivation
    // itself.
    w.sceneObject().setActive(false);
    w.sceneObject().setActive(true);
    frames(3);
    EXPECT_EQ(w.log.size(), 2u);
    EXPECT_EQ(world->routines().size(), 0u);
}

TEST_F(RoutineTest, RoutineOfADestroyedComponentNeverResumes) {
    Waiter& w = makeWaiter();
    w.startRoutine(w.scaledWait(0.05f));
    // Destroys the component only; its object stays in the scene. The reference w is not used
    // after the next frame.
    world->destroy(w);
    frames(10);
    EXPECT_EQ(world->routines().size(), 0u);
    EXPECT_EQ(world->activeScene()->find("/W")->getComponent<Waiter>(), nullptr);
}

TEST_F(RoutineTest, NestedRoutinesAndRoutinesStartedFromRoutines) {
    Waiter& w = makeWaiter();
    w.startRoutine(w.parent());
    EXPECT_THAT(w.log, ElementsAre("parent.begin", "child.begin"));
    frames(1);
    EXPECT_THAT(w.log, ElementsAre("parent.begin", "child.begin", "child.end", "parent.end"));
    w.log.clear();
    w.startRoutine(w.starter());
    frames(1);
    // The inner routine runs to its first wait inside startRoutine, before its starter goes on. It
    // is not resumed again in the frame that started it.
    EXPECT_THAT(w.log, ElementsAre("inner.begin", "starter.after"));
    frames(1);
    EXPECT_THAT(w.log, ElementsAre("inner.begin", "starter.after", "inner.end"));
}

TEST_F(RoutineTest, StoppingByNameAndHandle) {
    Waiter& w = makeWaiter();
    RoutineHandle h = w.startRoutine(w.ticker());
    w.startRoutine("Ticker", w.ticker());
    frames(1);
    EXPECT_EQ(w.log.size(), 2u);
    // Both tickers ran in the frame before, giving two entries. With the named one gone the next
    // frame adds one, and after stopping the handle none.
    w.stopRoutine("Ticker");
    frames(1);
    EXPECT_EQ(w.log.size(), 3u);
    w.stopRoutine(h);
    frames(1);
    EXPECT_EQ(w.log.size(), 3u);
    EXPECT_FALSE(world->routines().isRunning(h));
}

TEST_F(RoutineTest, ThrowingRoutineIsLoggedAndEnds) {
    Waiter& w = makeWaiter();
    w.startRoutine("Bad", w.thrower());
    frames(2);
    EXPECT_TRUE(logged("boom in routine"));
    EXPECT_TRUE(logged("Waiter on '/W'"));
    EXPECT_EQ(world->routines().size(), 0u);
}

TEST_F(RoutineTest, ConditionWaitResumesTheFrameAfterItHolds) {
    Waiter& w = makeWaiter();
    bool flag = false;
    w.startRoutine(w.conditional(&flag));
    frames(3);
    EXPECT_TRUE(w.log.empty());
    flag = true;
    frames(1);
    EXPECT_THAT(w.log, ElementsAre("condition"));
}

TEST_F(RoutineTest, ZeroSecondWaitStillYieldsAFrame) {
    Waiter& w = makeWaiter();
    w.startRoutine(w.scaledWait(0.0f));
    EXPECT_TRUE(w.log.empty());
    frames(1);
    EXPECT_THAT(w.log, ElementsAre("scaled"));
}

TEST_F(RoutineTest, TimedWaitsEndInTimeOrderThenInTheOrderTheyBegan) {
    Waiter& w = makeWaiter();
    // Three equal waits with a shorter one begun in between, so neither start order nor time alone
    // gives the expected result.
    w.startRoutine(w.tagged(0.5f, "a"));
    w.startRoutine(w.tagged(0.5f, "b"));
    w.startRoutine(w.tagged(0.2f, "short, begun later"));
    w.startRoutine(w.tagged(0.5f, "c"));
    frames(60);
    EXPECT_THAT(w.log, ElementsAre("short, begun later", "a", "b", "c"));
}

TEST_F(RoutineTest, AStoppedWaitDoesNotWakeTheRoutineThatTakesItsPlace) {
    Waiter& w = makeWaiter();
    const RoutineHandle first = w.startRoutine(w.tagged(0.1f, "stopped"));
    w.stopRoutine(first);
    w.startRoutine(w.tagged(1.0f, "later")); // reuses the stopped routine's slot
    // Together with the 60 frames below this must cover 1 s, so these 20 last at least 0.25 s. A
    // leftover wake-up of the stopped 0.1 s wait would fall in here and resume the new routine too
    // early.
    frames(20);
    EXPECT_TRUE(w.log.empty());
    frames(60);
    EXPECT_THAT(w.log, ElementsAre("later"));
}

} // namespace
