/*
 * Counts a level's time down and reports failure to the game manager when it runs out.
 * StartTimer() schedules TimerTickMS() by name; each tick subtracts Interval, shows the rest and
 * lets TimeOver() check for the end. isRunning guards against a second repeat being scheduled
 * beside the first. Formatting the time also switches the hurry indicator, so
 * GetTImeValueFormated() is more than a getter.
 */
#include "game/mission/Timer.h"

#include "engine/data/Reflection.h"
#include "engine/log/Console.h"
#include "game/mission/GameManager.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace game {

namespace {

// At least two digits, the sign in front of them ("-01").
void appendPart(std::string& out, long long part) {
    char buffer[24];
    // The sign is written separately because %02lld counts it in the width: -1 would come out as
    // "-1".
    std::snprintf(buffer, sizeof buffer, part < 0 ? "-%02lld" : "%02lld", std::llabs(part));
    out += buffer;
}

} // namespace

void Timer::describe(engine::TypeBuilder<Timer>& t) {
    t.field("MaxTime", &Timer::MaxTime)
        .field("CurrentTime", &Timer::CurrentTime)
        .field("Interval", &Timer::Interval)
        .field("TimerText", &Timer::TimerText)
        .field("HurryText", &Timer::HurryText)
        .field("isCheckPointFormat", &Timer::isCheckPointFormat)
        .state("formatedTime", &Timer::formatedTime)
        .state("isHurry", &Timer::isHurry)
        .state("isRunning", &Timer::isRunning)
        .method("StartTimer", &Timer::StartTimer)
        .method("PauseTimer", &Timer::PauseTimer)
        .method("StopTimer", &Timer::StopTimer)
        .method("ResumeTimer", &Timer::ResumeTimer)
        .method("ResetTimer", &Timer::ResetTimer)
        .method("TimerTickMS", &Timer::TimerTickMS)
        .method("TimeOver", &Timer::TimeOver)
        .method("InitHuury", &Timer::InitHuury)
        .method("HideHurry", &Timer::HideHurry);
}

void Timer::awake() { Instance = this; }

void Timer::start() {
    if (HurryText) HurryText->setActive(false);
    // The indicator cannot show during the timer's first five seconds.
    isHurry = true;
    invoke("InitHuury", 5.0f);
}

// Takes minutes and keeps seconds: 1.5 becomes 90, shown as "01:30". A running repeat is cancelled
// first, since two of them would subtract Interval twice as often.
void Timer::StartTimer(float startTime) {
    if (isRunning) cancelInvoke("TimerTickMS");
    invokeRepeating("TimerTickMS", Interval, Interval);
    isRunning = true;
    CurrentTime = startTime * 60.0f;
    TimerText->setText(GetTImeValueFormated());
}

// CurrentTime is kept, so ResumeTimer() goes on from the same value, also after StopTimer().
void Timer::PauseTimer() {
    if (!isRunning) return;
    isRunning = false;
    cancelInvoke("TimerTickMS");
}

void Timer::StopTimer() { PauseTimer(); }

void Timer::ResumeTimer() {
    if (isRunning) return;
    invokeRepeating("TimerTickMS", Interval, Interval);
    isRunning = true;
}

// Changes only the number, and takes MaxTime as seconds; the text follows at the next tick.
void Timer::ResetTimer() { CurrentTime = MaxTime; }

void Timer::TimerTickMS() {
    CurrentTime -= Interval;
    formatedTime = GetTImeValueFormated();
    if (TimerText) TimerText->setText(formatedTime);
    else engine::Console::error("Timer Text Missing!!!");
    TimeOver();
}

std::string Timer::formatTime(float seconds, bool withHours) {
    // A time span of whole milliseconds, rounded half away from zero; each part truncates.
    const long long ms = std::llround(static_cast<double>(seconds) * 1000.0);
    // 3725 seconds give 1, 2 and 5: "01:02:05", or "02:05" without hours, where the full hour is
    // dropped. Hours wrap at 24, and a negative time puts the sign on each nonzero part.
    const long long hours = ms / 3600000 % 24;
    const long long minutes = ms / 60000 % 60;
    const long long secs = ms / 1000 % 60;
    std::string out;
    if (withHours) {
        appendPart(out, hours);
        out += ':';
    }
    appendPart(out, minutes);
    out += ':';
    appendPart(out, secs);
    return out;
}

std::string Timer::GetTImeValueFormated() {
    std::string text = formatTime(CurrentTime, isCheckPointFormat);
    const float t = CurrentTime;
    // isHurry makes each switch happen once. With ticks of one second, 10 shows the indicator, 9
    // to 2 change nothing and 1 hides it.
    if (t <= 1.0f && isHurry) {
        engine::Console::log(std::string("Hide Hurry") + (isHurry ? "True" : "False"));
        HideHurry();
    } else if (t > 1.0f && t <= 10.0f && !isHurry) {
        isHurry = true;
        if (HurryText) HurryText->setActive(true);
    } else if (t > 10.0f && isHurry) {
        HideHurry();
    }
    return text;
}

void Timer::TimeOver() {
    if (CurrentTime > 0.0f) return;
    engine::Console::log("Time's Up . . . . .. . . . .  .");
    // Without this the next tick would find the time still at or below zero and fail the level
    // again.
    cancelInvoke("TimerTickMS");
    // isRunning stays set: a later ResumeTimer() does nothing.
    GameManager::Instance->levelFailed();
}

// From here on the indicator may show; with 10 seconds or less left it appears the next time the
// value is formatted.
void Timer::InitHuury() { isHurry = false; }

void Timer::HideHurry() {
    if (HurryText) HurryText->setActive(false);
    isHurry = false;
}

} // namespace game
