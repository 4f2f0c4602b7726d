#pragma once

#include "engine/data/Describe.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

// The mission timer: counts a level's limit down in whole ticks of scaled time, shows the time
// left, shows the hurry indicator in the last ten seconds and fails the level when time is up.
class Timer : public engine::Behaviour {
public:
    static inline engine::Ref<Timer> Instance;

    float MaxTime = 0.0f;     // what ResetTimer() restores
    float CurrentTime = 0.0f; // seconds left
    float Interval = 1.0f;    // the tick's period and the seconds each tick takes off
    std::string formatedTime;
    engine::Ref<engine::Text> TimerText; // required
    engine::Ref<engine::SceneObject> HurryText; // optional
    bool isHurry = false;
    bool isRunning = false;
    bool isCheckPointFormat = false; // hours:minutes:seconds instead of minutes:seconds

    static void describe(engine::TypeBuilder<Timer>& t);

    // On creation.
    void awake() override;
    // Once before the first frame.
    void start() override;

    // Counts down from `startTime` minutes.
    void StartTimer(float startTime);
    void PauseTimer();
    void StopTimer();
    void ResumeTimer();
    // The time left becomes MaxTime; the text follows at the next tick.
    void ResetTimer();
    // One tick, run as the repeating scheduled call "TimerTickMS".
    void TimerTickMS();
    // The time left as text; also shows or hides the hurry indicator.
    std::string GetTImeValueFormated();
    void TimeOver();
    void InitHuury();
    void HideHurry();

    // "mm:ss", or "hh:mm:ss" with the hours part, of `seconds` rounded to the millisecond.
    static std::string formatTime(float seconds, bool withHours);
};

} // namespace game
