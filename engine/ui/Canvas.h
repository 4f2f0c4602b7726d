#pragma once

#include "engine/data/Describe.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// The root of an interface: everything below it is drawn over the 3D view, filling the screen.
// Root canvases draw in ascending sortingOrder (ties in the order they were enabled); inside a
// canvas, elements draw in hierarchy order, later ones on top. A disabled canvas draws nothing
// and takes no clicks.
class Canvas : public Behaviour {
public:
    static void describe(TypeBuilder<Canvas>& t);

    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }

    // Pixels per canvas unit on a screen of `screenSize` pixels: the CanvasScaler's factor when
    // one is enabled on this object, else 1.
    float scaleFactorFor(Vector2 screenSize) const;
    // True when no canvas lies above this one.
    bool isRootCanvas() const;

    void onEnable() override;
    void onDisable() override;

private:
    int sortingOrder_ = 0;
};

} // namespace engine
