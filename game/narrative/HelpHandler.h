#pragma once

#include "engine/data/AuthoredEvent.h"
#include "engine/data/Reflection.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace game {

// One step of the button tutorial: the real button taught and how its copy behaves.
struct TutorialBtnsSequence {
    engine::Ref<engine::SceneObject> btn;
    bool isToBreakAfterPress = false;     // hide the overlay once done, until resumeTutorial()
    bool isToCopyFirstParentRect = false;  // mirror the button's parent
    bool isToCopySecondParentRect = false; // mirror the button's parent and grandparent
    bool isToPressMore = false;
    int pressCount = 0; // presses the step needs when isToPressMore is set
    bool isToPopUp = false;
    float limitOfScale = 1.2f;
    float speedOfScaling = 0.01f; // scale change per frame
    engine::AuthoredEvent onReach;

    static void describe(engine::TypeBuilder<TutorialBtnsSequence>& t);
};

// The one-time button tutorial. An overlay covers the gameplay interface and, step by step, a
// working copy of one real button sits on it at exactly the real button's place, optionally
// pulsing. The copy carries the real button's authored actions, so pressing it does what the
// real button does, and it advances the tutorial. Once the last step is done the tutorial is
// stored as completed and never runs again on this installation.
class HelpHandler : public engine::Behaviour {
public:
    static inline engine::Ref<HelpHandler> Instance;

    bool isToShowHelp = false; // authoring only: false skips the tutorial there
    engine::Ref<engine::SceneObject> grandParent; // the overlay
    engine::Ref<engine::RectTransform> firstParent;  // a child of secondParent
    engine::Ref<engine::RectTransform> secondParent;
    std::vector<TutorialBtnsSequence> tutorialBtnsSequence;
    engine::AuthoredEvent onTutorialComplete;

    bool isStartMoving = false;
    bool limitReached = false;
    int tutorialIndex = 0;
    int currentPressCount = 0; // the current press included
    float limitOfScale = 1.2f;
    float speedOfScalling = 0.01f;
    engine::Ref<engine::RectTransform> originalSize; // the copy being pulsed
    engine::Ref<engine::SceneObject> btnClone;

    static void describe(engine::TypeBuilder<HelpHandler>& t);

    // On creation.
    void awake() override;
    // Every frame: the pulse.
    void update() override;

    bool IsTutorialCompleted() const;
    const TutorialBtnsSequence& CurrentTutorialSequence() const;

    void startTutorial();
    void pauseTutorial();
    void resumeTutorial();
    void tutorialBtnClicked();
    void setNextKeyTutorialScreen();
    void tutorialCompleted();
    // Local position, anchored position, anchors, scale and size of `fromCopyObj` onto `toCopyObj`.
    static void setRect(engine::RectTransform& toCopyObj, const engine::RectTransform& fromCopyObj);

private:
    void destroyClone();
};

} // namespace game
