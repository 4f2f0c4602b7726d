#pragma once

#include "app/desktop/GlApi.h"
#include "app/desktop/LitShader.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/MeshRenderer.h"

#include <array>
#include <memory>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Camera;
class Light;
class Material;
class MeshRenderer;
class Model;
class Renderer;
class Texture;
} // namespace engine

namespace app {

// Draws the 3D world with OpenGL 3.3: every active camera in depth order, each clearing as it
// asks (the skybox is a sky gradient) and drawing the renderers of its culling mask: meshes lit
// by the scene's lights, textured by their material's picture (one instanced draw per mesh kind
// and picture), shadowed from the sun (the first directional light, into a shadow map fitted
// around the view) and fading into distance fog; then pictures, lines and particles; a ground
// grid when the scene has no ground of its own. Needs a current GL context; buffers and uploaded
// pictures are kept between frames so a steady scene allocates nothing.
class SceneRenderer {
public:
    struct Stats {
        int cameras = 0;
        int meshes = 0;
        int drawCalls = 0;
        long triangles = 0; // in the view's and the shadow map's meshes
        bool blurred = false;
        bool shadowed = false;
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
    // The GL texture of a picture (decoded and uploaded with its mipmaps on first use, the stand-in
    // when it cannot be read), 0 for none; the interface draws its images with these too.
    GLuint textureOf(std::shared_ptr<const engine::Texture> picture, bool& hasAlpha);

private:
    struct Instance {
        float model[16];
        float color[4];
        float emission[4]; // rgb: "_EmissionColor"; a: "_Cutoff"
        float uv[4];       // main texture offset (xy) and scale (zw)
    };
    // An instance with what it is drawn with; lists of them are sorted so each run of one mesh
    // and picture is one draw.
    struct Drawn {
        std::uint64_t key; // mesh slot, then picture, its transparency and the cut-off (runKey)
        GLuint texture;    // 0: none
        const engine::Material* material;
        Instance instance;
        engine::Vector3 centre; // a sphere around it in the world, for the shadow map's casters
        float radius;
        float distance; // from the eye: opaque runs are drawn nearest first
        bool ground;    // terrain and floors are drawn after what stands on them
    };
    struct Vertex {
        float x, y, z;
        float r, g, b, a;
        float size;
        float u = 0, v = 0;
    };
    // Sprite and line triangles from `first` on (to the next run) share a picture.
    struct Run {
        GLuint texture;
        std::size_t first;
        const engine::Material* material;
    };
    struct Mesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
        GLenum indexType = GL_UNSIGNED_SHORT;
        bool twoSided = false; // a model's coarser level, drawn from both sides
        bool faceted = false;  // corners shared, each facet's normal taken from the surface (weldFacets)
    };
    static constexpr int meshKinds = 6;
    // Each kind in two versions: full, and coarse for shapes a few pixels across.
    static constexpr int meshSlots = meshKinds * 2;

    void collect();
    void makeMesh(Mesh& m, const float* vertices, std::size_t floats, const void* indices, std::size_t indexBytes,
                  GLsizei indexCount, GLenum indexType);
    // The mesh slot of a model's submesh (its buffers made on first use); slots after the primitives'.
    int modelSlot(const engine::Model& model, int mesh, int submesh);
    void addModel(const engine::MeshRenderer& renderer, const engine::Matrix4x4& model, const engine::Vector3& eye,
                  float pixelsPerUnit);
    struct Lod {
        int slot;
        float error; // model units
    };
    // The slot to draw for a model's submesh `slot`, with coarser `lods`, seen from `distance`
    // (model units from its box): its coarsest level whose error stays within lodErrorPixels,
    // else the full mesh.
    static int lodOf(int slot, const std::vector<Lod>& lods, float distance, float pixelsPerUnit);
    void fill(Drawn& d, const engine::Material* material, const engine::Matrix4x4& model);
    void drawViews(int width, int height);
    // The depth-of-field of the winning post-processing volume blurs the whole view (the blur
    // behind the menus): drawn off screen, halved three times with smoothing (each halving
    // averages 2 x 2 pixels), then stretched back.
    bool blurRequested() const;
    bool ensureBlurTargets(int width, int height);
    void drawCamera(const engine::Camera& camera, int width, int height);
    // The meshes in runs of the same key, lit with `features` (LitShader bits) and each run's own.
    void drawMeshes(std::vector<Drawn>& drawn, unsigned features);
    void uploadInstances(const std::vector<Drawn>& drawn);
    // One instanced draw of instances first..first+count of the uploaded buffer with mesh `slot`.
    void drawRange(int slot, std::size_t first, std::size_t count);
    // The GL texture of a material's picture (uploaded with its mipmaps on first use), 0 without one.
    GLuint textureOf(const engine::Material& material, bool& hasAlpha);
    void bindPicture(GLuint texture, const engine::Material* material);
    void beginRun(GLuint texture, const engine::Material* material);
    void drawPictures();
    // Renders the sun's depth map around the view; false when no light casts shadows.
    bool drawShadowMap(const engine::Camera& camera);
    void drawSky(const engine::Camera& camera, float aspect);
    void buildUnlit(const engine::Camera& camera);
    void drawUnlit(GLenum mode, const std::vector<Vertex>& vertices, bool roundPoints);
    void addLine(const engine::Camera& camera, const class engine::Renderer& renderer);
    struct ModelBounds {
        engine::Vector3 lo, hi; // its box, in the model's units
        engine::Vector3 centre;
        float radius = 0;
        bool ground = false;
    };
    bool sceneHasGround();
    const ModelBounds& boundsOf(const engine::Model& model);

    LitShader lit_;
    GLuint unlitProgram_ = 0, depthProgram_ = 0, skyProgram_ = 0;
    GLint depthViewProj_ = -1;
    GLint skyForward_ = -1, skyRight_ = -1, skyUp_ = -1, skyHorizon_ = -1, skyZenith_ = -1, skyGround_ = -1;
    GLuint skyVao_ = 0;
    static constexpr int shadowSize = 1024;
    GLuint shadowFbo_ = 0, shadowDepth_ = 0;
    engine::Matrix4x4 shadowMatrix_;
    std::unordered_map<std::uint64_t, GLuint> textures_;   // by the picture's serial
    std::unordered_map<std::uint64_t, bool> textureAlpha_;
    GLint unlitViewProj_ = -1, unlitPointScale_ = -1, unlitRound_ = -1, unlitTextured_ = -1;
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
    std::vector<Drawn> opaque_, transparent_, casters_;
    std::vector<Mesh> modelMeshes_;
    std::unordered_map<std::uint64_t, int> modelSlots_;
    std::unordered_map<int, std::vector<Lod>> modelLods_; // by the full mesh's slot, each coarser than the one before
    std::unordered_map<std::uint64_t, ModelBounds> modelBounds_; // by the model's serial
    std::vector<Instance> uploaded_;
    std::vector<Vertex> triangles_, points_;
    std::vector<Run> runs_;
    LitShader::Lights lights_; // the frame's
    bool hasSun_ = false;      // a directional light in the scene, to cast shadows
    bool drawGrid_ = false;
    Stats stats_;
};

} // namespace app
