#include "game/app/AnimateText.h"

#include "engine/data/Reflection.h"
#include "engine/time/Time.h"

namespace game {

void AnimateText::describe(engine::TypeBuilder<AnimateText>& t) {
    t.state("txt", &AnimateText::txt)
        .field("moveSpeed", &AnimateText::moveSpeed)
        .field("alphaValue", &AnimateText::alphaValue)
        .state("oldAlphaValue", &AnimateText::oldAlphaValue)
        .state("oldPosition", &AnimateText::oldPosition)
        .method("showAnimatedText", &AnimateText::showAnimatedText);
}

void AnimateText::showAnimatedText(std::string animatedString) {
    if (!txt) {
        // The first show remembers the resting state that every hide restores.
        txt = getComponent<engine::Text>();
        oldAlphaValue = alphaValue;
        oldPosition = txt->transform().position();
    }
    txt->setText(std::move(animatedString));
    sceneObject().setActive(true);
    startRoutine(rise());
}

engine::Routine AnimateText::rise() {
    co_await engine::seconds(stepSeconds);
    for (;;) {
        // Each step moves and fades by one frame's duration, however long the wait took.
        if (alphaValue > 0.0f) {
            const float dt = engine::Time::deltaTime();
            engine::Transform& t = txt->transform();
            t.setPosition(t.position() + engine::Vector3::up() * (moveSpeed * dt));
            alphaValue -= dt;
            txt->setColor(engine::Color(1.0f, 1.0f, 1.0f, alphaValue));
            // Frame times like 0.125 s bring the opacity down to exactly 0; left there, the text
            // would stay shown (invisible) with the rise stopped, and every later show would start
            // at opacity 0 and never hide. Fully faded counts as done.
            if (alphaValue <= 0.0f) {
                sceneObject().setActive(false);
                co_return;
            }
        }
        co_await engine::seconds(stepSeconds);
    }
}

void AnimateText::onDisable() {
    // Before the first show there is nothing remembered to go back to.
    if (!txt) return;
    alphaValue = oldAlphaValue;
    txt->transform().setPosition(oldPosition);
}

} // namespace game
