/*
 * Formats the engine's time scale into its text each tick, so 0.5 reads "Timescale : 0.5".
 */
#include "game/hud/TextTimescale.h"

#include "engine/time/Time.h"
#include "engine/ui/Text.h"

#include <sstream>

namespace game {

void TextTimescale::Tick() {
    engine::Text* text = textMesh.get();
    if (!text) return;
    std::ostringstream out;
    out << "Timescale : " << engine::Time::timeScale();
    text->setText(out.str());
}

} // namespace game
