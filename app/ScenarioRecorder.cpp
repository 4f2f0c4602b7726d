/*
 * Collects a run in memory as script lines and writes them to the file in one go at save or
 * destruction. Input and click callbacks each add a line, while frames without input are only
 * counted, then written as one "frames N" line as soon as something else has to be recorded. That
 * flush inside line() is what keeps input and frames in their true order.
 */
#include "app/ScenarioRecorder.h"

#include "engine/input/InputActionPhase.h"
#include "engine/input/Key.h"
#include "engine/log/Console.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"

#include <cstdio>
#include <fstream>

namespace app {

namespace {

// Shortest text that reads back as the same float.
std::string number(float v) {
    char buffer[32];
    // Nine significant digits tell any two floats apart, so 0.1f is written as 0.100000001 and
    // reads back unchanged. The longest results, such as -1.17549435e-38, fit the buffer easily.
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
    return buffer;
}

std::string value(engine::InputValue v) {
    return v.kind == engine::InputValueKind::Vector2 ? number(v.v.x) + "," + number(v.v.y) : number(v.v.x);
}

std::string scriptWord(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Mirrors the escapes splitScenarioLine undoes: a"b becomes "a\"b". A raw newline would
        // end the script line, so it is written as \n.
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') out += "\\n";
        else out += c;
    }
    return out + "\"";
}

} // namespace

ScenarioRecorder::ScenarioRecorder(std::filesystem::path file, std::uint32_t seed) : file_(std::move(file)) {
    // Written before the observers are attached, so the seed precedes any recorded input.
    line("# A run recorded by ridgeline --record; replay it with --headless --scenario.");
    line("seed " + std::to_string(seed));
    engine::Input::setObserver(this);
    engine::ui::setClickObserver([this](engine::SceneObject& target) { line("click " + scriptWord(target.path())); });
}

ScenarioRecorder::~ScenarioRecorder() {
    // Both observers point at this object, so they are detached before it goes away and before the
    // last lines are saved.
    engine::Input::setObserver(nullptr);
    engine::ui::setClickObserver(nullptr);
    std::string error;
    if (!saved_ && !save(error)) engine::Console::error(error);
}

void ScenarioRecorder::flushFrames() {
    if (pendingFrames_ > 0) lines_.push_back("frames " + std::to_string(pendingFrames_));
    pendingFrames_ = 0;
}

void ScenarioRecorder::line(std::string text) {
    flushFrames();
    lines_.push_back(std::move(text));
}

void ScenarioRecorder::started(const std::string& scene) {
    // `start` runs the first frame itself: its time goes before it.
    startPending_ = scene;
}

void ScenarioRecorder::frame(float dt) {
    // Counted frames ran with the old time, so line() writes them before the new dt. Since dt_
    // begins at -1, a first frame of 0.25 writes "dt 0.25"; with a start pending, "start" follows,
    // and three more equal frames wait as "frames 3".
    if (dt != dt_) {
        line("dt " + number(dt));
        dt_ = dt;
    }
    if (startPending_) {
        line("start " + scriptWord(*startPending_));
        startPending_.reset();
        return;
    }
    ++pendingFrames_;
}

bool ScenarioRecorder::save(std::string& error) {
    flushFrames();
    saved_ = true;
    std::ofstream out(file_, std::ios::trunc);
    for (const auto& l : lines_) out << l << '\n';
    // Forces buffered text out now, so a failed write shows in the stream state tested next.
    out.flush();
    if (!out) {
        error = "cannot write the recording " + file_.string();
        return false;
    }
    return true;
}

void ScenarioRecorder::key(engine::Key key, bool down) {
    line(std::string("key ") + engine::keyName(key) + (down ? " down" : " up"));
}
void ScenarioRecorder::mouseDelta(engine::Vector2 delta) { line("mouse " + number(delta.x) + "," + number(delta.y)); }
void ScenarioRecorder::scroll(engine::Vector2 notches) { line("scroll " + number(notches.x) + "," + number(notches.y)); }
void ScenarioRecorder::axis(std::string_view name, float v) { line("axis " + scriptWord(name) + " " + number(v)); }
void ScenarioRecorder::onScreenControl(std::string_view name, engine::InputValue v) {
    line("control " + scriptWord(name) + " " + value(v));
}
void ScenarioRecorder::action(std::string_view name, engine::InputActionPhase phase, engine::InputValue v) {
    line("action " + scriptWord(name) + " " + engine::inputActionPhaseName(phase) + " " + value(v));
}
void ScenarioRecorder::releaseAll() { line("release-all"); }

} // namespace app
