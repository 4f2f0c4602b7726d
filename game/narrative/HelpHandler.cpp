/*
 * Walks the player through a list of buttons by showing a copy of each on an overlay.
 * startTutorial() resets the counters, setNextKeyTutorialScreen() builds the copy for the current
 * step, and its click comes back through tutorialBtnClicked(), which counts presses, fires the
 * step's event and either builds the next step or finishes. update() pulses the copy's scale when
 * the step asks for it. A stored preference marks the tutorial as done and keeps startTutorial()
 * from running it again.
 */
#include "game/narrative/HelpHandler.h"

#include "engine/data/SceneLoader.h"
#include "engine/log/Console.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/app/AuthoredList.h"
#include "game/app/PrefsConstants.h"

#include <stdexcept>

namespace game {

namespace {

// `what` names the object's role in the message, so an authoring mistake can be traced to the
// button's parent, grandparent or copy.
engine::RectTransform& rectOf(engine::Transform& t, const char* what) {
    auto* rect = dynamic_cast<engine::RectTransform*>(&t);
    if (!rect) throw std::runtime_error(std::string("the tutorial button's ") + what + " '" + t.sceneObject().name() +
                                        "' is not an interface object (it has no rectangle)");
    return *rect;
}

// Throws at the root of a hierarchy, where there is no parent rectangle to copy.
engine::Transform& parentOf(engine::Transform& t, const char* what) {
    if (!t.parent()) throw std::runtime_error("the tutorial button '" + t.sceneObject().name() + "' has no " + what);
    return *t.parent();
}

} // namespace

void TutorialBtnsSequence::describe(engine::TypeBuilder<TutorialBtnsSequence>& t) {
    t.field("btn", &TutorialBtnsSequence::btn)
        .field("isToBreakAfterPress", &TutorialBtnsSequence::isToBreakAfterPress)
        .field("isToCopyFirstParentRect", &TutorialBtnsSequence::isToCopyFirstParentRect)
        .field("isToCopySecondParentRect", &TutorialBtnsSequence::isToCopySecondParentRect)
        .field("isToPressMore", &TutorialBtnsSequence::isToPressMore)
        .field("pressCount", &TutorialBtnsSequence::pressCount)
        .field("isToPopUp", &TutorialBtnsSequence::isToPopUp)
        .field("limitOfScale", &TutorialBtnsSequence::limitOfScale)
        .field("speedOfScaling", &TutorialBtnsSequence::speedOfScaling)
        .field("onReach", &TutorialBtnsSequence::onReach);
}

void HelpHandler::describe(engine::TypeBuilder<HelpHandler>& t) {
    t.field("isToShowHelp", &HelpHandler::isToShowHelp)
        .field("grandParent", &HelpHandler::grandParent)
        .field("firstParent", &HelpHandler::firstParent)
        .field("secondParent", &HelpHandler::secondParent)
        .field("tutorialBtnsSequence", &HelpHandler::tutorialBtnsSequence)
        .field("onTutorialComplete", &HelpHandler::onTutorialComplete)
        .state("isStartMoving", &HelpHandler::isStartMoving)
        .state("limitReached", &HelpHandler::limitReached)
        .state("tutorialIndex", &HelpHandler::tutorialIndex)
        .state("currentPressCount", &HelpHandler::currentPressCount)
        .state("limitOfScale", &HelpHandler::limitOfScale)
        .state("speedOfScalling", &HelpHandler::speedOfScalling)
        .state("originalSize", &HelpHandler::originalSize)
        .state("btnClone", &HelpHandler::btnClone)
        .readOnly("IsTutorialCompleted", &HelpHandler::IsTutorialCompleted)
        .method("startTutorial", &HelpHandler::startTutorial)
        .method("pauseTutorial", &HelpHandler::pauseTutorial)
        .method("resumeTutorial", &HelpHandler::resumeTutorial)
        .method("tutorialBtnClicked", &HelpHandler::tutorialBtnClicked)
        .method("setNextKeyTutorialScreen", &HelpHandler::setNextKeyTutorialScreen)
        .method("tutorialCompleted", &HelpHandler::tutorialCompleted);
}

void HelpHandler::awake() {
    Instance = this;
    // Designers skip the tutorial while authoring unless they ask for it; devices ignore the switch.
    if (engine::Platform::current().isAuthoring() && !isToShowHelp)
        engine::Prefs::set(PrefsConstants::HELP_COMPLETED, 1);
}

bool HelpHandler::IsTutorialCompleted() const { return engine::Prefs::get(PrefsConstants::HELP_COMPLETED) == 1; }

// Depends on tutorialIndex naming an authored step: startTutorial() sets it to 0 and
// tutorialBtnClicked() raises it only when another step follows.
const TutorialBtnsSequence& HelpHandler::CurrentTutorialSequence() const {
    return authoredEntry(tutorialBtnsSequence, tutorialIndex, "tutorial step");
}

void HelpHandler::startTutorial() {
    if (IsTutorialCompleted()) return;
    tutorialIndex = 0;
    // Starts at 1 because it holds the number of the press being waited for, not of presses made.
    currentPressCount = 1;
    grandParent->setActive(true);
    setNextKeyTutorialScreen();
}

// Only the overlay's active flag changes. The step, the press count and the copy are kept, so
// resumeTutorial() carries on from the same place.
void HelpHandler::pauseTutorial() { grandParent->setActive(false); }

void HelpHandler::resumeTutorial() { grandParent->setActive(true); }

void HelpHandler::setNextKeyTutorialScreen() {
    const TutorialBtnsSequence& step = CurrentTutorialSequence();
    // The previous step's copy goes first, so the overlay holds one tutorial button at a time.
    destroyClone();

    engine::SceneObject& real = *step.btn;
    engine::Transform* holder = &grandParent->transform();
    // The holders stand in for the real button's ancestors so that the copy gets the same layout
    // around it. With the first flag, secondParent takes the parent's rectangle and holds the
    // copy. With the second, firstParent takes the parent's, secondParent the grandparent's, and
    // firstParent holds the copy. If both flags are set the first wins; with neither, the copy
    // sits directly under grandParent.
    if (step.isToCopyFirstParentRect) {
        setRect(*secondParent, rectOf(parentOf(real.transform(), "parent"), "parent"));
        holder = &*secondParent;
    } else if (step.isToCopySecondParentRect) {
        engine::Transform& parent = parentOf(real.transform(), "parent");
        setRect(*firstParent, rectOf(parent, "parent"));
        setRect(*secondParent, rectOf(parentOf(parent, "grandparent"), "grandparent"));
        holder = &*firstParent;
    }

    engine::SceneObject& copy = engine::instantiate(real, holder);
    btnClone = copy;
    if (step.isToPopUp) {
        // Despite its name this refers to the live rectangle of the copy, which update() rescales;
        // it is not a saved size.
        originalSize = rectOf(copy.transform(), "copy");
        speedOfScalling = step.speedOfScaling;
        limitOfScale = step.limitOfScale;
        isStartMoving = true;
    }
    auto* button = copy.getComponentInChildren<engine::Button>(true);
    if (!button) throw std::runtime_error("the tutorial button '" + real.name() + "' has no button on itself or a child");
    // The copy is the one thing to press while the overlay is up: the menus' keys reach it even
    // when the real button is kept out of their way during play.
    button->navigation.mode = engine::NavigationMode::Automatic;
    // The listener holds a Ref and tests it before the call, so a click that arrives after this
    // handler is gone does nothing.
    engine::Ref<HelpHandler> self = this;
    button->onClick.addListener([self] {
        if (self) self->tutorialBtnClicked();
    });
    // The real button may be inactive at this point of the game, but its copy has to be visible to
    // be pressed.
    if (!copy.activeSelf()) copy.setActive(true);
}

// The scale changes by a fixed step per frame, not per second. With a limit of 1.2 and a speed of
// 0.01, it grows for 20 frames from 1.0 and then shrinks for 20.
void HelpHandler::update() {
    if (!isStartMoving || !originalSize) return;
    engine::RectTransform& rect = *originalSize;
    const engine::Vector3 s = rect.localScale();
    // Steps of 0.01 add up to 1.1999999 after 20 frames in floats: the limits allow for that, so
    // the pulse takes the 20 frames its settings say.
    constexpr float slack = 1e-4f;
    const engine::Vector3 step(speedOfScalling, speedOfScalling, speedOfScalling);
    if (limitReached) {
        rect.setLocalScale(s - step);
        // The test follows the step, so the direction turns on the next frame. Looking at x is
        // enough because the three axes change by the same amount.
        if (rect.localScale().x <= 1.0f + slack) limitReached = false;
    } else {
        rect.setLocalScale(s + step);
        if (rect.localScale().x >= limitOfScale - slack) limitReached = true;
    }
}

void HelpHandler::tutorialBtnClicked() {
    const TutorialBtnsSequence& step = CurrentTutorialSequence();
    // With a pressCount of 3, the first press raises the counter to 2 and the second to 3; the
    // third fails this test and completes the step.
    if (step.isToPressMore && currentPressCount < step.pressCount) {
        ++currentPressCount;
        return;
    }
    // Pausing comes before the event, so an event that calls resumeTutorial() is not undone by it.
    if (step.isToBreakAfterPress) pauseTutorial();
    isStartMoving = false;
    // tutorialIndex still names the finished step while its event runs.
    step.onReach.invoke();
    // With 4 steps, finishing index 3 ends the tutorial, so the index never moves past the list.
    if (tutorialIndex + 1 >= static_cast<int>(tutorialBtnsSequence.size())) {
        tutorialCompleted();
        return;
    }
    ++tutorialIndex;
    currentPressCount = 1;
    // Also reached after a break: the next copy is built while the overlay is switched off and is
    // ready when resumeTutorial() shows it.
    setNextKeyTutorialScreen();
}

// The completion event runs first, while the last copy and the preference are still as they were;
// the stored 1 then makes later startTutorial() calls return at once.
void HelpHandler::tutorialCompleted() {
    onTutorialComplete.invoke();
    destroyClone();
    grandParent->setActive(false);
    engine::Prefs::set(PrefsConstants::HELP_COMPLETED, 1);
    engine::Console::log("Tutorial Completed");
}

// These values are relative to a parent, so a holder matches its source on screen only if their
// parents match too. That is why the second-parent case copies the grandparent as well.
void HelpHandler::setRect(engine::RectTransform& toCopyObj, const engine::RectTransform& fromCopyObj) {
    toCopyObj.setLocalPosition(fromCopyObj.localPosition());
    toCopyObj.setAnchoredPosition3D(fromCopyObj.anchoredPosition3D());
    toCopyObj.setAnchorMax(fromCopyObj.anchorMax());
    toCopyObj.setAnchorMin(fromCopyObj.anchorMin());
    toCopyObj.setLocalScale(fromCopyObj.localScale());
    toCopyObj.setSizeDelta(fromCopyObj.sizeDelta());
}

// Does nothing when there is no copy, which is the case on the first step. The reference is
// cleared so that the same copy is not destroyed twice.
void HelpHandler::destroyClone() {
    if (btnClone) engine::World::current().destroy(*btnClone);
    btnClone.reset();
}

} // namespace game
