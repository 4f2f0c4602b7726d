#pragma once

#include "engine/data/Describe.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

// A floating text ("+500" over the coin counter): shown, it rises and fades out, then hides and
// goes back to where and how opaque it was, ready for the next show.
class AnimateText : public engine::Behaviour {
public:
    static constexpr float stepSeconds = 0.02f; // at least this long between two steps of the rise

    engine::Ref<engine::Text> txt; // its text element, looked up at the first show
    float moveSpeed = 100.0f;
    float alphaValue = 1.0f; // the current opacity
    float oldAlphaValue = 0.0f;
    engine::Vector3 oldPosition;

    static void describe(engine::TypeBuilder<AnimateText>& t);

    // Whenever disabled (deactivation included): back to the remembered opacity and position.
    void onDisable() override;

    void showAnimatedText(std::string animatedString);

private:
    engine::Routine rise();
};

} // namespace game
