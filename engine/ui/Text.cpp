/*
 * Exposes the label's properties to the reflection layer through their getters and setters, and
 * makes setText and setFontSize callable by name.
 */
#include "engine/ui/Text.h"

#include "engine/data/Reflection.h"

namespace engine {

void Text::describe(TypeBuilder<Text>& t) {
    t.base<Graphic>()
        .property("text", &Text::text, &Text::setText)
        .property("fontSize", &Text::fontSize, &Text::setFontSize)
        .property("alignment", &Text::alignment, &Text::setAlignment)
        .property("richText", &Text::richText, &Text::setRichText)
        .property("font", &Text::font, &Text::setFont)
        .method("setText", &Text::setText)
        .method("setFontSize", &Text::setFontSize);
}

} // namespace engine
