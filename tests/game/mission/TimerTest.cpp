/*
 * Checks the level countdown at three depths: the text formatting alone, the hurry indicator for a
 * time left set by hand, and whole countdowns run through the gameplay scene. The scene tests open
 * the level, advance it with run, and then compare the timer's fields with the text and objects on
 * the canvas. Ticks come once per second of scaled time, so a test that changes the time scale
 * also changes how much real time a tick needs. Prefs that pick the level have to be written
 * before the scene opens.
 */
#include "game/mission/MissionSceneFixture.h"

using game::Timer;

namespace {

struct FormatCase {
    float seconds;
    bool withHours;
    const char* text;
};

class TimerFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(TimerFormat, ShowsMinutesAndSecondsOrHoursToo) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(Timer::formatTime(c.seconds, c.withHours), c.text) << c.seconds;
}

// 3725 s is 1 h, 2 min and 5 s, so it reads 02:05 without hours and 01:02:05 with them. 59.9996 s
// rounds up to 60.000 and gives 01:00, while 59.4 s stays below the minute and is cut to 59.
INSTANTIATE_TEST_SUITE_P(Cases, TimerFormat,
                         ::testing::Values(FormatCase{90, false, "01:30"}, FormatCase{89, false, "01:29"},
                                           FormatCase{0, false, "00:00"}, FormatCase{9, false, "00:09"},
                                           // whole hours are dropped without the hours part
                                           FormatCase{3725, false, "02:05"}, FormatCase{75, true, "00:01:15"},
                                           FormatCase{3725, true, "01:02:05"},
                                           // the hours part wraps at a day
                                           FormatCase{86405, true, "00:00:05"},
                                           // rounded to the millisecond, then each part truncated
                                           FormatCase{59.9996f, false, "01:00"}, FormatCase{59.4f, false, "00:59"},
                                           FormatCase{600, false, "10:00"}));

class TimerTest : public testing_support::MissionSceneFixture {};

// One call of the timer's formatting with a given time left: the state before it, and the flag,
// indicator and log expected after it.
struct HurryCase {
    const char* label;
    float timeLeft;
    bool hurryBefore;
    bool hurryAfter;
    bool indicatorShown; // the indicator starts hidden, or shown when hurryBefore
    bool hideLogged;
};

class TimerHurryWindow : public TimerTest, public ::testing::WithParamInterface<HurryCase> {};

// Formatting the time also updates the indicator, so the window can be tested by setting
// CurrentTime and calling it directly, without waiting for ticks.
TEST_P(TimerHurryWindow, ShowsTheIndicatorAboveOneAndUpToTenSeconds) {
    const HurryCase& c = GetParam();
    openGamePlay();
    timer->isHurry = c.hurryBefore;
    at("/Canvas/Hurry").setActive(c.hurryBefore);
    timer->CurrentTime = c.timeLeft;
    // Drops what opening the scene logged, so a hide message found below comes from the one call
    // under test.
    capture->clear();
    timer->GetTImeValueFormated();
    EXPECT_EQ(timer->isHurry, c.hurryAfter);
    EXPECT_EQ(active("/Canvas/Hurry"), c.indicatorShown);
    EXPECT_EQ(logged("Hide HurryTrue"), c.hideLogged);
}

// The window is open at 1 and closed at 10: 1.5 and 10 show the indicator, 1 and 10.5 do not. The
// hide message is expected only when a shown indicator goes at 1 s or less; leaving through the
// top, at 11 s, hides it without a message.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerHurryWindow,
    ::testing::Values(HurryCase{"tenSecondsShows", 10, false, true, true, false},
                      HurryCase{"justAboveTenStaysHidden", 10.5f, false, false, false, false},
                      HurryCase{"aboveTenHides", 11, true, false, false, false},
                      HurryCase{"justAboveOneShows", 1.5f, false, true, true, false},
                      HurryCase{"oneSecondHides", 1, true, false, false, true},
                      HurryCase{"oneSecondHiddenStaysHidden", 1, false, false, false, false},
                      HurryCase{"shownStaysShown", 5, true, true, true, false},
                      HurryCase{"zeroHides", 0, true, false, false, true}),
    [](const auto& info) { return std::string(info.param.label); });

