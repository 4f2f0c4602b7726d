#pragma once

#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

#include <span>
#include <vector>

namespace engine {

// How a line's material picture runs along it: once over the whole line, or repeated every
// `width` of its length (square tiles).
enum class LineTextureMode { Stretch, Tile };

inline std::span<const EnumMember<LineTextureMode>> enumMembers(LineTextureMode) {
    static constexpr EnumMember<LineTextureMode> m[] = {{"Stretch", LineTextureMode::Stretch}, {"Tile", LineTextureMode::Tile}};
    return m;
}

// A strip of `positionCount` points drawn as a flat band of `width` facing the camera, in the
// first material's colour times `color`, with the material's picture along it (`textureMode`).
//
// The points and their count are set apart: `setPositions` keeps every point it is handed, and
// `positionCount` says how many of them are drawn (a count above the points held adds points at
// the origin). Until a count is set, every point held is drawn.
class LineRenderer final : public Renderer {
public:
    float width = 0.1f;
    Color color = Color::white();
    bool useWorldSpace = true; // false: points are in the object's own space
    bool loop = false;
    LineTextureMode textureMode = LineTextureMode::Stretch;

    int positionCount() const;
    void setPositionCount(int count);
    // The drawn points (the first positionCount held).
    std::span<const Vector3> positions() const { return {points_.data(), static_cast<std::size_t>(positionCount())}; }
    // Replaces the points held; the count is unchanged once set.
    void setPositions(std::span<const Vector3> points);
    void setPositions(const std::vector<Vector3>& points) { setPositions(std::span<const Vector3>(points)); }
    // Index outside 0..positionCount-1 is an error (thrown).
    Vector3 getPosition(int index) const;
    void setPosition(int index, Vector3 point);

    Kind kind() const override { return Kind::Line; }
    static void describe(TypeBuilder<LineRenderer>& t);

private:
    const std::vector<Vector3>& authoredPoints() const { return points_; }
    void setAuthoredPoints(std::vector<Vector3> points) { points_ = std::move(points); }
    void checkIndex(int index) const;

    std::vector<Vector3> points_;
    int count_ = -1; // -1: every point held
};

} // namespace engine
