#pragma once

#include "engine/data/AuthoredEvent.h"
#include "engine/data/Describe.h"
#include "engine/data/AuthoredEvent.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace game {

// A chain of checkpoints, the direct children of its object, shown one at a time. Each
// checkpoint's own trigger calls CheckpointCovered(); a counter text (found by its tag) reads
// "covered / total", and covering the last one invokes the completion event.
class CheckPointCollectorManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> checkpoints; // collected at start, in hierarchy order
    std::string checkPointCountTextTag;
    engine::AuthoredEvent lastCheckPointCompletionEvent;
    engine::Ref<engine::Text> checkPointCountText; // found at start through the tag
    int currentCheckPoint = 0;                     // the active checkpoint

    static void describe(engine::TypeBuilder<CheckPointCollectorManager>& t);

    // Once before the first frame: only the first checkpoint shows, the counter reads 0 / N.
    void start() override;

    // The active checkpoint was reached.
    void CheckpointCovered();

    // "covered / total".
    std::string counterText() const;

private:
    void showCounter();
    bool lastCovered_ = false;
};

} // namespace game
