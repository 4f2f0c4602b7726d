#pragma once

#include "engine/anim/Animator.h"
#include "engine/data/AuthoredEvent.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "game/avatar/AnimationTypes.h"

#include <string>
#include <vector>

namespace game {

// One player sequence: where the avatar stands, an optional camera cut and the steps.
struct Animations {
    int positionIndex = 0;
    bool isToDisableUI = true; // authored; the interface is always hidden
    bool isCam = false;
    int camPos = 0;
    bool isToCompleteLevelOnEnd = false; // authored; nothing acts on it
    std::vector<AnimationTypes> animationTypes;
    engine::AuthoredEvent onEndAnimEvent; // authored; never invoked

    static void describe(engine::TypeBuilder<Animations>& t);
};

// A placement point of the avatar.
struct PositionHandler {
    engine::Ref<engine::Transform> transform;

    static void describe(engine::TypeBuilder<PositionHandler>& t) { t.field("transform", &PositionHandler::transform); }
};

// Swaps the first-person rig for the player's third-person avatar and plays its sequences: the
// avatar's controller picks its states from "AnimInt", "IsSitting" and "CanExit", and the state
// callback OnStateExitOfAnimation moves the sequence on each time a state is left.
class PlayerAnimationAndPositionHandler : public engine::Behaviour {
public:
    static inline engine::Ref<PlayerAnimationAndPositionHandler> Instance;

    engine::Ref<engine::SceneObject> animPlayer; // the avatar, tagged "Player", with the controller
    std::vector<PositionHandler> playerPositionHandler;
    std::vector<Animations> playerAnimations;
    std::string animInt = "AnimInt";
    std::string isSitting = "IsSitting";
    std::string canExit = "CanExit";
    bool isToShowAnimInStart = false;
    int currentAnimIndex = 3;
    int currentAnimationTypeIndex = 0;
    bool isAnimStarted = false;
    // Declared; nothing uses them.
    engine::Ref<engine::Rigidbody> rigidBody;
    bool isToChangePos = false;
    engine::Ref<engine::Transform> targetTransform;
    bool isFunctionCalled = false;
    engine::Ref<engine::Animator> playerAnimator; // the avatar's, found before the first frame
    engine::Ref<engine::SceneObject> player;      // the first-person rig

    static void describe(engine::TypeBuilder<PlayerAnimationAndPositionHandler>& t);

    // On creation.
    void awake() override { Instance = this; }
    // Once before the first frame.
    void start() override;

    void startAnimation(int index);
    void setPlayerPosition(int index);
    void setOriginalPlayerPos(engine::Ref<engine::Transform> playerTransform);
    void setOriginalPlayerPos(int index);
    void resetAnimator();
    void setPlayerInteger(int index);
    void setPlayerInteger();
    void setPlayerBoolean(std::string nameOfBool, bool boolean);
    void checkIsSitting();
    int getNextAnim();

private:
    void bind();
    const Animations& sequence(int index) const;
    engine::Transform& point(int index) const;
};

} // namespace game
