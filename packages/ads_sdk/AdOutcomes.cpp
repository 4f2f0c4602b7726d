#include "packages/ads_sdk/AdOutcomes.h"

namespace packages::ads {

AdOutcomes::Load AdOutcomes::nextLoad(AdFormat format) {
    auto& queue = loads_[index(format)];
    if (!queue.empty()) {
        const Load l = queue.front();
        queue.pop_front();
        return l;
    }
    if (const auto& s = standing_[index(format)]) return *s;
    if (std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) < fillRate) return {true, 0};
    // Failures as a live SDK gives them: mostly no fill, now and then the network or a network's error.
    static constexpr int failures[] = {AdError::noFill, AdError::noFill, AdError::noFill, AdError::networkError,
                                       AdError::internalError};
    return {false, failures[std::uniform_int_distribution<int>(0, 4)(random_)]};
}

float AdOutcomes::nextLatency() {
    return maxLatency > minLatency ? std::uniform_real_distribution<float>(minLatency, maxLatency)(random_) : minLatency;
}

AdOutcomes::Viewer AdOutcomes::nextViewer() {
    if (viewers_.empty()) return Viewer::User;
    const Viewer v = viewers_.front();
    viewers_.pop_front();
    return v;
}

} // namespace packages::ads