// Follows 90 s down: 79 ticks leave 11 with no indicator, the 80th leaves 10 and shows it, the
// 89th leaves 1 and hides it, and the 90th reaches 0 and fails the level.
TEST_F(TimerTest, ALevelOfOneAndAHalfMinutesCountsDownAndFailsOnTheTickThatReachesZero) {
    openGamePlay(false);
    EXPECT_EQ(shown("/Canvas/TimerText"), "01:30");
    run(1.0f);
    EXPECT_EQ(shown("/Canvas/TimerText"), "01:29");
    EXPECT_EQ(timer->formatedTime, "01:29");
    run(78.0f);
    EXPECT_EQ(shown("/Canvas/TimerText"), "00:11");
    EXPECT_FALSE(active("/Canvas/Hurry"));
    run(1.0f);
    EXPECT_EQ(shown("/Canvas/TimerText"), "00:10");
    EXPECT_TRUE(active("/Canvas/Hurry"));
    run(8.0f);
    EXPECT_EQ(shown("/Canvas/TimerText"), "00:02");
    EXPECT_TRUE(active("/Canvas/Hurry"));
    run(1.0f);
    EXPECT_EQ(shown("/Canvas/TimerText"), "00:01");
    EXPECT_FALSE(active("/Canvas/Hurry"));
    EXPECT_FALSE(logged("Time's Up"));
    EXPECT_EQ(game::GameManager::levelCompleteStatus, game::LevelCompleteStatus::Successful);
    run(1.0f);
    EXPECT_EQ(shown("/Canvas/TimerText"), "00:00");
    EXPECT_TRUE(logged("Time's Up . . . . .. . . . .  ."));
    EXPECT_EQ(game::GameManager::levelCompleteStatus, game::LevelCompleteStatus::Fail);
    EXPECT_TRUE(active("/Canvas/Failed"));
    // Running out cancels the repeating tick but leaves isRunning true, so the flag alone does not
    // tell whether the timer is still counting.
    EXPECT_FALSE(timer->isInvoking("TimerTickMS"));
    EXPECT_TRUE(timer->isRunning);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);
}

TEST_F(TimerTest, AfterTimeIsUpResumeDoesNothingAndStartRestarts) {
    openGamePlay(false);
    // StartTimer takes minutes: 1/60 is a single second, so the first tick already ends the time.
    timer->StartTimer(1.0f / 60.0f);
    run(1.0f);
    ASSERT_TRUE(logged("Time's Up"));
    timer->ResumeTimer();
    EXPECT_FALSE(timer->isInvoking("TimerTickMS"));
    timer->StartTimer(1.0f);
    EXPECT_TRUE(timer->isInvoking("TimerTickMS"));
    EXPECT_EQ(shown("/Canvas/TimerText"), "01:00");
}

// Time left is 90 - 2 = 88 at the pause and is still 88 five seconds later. Had the second
// ResumeTimer added another tick, the next second would take off two and leave 86 instead of 87.
TEST_F(TimerTest, PauseKeepsTheTimeLeftAndResumeGoesOnFromIt) {
    openGamePlay(false);
    run(2.0f);
    timer->PauseTimer();
    EXPECT_FALSE(timer->isRunning);
    run(5.0f);
    EXPECT_FLOAT_EQ(timer->CurrentTime, 88.0f);
    EXPECT_EQ(shown("/Canvas/TimerText"), "01:28");
    timer->StopTimer(); // already stopped: nothing changes
    timer->ResumeTimer();
    timer->ResumeTimer(); // already running: no second tick
    run(1.0f);
    EXPECT_FLOAT_EQ(timer->CurrentTime, 87.0f);
    timer->ResetTimer();
    // The reset goes to 30 s, not back to the 90 s the level started with.
    EXPECT_FLOAT_EQ(timer->CurrentTime, 30.0f);
    EXPECT_EQ(shown("/Canvas/TimerText"), "01:27"); // the text follows at the next tick
    run(1.0f);
    EXPECT_EQ(shown("/Canvas/TimerText"), "00:29");
}

// The part of a second spent on the objective screen still counts: 0.1 + 0.75 = 0.85 s brings no
// tick, and another 0.25 s makes 1.1 s and brings the first.
TEST_F(TimerTest, TheObjectiveScreenSlowsTheTimerAHundredTimes) {
    openGamePlay(true); // starts paused on the objective screen
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);
    run(10.0f); // 10 s of real time: 0.1 s of the limit
    EXPECT_FLOAT_EQ(timer->CurrentTime, 90.0f);
    manager->objectiveOkClickListener();
    run(0.75f);
    EXPECT_FLOAT_EQ(timer->CurrentTime, 90.0f);
    run(0.25f); // 0.1 + 0.75 + 0.25 > 1: the first tick has come
    EXPECT_FLOAT_EQ(timer->CurrentTime, 89.0f);
}

TEST_F(TimerTest, ALevelOfNineSecondsShowsTheIndicatorOnlyAfterTheFirstFiveSeconds) {
    engine::Prefs::setInt("SelectedLevel", 2);
    openGamePlay(false);
    EXPECT_EQ(shown("/Canvas/TimerText"), "00:09");
    // These ticks leave 8, 7, 6 and 5 s, all inside the one-to-ten window, yet the indicator has
    // to stay hidden because the level has only just begun.
    for (int tick = 1; tick <= 4; ++tick) {
        run(1.0f);
        EXPECT_FALSE(active("/Canvas/Hurry")) << "tick " << tick;
    }
    run(2.0f);
    EXPECT_EQ(shown("/Canvas/TimerText"), "00:03");
    EXPECT_TRUE(active("/Canvas/Hurry"));
    run(2.0f);
    EXPECT_FALSE(active("/Canvas/Hurry")); // 00:01
}

// A missing text is reported in the log and does not stop the countdown, which still goes from 90
// to 89.
TEST_F(TimerTest, ATickWithoutItsTextReportsIt) {
    openGamePlay(false);
    timer->TimerText.reset();
    run(1.0f);
    EXPECT_TRUE(logged("Timer Text Missing!!!"));
    EXPECT_FLOAT_EQ(timer->CurrentTime, 89.0f);
}

} // namespace
