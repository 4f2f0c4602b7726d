#pragma once

#include "engine/data/Reflection.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

#include <string>
#include <vector>

namespace game {

class MapLiveNavigationSystem;

// Draws on the minimap frame, north up and the player at its centre: dots along the guide line
// (while the navigation shows it), a short pointer for the player's heading, a marker on every
// active target (tag `targetTag`) in the frame, and markers for the level's destinations (tag
// `destinationTag`) and its enemy, held at the frame's edge when they are farther off, so they
// show the way. The dots are made once before the first frame and only moved afterwards; the
// tagged objects are looked up twice a second.
class MiniMapGuide : public engine::Behaviour {
public:
    engine::Ref<MapLiveNavigationSystem> navigation;
    float metresPerPixel = 0.5f; // map scale
    float dotSpacing = 14.0f;    // pixels between two dots of the line
    int lineDots = 40;
    int headingDots = 4;
    engine::Color lineColor{1.0f, 0.85f, 0.2f, 1.0f};
    engine::Color headingColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::string destinationTag = "Destination";
    std::string targetTag = "Target";
    int markers = 16; // targets and destinations shown at most
    engine::Color destinationColor{1.0f, 0.85f, 0.2f, 1.0f};
    engine::Color targetColor{1.0f, 0.45f, 0.35f, 1.0f};
    engine::Color enemyColor{1.0f, 0.15f, 0.1f, 1.0f};
    std::string dotSprite; // the picture of the markers and the player's dot; empty: squares

    static void describe(engine::TypeBuilder<MiniMapGuide>& t);

    // Once before the first frame: the dots, on this object (the minimap frame).
    void start() override;
    // After all frame updates: the line and the heading as they are this frame.
    void lateUpdate() override;

    // Dots shown for the line now; markers shown for targets and destinations now.
    int shownLineDots() const { return shownLineDots_; }
    int shownMarkers() const { return shownMarkers_; }

private:
    engine::Image& makeDot(const char* name, float size, engine::Color color);
    // Map pixels of a world point, relative to the player.
    engine::Vector2 toMap(engine::Vector3 world, engine::Vector3 player) const;
    void place(engine::Image& dot, engine::Vector2 at, bool shown);
    // `at`, moved in along its direction onto the frame's edge when it lies beyond it.
    engine::Vector2 toEdge(engine::Vector2 at) const;
    void lookUpMarked();
    void placeMarkers(engine::Vector3 origin);

    std::vector<engine::Ref<engine::Image>> line_;
    std::vector<engine::Ref<engine::Image>> heading_;
    int shownLineDots_ = 0;

    struct Marked {
        engine::Ref<engine::SceneObject> object;
        bool destination = false;
    };
    std::vector<Marked> marked_;         // reused: its capacity is kept between look-ups
    std::vector<engine::Ref<engine::Image>> markers_;
    engine::Ref<engine::Image> enemy_;
    float nextLookUp_ = 0.0f;
    int shownMarkers_ = 0;
};

} // namespace game
