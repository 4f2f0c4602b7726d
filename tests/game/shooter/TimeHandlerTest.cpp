/*
 * Checks how the time handler turns direct calls and input callbacks into the engine's global time
 * scale. The handler keeps a current scale and a paused flag, and the tests compare both with
 * Time::timeScale() after each step.
 */
#include "support/WorldFixture.h"

#include "engine/input/CallbackContext.h"
#include "game/shooter/TimeHandler.h"

using engine::InputActionPhase;
using engine::Time;
using game::TimeHandler;

namespace {

class TimeHandlerTest : public testing_support::WorldFixture {
protected:
    // Created on first use and then reused, so repeated calls in one test reach the same
    // component; the object belongs to the world.
    TimeHandler& handler() {
        if (!handler_) handler_ = &world->createObject("Time").addComponent<TimeHandler>();
        return *handler_;
    }
    static engine::CallbackContext phase(InputActionPhase p) {
        engine::CallbackContext context;
        context.phase = p;
        return context;
    }
    TimeHandler* handler_ = nullptr;
};

TEST_F(TimeHandlerTest, PauseHoldsTimeAndUnpauseRestoresTheCurrentScale) {
    TimeHandler& h = handler();
    h.Change(0.5f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    h.Toggle();
    EXPECT_TRUE(h.paused);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    // Increasing while paused changes the scale at once, whether paused or not.
    h.Increase(0.2f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.7f);
    EXPECT_TRUE(h.paused);
    h.Toggle();
    EXPECT_FALSE(h.paused);
    // Unpausing applies the scale as it stands now, 0.5 + 0.2 = 0.7, not the 0.5 in force when the
    // pause began.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.7f);
}

TEST_F(TimeHandlerTest, InputStepsAreClampedAndActOnlyWhenPerformed) {
    TimeHandler& h = handler();
    h.increment = 0.3f;
    for (const InputActionPhase p : {InputActionPhase::Started, InputActionPhase::Cancelled}) {
        h.OnDecrease(phase(p));
        h.OnToggle(phase(p));
    }
    // Had a decrease acted in either phase, the scale would have dropped to 0.7 or lower.
    EXPECT_FLOAT_EQ(h.current, 1.0f);
    EXPECT_FALSE(h.paused);

    h.OnIncrease(phase(InputActionPhase::Performed));
    EXPECT_FLOAT_EQ(h.current, 1.0f) << "never above 1";
    // The steps run 1.0, 0.7, 0.4, 0.1, and the fourth would give -0.2 but stops at 0.
    for (int i = 0; i < 4; ++i) h.OnDecrease(phase(InputActionPhase::Performed));
    EXPECT_FLOAT_EQ(h.current, 0.0f) << "never below 0";
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    h.OnIncrease(phase(InputActionPhase::Performed));
    // One step up from 0 gives 0.3, which shows that the clamped value is what was stored; from
    // -0.2 it would be 0.1.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
    h.OnToggle(phase(InputActionPhase::Performed));
    EXPECT_TRUE(h.paused);
}

} // namespace
