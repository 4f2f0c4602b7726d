#pragma once

#include "engine/data/Reflection.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

#include <vector>

namespace game {

class MapLiveNavigationSystem;

// Draws on the minimap frame, north up and the player at its centre: dots along the guide line
// (while the navigation shows it) and a short pointer for the player's heading. The dots are made
// once before the first frame and only moved afterwards.
class MiniMapGuide : public engine::Behaviour {
public:
    engine::Ref<MapLiveNavigationSystem> navigation;
    float metresPerPixel = 0.5f; // map scale
    float dotSpacing = 14.0f;    // pixels between two dots of the line
    int lineDots = 40;
    int headingDots = 4;
    engine::Color lineColor{1.0f, 0.85f, 0.2f, 1.0f};
    engine::Color headingColor{1.0f, 1.0f, 1.0f, 1.0f};

    static void describe(engine::TypeBuilder<MiniMapGuide>& t);

    // Once before the first frame: the dots, on this object (the minimap frame).
    void start() override;
    // After all frame updates: the line and the heading as they are this frame.
    void lateUpdate() override;

    // Dots shown for the line now.
    int shownLineDots() const { return shownLineDots_; }

private:
    engine::Image& makeDot(const char* name, float size, engine::Color color);
    // Map pixels of a world point, relative to the player.
    engine::Vector2 toMap(engine::Vector3 world, engine::Vector3 player) const;
    void place(engine::Image& dot, engine::Vector2 at, bool shown);

    std::vector<engine::Ref<engine::Image>> line_;
    std::vector<engine::Ref<engine::Image>> heading_;
    int shownLineDots_ = 0;
};

} // namespace game
