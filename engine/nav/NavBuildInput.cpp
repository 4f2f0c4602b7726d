#include "engine/nav/NavBuildInput.h"

#include <stdexcept>
#include <string>

namespace engine::nav {

namespace {

std::uint8_t checkedArea(const char* what, int area) {
    if (area < 0 || area >= NavArea::Count) {
        throw std::invalid_argument(std::string("NavBuildInput::") + what + ": area " + std::to_string(area) +
                                    " is outside 0..15");
    }
    return static_cast<std::uint8_t>(area);
}

} // namespace

void NavBuildInput::addTriangle(Vec3 a, Vec3 b, Vec3 c, int area) {
    const std::uint8_t id = checkedArea("addTriangle", area);
    const int first = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {first, first + 1, first + 2});
    areas.push_back(id);
}

void NavBuildInput::addBox(Vec3 c, Vec3 h, int area) {
    const std::uint8_t id = checkedArea("addBox", area);
    if (h.x < 0.0f || h.y < 0.0f || h.z < 0.0f) {
        throw std::invalid_argument("NavBuildInput::addBox: half extents must be >= 0");
    }
    const int first = static_cast<int>(vertices.size());
    // Corner i has x from bit 0, y from bit 1, z from bit 2 (set = the + side).
    for (int i = 0; i < 8; ++i) {
        vertices.push_back(Vec3{c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y),
                                c.z + ((i & 4) ? h.z : -h.z)});
    }
    // Each face as two triangles whose cross(b - a, c - a) points outward.
    static constexpr int kFaces[6][4] = {
        {2, 6, 7, 3}, // top (+y)
        {0, 1, 5, 4}, // bottom (-y)
        {1, 3, 7, 5}, // +x
        {0, 4, 6, 2}, // -x
        {4, 5, 7, 6}, // +z
        {0, 2, 3, 1}, // -z
    };
    for (const auto& f : kFaces) {
        indices.insert(indices.end(), {first + f[0], first + f[1], first + f[2]});
        indices.insert(indices.end(), {first + f[0], first + f[2], first + f[3]});
        areas.push_back(id);
        areas.push_back(id);
    }
}

void NavBuildInput::clear() {
    vertices.clear();
    indices.clear();
    areas.clear();
}

} // namespace engine::nav
