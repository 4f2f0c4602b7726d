/*
 * Turns one script line, already split into words, into injected input, an interface click or a
 * changed network state. applyDeviceCommand picks the handler by the first word, and each handler
 * checks its words before it changes anything in the engine, so a Bad result leaves input as it
 * was. Failed is kept for a well-formed line that the running game did not take; its message is
 * phrased to follow the word "expected".
 */
#include "app/ScenarioDevices.h"

#include "engine/input/Input.h"
#include "engine/input/InputActionPhase.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"

#include <cstdlib>

namespace app {

namespace {

// The whole text must be the number: "1.5x" stops at the x and fails. Empty text needs its own
// test, because strtof then leaves end on the terminator, which looks like a complete read.
bool parseFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && *end == '\0';
}

DeviceResult key(const std::vector<std::string>& w, std::string& message, const std::function<void()>& stepFrame) {
    if (w.size() != 3 || (w[2] != "down" && w[2] != "up" && w[2] != "press")) {
        message = "expected: key KEY down|up|press";
        return DeviceResult::Bad;
    }
    if (!engine::Input::isKeyName(w[1])) {
        message = "unknown key \"" + w[1] + "\"";
        return DeviceResult::Bad;
    }
    // The release is injected only after stepFrame returns, so a whole frame runs with the key
    // down; without the step between them no frame would see the press.
    if (w[2] == "press") {
        engine::Input::injectKey(w[1], true);
        stepFrame();
        engine::Input::injectKey(w[1], false);
    } else {
        engine::Input::injectKey(w[1], w[2] == "down");
    }
    return DeviceResult::Done;
}

DeviceResult action(const std::vector<std::string>& w, std::string& message) {
    engine::InputActionPhase phase;
    // The verb is w[0], so three words mean no value and four mean one. The size test comes first
    // because w[2] may not exist.
    if ((w.size() != 3 && w.size() != 4) || !engine::parseInputActionPhase(w[2], phase)) {
        message = "expected: action NAME started|performed|cancelled [VALUE | X,Y]";
        return DeviceResult::Bad;
    }
    bool delivered;
    if (w.size() == 3) {
        delivered = engine::Input::injectAction(w[1], phase);
    } else if (const auto comma = w[3].find(','); comma != std::string::npos) {
        // Splits at the first comma: "1,-2" gives x 1 and y -2, while "1,2,3" leaves "2,3" for y
        // and is refused, as is "1,".
        float x, y;
        if (!parseFloat(w[3].substr(0, comma), x) || !parseFloat(w[3].substr(comma + 1), y)) {
            message = "expected a value X,Y, found \"" + w[3] + "\"";
            return DeviceResult::Bad;
        }
        delivered = engine::Input::injectAction(w[1], phase, engine::Vector2{x, y});
    } else {
        float v;
        if (!parseFloat(w[3], v)) {
            message = "expected a number, found \"" + w[3] + "\"";
            return DeviceResult::Bad;
        }
        delivered = engine::Input::injectAction(w[1], phase, v);
    }
    if (!delivered) {
        message = "action \"" + w[1] + "\" to be handled";
        return DeviceResult::Failed;
    }
    return DeviceResult::Done;
}

DeviceResult axis(const std::vector<std::string>& w, std::string& message) {
    float v;
    if (w.size() != 3 || !parseFloat(w[2], v)) {
        message = "expected: axis NAME VALUE";
        return DeviceResult::Bad;
    }
    engine::Input::setAxis(w[1], v);
    return DeviceResult::Done;
}

DeviceResult click(engine::World& world, const std::vector<std::string>& w, std::string& message) {
    if (w.size() != 2) {
        message = "expected: click PATH";
        return DeviceResult::Bad;
    }
    engine::SceneObject* target = world.findPath(w[1]);
    if (!target) {
        message = "no object at \"" + w[1] + "\"";
        return DeviceResult::Bad;
    }
    // Asked before the click is sent: a non-empty answer is the reason shown in the message, and
    // the target then gets no click.
    if (const std::string blocker = engine::ui::clickBlocker(*target); !blocker.empty()) {
        message = "a click on " + w[1] + " to be handled (" + blocker + ")";
        return DeviceResult::Failed;
    }
    engine::ui::click(*target);
    return DeviceResult::Done;
}

} // namespace

DeviceResult applyDeviceCommand(engine::World& world, const std::vector<std::string>& words, std::string& message,
                                const std::function<void()>& stepFrame) {
    // The caller must pass at least the verb; an empty list has no words[0].
    const std::string& cmd = words[0];
    if (cmd == "click") return click(world, words, message);
    if (cmd == "key") return key(words, message, stepFrame);
    if (cmd == "action") return action(words, message);
    if (cmd == "axis") return axis(words, message);
    if (cmd == "network") {
        engine::NetworkReachability r;
        if (words.size() != 2 || !engine::Platform::parseReachability(words[1], r)) {
            message = "expected: network none|carrier|local";
            return DeviceResult::Bad;
        }
        engine::Platform::current().setInternetReachability(r);
        return DeviceResult::Done;
    }
    message = "'" + cmd + "' is not available in this build";
    return DeviceResult::Bad;
}

// When there is no shown text, the caller's string keeps its old content.
bool readShownText(const engine::SceneObject& object, std::string& text) {
    if (auto shown = engine::ui::shownText(object)) {
        text = *shown;
        return true;
    }
    return false;
}

} // namespace app
