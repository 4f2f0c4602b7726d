/*
 * Keeps the stored points apart from the number drawn, so a line can be shortened, lengthened or
 * refilled while reusing its storage. Indexed access is checked against the drawn count, not
 * against the points held.
 */
#include "engine/render/LineRenderer.h"

#include "engine/data/Reflection.h"

#include <stdexcept>
#include <string>

namespace engine {

int LineRenderer::positionCount() const { return count_ < 0 ? static_cast<int>(points_.size()) : count_; }

void LineRenderer::setPositionCount(int count) {
    // A negative count becomes 0 rather than -1, so this setter cannot bring back the state where
    // every held point is drawn.
    count_ = count < 0 ? 0 : count;
    // Storage only grows here: lowering the count from 4 to 2 hides two points, and raising it to
    // 4 shows them again unchanged.
    if (points_.size() < static_cast<std::size_t>(count_)) points_.resize(count_, Vector3{});
}

void LineRenderer::setPositions(std::span<const Vector3> points) {
    // Keep the storage when it is big enough: the navigation line hands new points every second.
    const std::size_t keep = count_ < 0 ? 0 : static_cast<std::size_t>(count_);
    // Never shrinks below the set count: 3 new points with a count of 5 leave 5 held.
    points_.resize(points.size() > keep ? points.size() : keep, Vector3{});
    std::copy(points.begin(), points.end(), points_.begin());
}

void LineRenderer::checkIndex(int index) const {
    if (index < 0 || index >= positionCount())
        throw std::out_of_range("line point " + std::to_string(index) + " of '" + name() + "' (it has " +
                                std::to_string(positionCount()) + ")");
}

Vector3 LineRenderer::getPosition(int index) const {
    checkIndex(index);
    return points_[index];
}

void LineRenderer::setPosition(int index, Vector3 point) {
    checkIndex(index);
    points_[index] = point;
}

void LineRenderer::describe(TypeBuilder<LineRenderer>& t) {
    t.base<Renderer>()
        .property("positions", &LineRenderer::authoredPoints, &LineRenderer::setAuthoredPoints)
        .property("positionCount", &LineRenderer::positionCount, &LineRenderer::setPositionCount)
        .field("width", &LineRenderer::width)
        .field("color", &LineRenderer::color)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("loop", &LineRenderer::loop)
        .field("textureMode", &LineRenderer::textureMode);
}

} // namespace engine
