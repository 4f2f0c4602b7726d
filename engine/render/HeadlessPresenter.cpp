/*
 * Runs the frame loop without drawing: frames continue until the platform reports a quit request,
 * and presenting only answers the waiting capture requests, each with a warning and no picture
 * file.
 */
#include "engine/render/HeadlessPresenter.h"

#include "engine/log/Console.h"
#include "engine/platform/Platform.h"

namespace engine {

bool HeadlessPresenter::beginFrame() { return !Platform::current().quitRequested(); }

void HeadlessPresenter::present(World&) {
    Platform& platform = Platform::current();
    if (!platform.hasCaptureRequests()) return;
    for (const auto& request : platform.takeCaptureRequests()) capture(request.file, request.sizeFactor);
}

bool HeadlessPresenter::capture(const std::filesystem::path& file, int) {
    Console::warning("Screen capture '" + file.string() + "' skipped: this run has no window to capture");
    return false;
}

} // namespace engine
