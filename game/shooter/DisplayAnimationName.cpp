/*
 * Mirrors the current clip name of an animator into a text element. The animator is looked up once
 * in start, and update polls it.
 */
#include "game/shooter/DisplayAnimationName.h"

#include "engine/data/Reflection.h"
#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

namespace game {

void DisplayAnimationName::describe(engine::TypeBuilder<DisplayAnimationName>& t) {
    t.field("currentAnimationText", &DisplayAnimationName::currentAnimationText);
}

void DisplayAnimationName::start() { cachedAnimator = sceneObject().getComponent<engine::Animator>(); }

void DisplayAnimationName::update() {
    engine::Text* text = currentAnimationText.get();
    const engine::Animator* animator = cachedAnimator.get();
    if (!text || !animator) return;
    const std::string& clip = animator->getCurrentClipName(0);
    // Compared first so the text is set only when the clip name has changed.
    if (text->text() != clip) text->setText(clip);
}

} // namespace game
