#pragma once

#include "app/desktop/GlApi.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/MeshRenderer.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Light;
class Renderer;
} // namespace engine

namespace app {

// Draws the 3D world with OpenGL 3.3: every active camera in depth order, each clearing as it
// asks and drawing the renderers of its culling mask: meshes lit by the scene's lights (one
// instanced draw per mesh kind), then pictures, lines and particles; a ground grid when the
// scene has no ground of its own. Needs a current GL context; buffers are kept between frames
// so a steady scene allocates nothing.
class SceneRenderer {
public:
    struct Stats {
        int cameras = 0;
        int meshes = 0;
        int drawCalls = 0;
        bool blurred = false;
    };

    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the shaders and uploads the meshes; false with `error` set when GL refuses.
    bool init(std::string& error);
    // Draws the current world into the bound framebuffer of `width` x `height` pixels.
    void draw(int width, int height);
    const Stats& stats() const { return stats_; }

private:
    struct Instance {
        float model[16];
        float color[4];
        float emission[4]; // rgb: "_EmissionColor"; a: "_Cutoff"
    };
    struct Vertex {
        float x, y, z;
        float r, g, b, a;
        float size;
    };
    struct Mesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
    };
    static constexpr int meshKinds = 6;
    // Each kind in two versions: full, and coarse for shapes a few pixels across.
    static constexpr int meshSlots = meshKinds * 2;
    static constexpr int maxLights = 8;

    void collect();
    void drawViews(int width, int height);
    // The depth-of-field of the winning post-processing volume blurs the whole view (the blur
    // behind the menus): drawn off screen, halved three times with smoothing (each halving
    // averages 2 x 2 pixels), then stretched back.
    bool blurRequested() const;
    bool ensureBlurTargets(int width, int height);
    void drawCamera(const engine::Camera& camera, int width, int height);
    void setLights(GLuint program);
    void drawMeshes(const std::array<std::vector<Instance>, meshSlots>& buckets);
    void buildUnlit(const engine::Camera& camera);
    void drawUnlit(GLenum mode, const std::vector<Vertex>& vertices, bool roundPoints);
    void addLine(const engine::Camera& camera, const class engine::Renderer& renderer);
    bool sceneHasGround() const;

    GLuint litProgram_ = 0, unlitProgram_ = 0;
    GLint litViewProj_ = -1, litLightCount_ = -1, litLightPos_ = -1, litLightColor_ = -1, litLightSpot_ = -1,
          litAmbient_ = -1, litCamera_ = -1;
    GLint unlitViewProj_ = -1, unlitPointScale_ = -1, unlitRound_ = -1;
    std::array<Mesh, meshSlots> meshes_{};
    GLuint instanceVbo_ = 0;
    GLsizeiptr instanceCapacity_ = 0;
    GLuint unlitVao_ = 0, unlitVbo_ = 0;
    GLsizeiptr unlitCapacity_ = 0;
    GLuint gridVao_ = 0, gridVbo_ = 0;
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    static constexpr int blurSteps = 3;
    std::array<Target, blurSteps + 1> blur_{}; // full size, then each halving
    GLsizei gridVertexCount_ = 0;
    bool ready_ = false;

    // Per-frame scratch, kept to avoid allocating.
    std::vector<engine::Camera*> cameras_;
    struct Listed {
        engine::Renderer* renderer;
        int layer;
        engine::Matrix4x4 model;
    };
    std::vector<Listed> listed_;
    std::array<std::vector<Instance>, meshSlots> opaque_, transparent_;
    std::vector<Vertex> triangles_, lines_, points_;
    float lightPos_[maxLights * 4] = {}, lightColor_[maxLights * 4] = {}, lightSpot_[maxLights * 4] = {};
    int lightCount_ = 0;
    bool drawGrid_ = false;
    Stats stats_;
};

} // namespace app
