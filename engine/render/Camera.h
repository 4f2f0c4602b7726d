#pragma once

#include "engine/data/Describe.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// What a camera clears before it draws: the sky colour, a solid colour, only the depth (a camera
// drawn over another, such as the arms camera over the world camera), or nothing.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

inline std::span<const EnumMember<CameraClearFlags>> enumMembers(CameraClearFlags) {
    static constexpr EnumMember<CameraClearFlags> m[] = {{"Skybox", CameraClearFlags::Skybox},
                                                         {"SolidColor", CameraClearFlags::SolidColor},
                                                         {"Depth", CameraClearFlags::Depth},
                                                         {"Nothing", CameraClearFlags::Nothing}};
    return m;
}

// A view into the world. Enabled cameras draw in increasing `depth`, each over the previous one;
// the view looks along the object's +z axis.
class Camera final : public Behaviour {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    LayerMask cullingMask = LayerMask::everything();

    ~Camera() override;

    // The first enabled camera, on an active object tagged "MainCamera"; nullptr when none.
    static Camera* main();
    // Every enabled camera on an active object, in drawing order (depth, then creation order).
    static std::vector<Camera*> allCameras();
    // The same into `out` (cleared first), for per-frame use without allocating.
    static void collectCameras(std::vector<Camera*>& out);

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix(float aspect) const;

    void onEnable() override;
    void onDisable() override;
    std::int32_t& renderListIndex() { return renderListIndex_; }

    static void describe(TypeBuilder<Camera>& t);

private:
    std::int32_t renderListIndex_ = -1;
};

} // namespace engine
