#pragma once

#include "engine/render/Presenter.h"

namespace engine {

// The front end of runs without a window (tests, scenarios, no display): draws nothing, and
// answers capture requests with a warning that there is no picture to capture.
class HeadlessPresenter final : public Presenter {
public:
    // False once the game has asked to quit (there is no window to close).
    bool beginFrame() override;
    void present(World& world) override;
    bool capture(const std::filesystem::path& file, int sizeFactor) override;
    bool isHeadless() const override { return true; }
};

} // namespace engine
