#pragma once

#include "engine/anim/Animator.h"
#include "engine/data/Reflection.h"

#include <vector>

namespace game {

// Pins an avatar's hands and feet to authored target points in the animation system's IK pass
// (hands on a wheel or handle, feet on pedals); events choose the set of targets or let go.
class IkHandler : public engine::Behaviour {
public:
    struct HandsTransforms {
        engine::Ref<engine::Transform> rightHand;
        engine::Ref<engine::Transform> leftHand;

        static void describe(engine::TypeBuilder<HandsTransforms>& t) {
            t.field("rightHand", &HandsTransforms::rightHand).field("leftHand", &HandsTransforms::leftHand);
        }
    };
    struct FootTransforms {
        engine::Ref<engine::Transform> rightFoot;
        engine::Ref<engine::Transform> leftFoot;

        static void describe(engine::TypeBuilder<FootTransforms>& t) {
            t.field("rightFoot", &FootTransforms::rightFoot).field("leftFoot", &FootTransforms::leftFoot);
        }
    };

    engine::Ref<engine::Animator> animator;
    bool isApplyIkOnStart = false;
    int onStartIK = 0;
    std::vector<HandsTransforms> handsTransforms;
    std::vector<FootTransforms> footTransforms;
    bool isHandsIk = false;
    bool isFeetIk = false;
    int currentHandIndex = 0;
    int currentFeetIndex = 0;

    static void describe(engine::TypeBuilder<IkHandler>& t);

    // Once before the first frame.
    void start() override;
    // Each inverse-kinematics pass.
    void onAnimatorIK(int layer) override;

    void setHandTransform(int index);
    void setFeetTransform(int index);
    bool setHandsIK() const { return isHandsIk; }
    void setHandsIK(bool value) { isHandsIk = value; }
    bool setFeetIk() const { return isFeetIk; }
    void setFeetIk(bool value) { isFeetIk = value; }
};

} // namespace game
