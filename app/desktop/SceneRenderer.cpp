/*
 * Draws a frame in two stages: a snapshot of the world's cameras, renderers and lights, then one
 * pass per camera over that snapshot. A pass sorts the visible meshes into opaque and transparent
 * lists, renders the sun's depth map from the opaque one, and draws opaque meshes, sky, grid,
 * pictures, particles and transparent meshes in that order. Meshes travel as instances through one
 * shared buffer that is refilled before each group of draws, and a packed key decides which of
 * them share a draw. Models and pictures are uploaded on first use and kept until destruction.
 * init must have succeeded, and its GL context must be current, before draw does anything.
 */
#include "app/desktop/SceneRenderer.h"

#include "app/desktop/GlProgram.h"
#include "app/desktop/FacetedMesh.h"
#include "app/desktop/MeshLods.h"
#include "app/desktop/PrimitiveMeshes.h"
#include "engine/math/Mathf.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/data/AssetDatabase.h"
#include "engine/log/Console.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace app {

namespace {

using namespace engine;

// The sky drawn by cameras that clear to the skybox, the fog and the ambient light come from the
// scene's Atmosphere, else from its defaults (haze at the horizon, deeper blue above, a dusty
// haze below the horizon). Fog fades distant surfaces into the horizon's colour (or a
// solid-colour camera's background).
struct Air {
    Color skyHorizon{0.78f, 0.85f, 0.90f, 1.0f};
    Color skyZenith{0.30f, 0.50f, 0.78f, 1.0f};
    Color skyGround{0.56f, 0.58f, 0.54f, 1.0f};
    float fogStart = 90.0f;
    float fogEnd = 650.0f;
    float ambient = 0.25f;
};

// The first atmosphere still alive wins, and without a world or a live entry the defaults of Air
// stand. It is looked up anew where it is needed (ambient light, fog, sky), so within a frame
// those agree as long as the scene does not change in between.
Air atmosphere() {
    if (const RenderWorld* w = RenderWorld::existing())
        for (const Ref<Atmosphere>& a : w->atmospheres.items())
            if (const Atmosphere* live = a.get())
                return {live->skyHorizon, live->skyZenith, live->skyGround, live->fogStart, live->fogEnd, live->ambient};
    return {};
}
// The sun's shadow map covers this many units across, fitted around what the camera looks at.
constexpr float shadowSpan = 140.0f;
constexpr float ambientWithoutLights = 0.35f;
// Models smaller than this on screen (pixels across) are not drawn at all: far trees, mostly
// fogged already.
constexpr float farBelowPixels = 8.0f;
// A model's coarser level of detail is drawn where its surface strays from the full mesh's by at
// most this many pixels on the screen.
constexpr float lodErrorPixels = 1.5f;
constexpr int lodLevels = 3;
// Round shapes smaller than this on screen (pixels across) are drawn with their coarse mesh.
constexpr float coarseBelowPixels = 24.0f;

// The sun's view of the opaque meshes, depth only, for the shadow map.
const char* const depthVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0); }
)";

// The depth pass has no colour output; the rasteriser writes the depth by itself, so an empty main
// is enough.
const char* const depthFragmentSource = R"(#version 330 core
void main() {}
)";

// The sky of cameras that clear to the skybox: a gradient from the haze at the horizon up to the
// zenith's deeper blue, drawn over the whole view behind everything.
const char* const skyVertexSource = R"(#version 330 core
out vec2 vNdc;
void main() {
    vNdc = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    gl_Position = vec4(vNdc, 1.0, 1.0); // at the far plane: drawn only where nothing else is
}
)";

// A level direction gives the pure horizon colour from both halves, so there is no step where they
// meet. Upwards the zenith's colour is reached at d.y = 0.7, about 44 degrees; downwards the
// ground's colour is reached at 0.25, about 14 degrees.
const char* const skyFragmentSource = R"(#version 330 core
in vec2 vNdc;
uniform vec3 uForward;
uniform vec3 uRight; // scaled by the half-width of the view at distance 1
uniform vec3 uUp;    // scaled by its half-height
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    vec3 d = normalize(uForward + vNdc.x * uRight + vNdc.y * uUp);
    vec3 c = d.y >= 0.0 ? mix(uHorizon, uZenith, pow(smoothstep(0.0, 0.7, d.y), 0.8))
                        : mix(uHorizon, uGround, smoothstep(0.0, 0.25, -d.y));
    fragColor = vec4(c, 1.0);
}
)";

// Shared by triangles, lines and points. A point's size in pixels is its world size times
// uPointScale over its depth: size 0.5 at depth 10 with a scale of 360 gives 18 pixels. The lower
// bounds keep a far particle at one pixel and avoid a division by zero at the eye.
const char* const unlitVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in float aSize;
layout(location = 3) in vec2 aUV;
uniform mat4 uViewProj;
uniform float uPointScale;
out vec4 vColor;
out vec2 vUV;
void main() {
    vColor = aColor;
    vUV = aUV;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
    gl_PointSize = max(1.0, aSize * uPointScale / max(gl_Position.w, 1e-4));
}
)";

// Points are rasterised as squares, so the discard cuts them to a disc. gl_PointCoord has a
// meaning for points alone, which is why the test hangs on uRoundPoints. Without a picture the
// vertex colour is used as it is.
const char* const unlitFragmentSource = R"(#version 330 core
in vec4 vColor;
in vec2 vUV;
uniform int uRoundPoints;
uniform int uTextured;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    if (uRoundPoints != 0 && length(gl_PointCoord - vec2(0.5)) > 0.5) discard;
    fragColor = uTextured != 0 ? vColor * texture(uTexture, vUV) : vColor;
}
)";

// The instance's vectors (model matrix columns, colour, emission, texture offset and scale) and
// the attribute locations they feed.
constexpr int instanceVectors = 7;
// Locations 0, 1 and 8 belong to the mesh's own position, normal and texture coordinates, so the
// list jumps from 7 to 9. The order must follow the vectors in Instance, since offsets are worked
// out from the position in this list.
constexpr GLuint instanceLocation[instanceVectors] = {2, 3, 4, 5, 6, 7, 9};

void copyMatrix(const Matrix4x4& m, float* out) { std::memcpy(out, m.data(), sizeof(float) * 16); }

// The matrix is stored column by column: columns 0 to 2 are the object's axes with their scale,
// and column 3 is its position.
Vector3 column(const Matrix4x4& m, int c) { return {m.m[c][0], m.m[c][1], m.m[c][2]}; }

// The longest axis, used wherever a sphere must still enclose the object: a scale of (2, 5, 1)
// makes a radius grow by 5.
float largestScale(const Matrix4x4& m) {
    return std::max({column(m, 0).magnitude(), column(m, 1).magnitude(), column(m, 2).magnitude()});
}

// A primitive is ground when it is a plane or a flat box at least 20 x 20 units.
bool isGround(PrimitiveMesh mesh, const Matrix4x4& m) {
    // A plane counts at whatever size. For a box the axis lengths are its sizes: 40 x 2 x 20 is
    // ground because 2 is at most 20 / 4 = 5, while 40 x 6 x 20 is not.
    if (mesh == PrimitiveMesh::Plane) return true;
    const float sx = column(m, 0).magnitude(), sy = column(m, 1).magnitude(), sz = column(m, 2).magnitude();
    return mesh == PrimitiveMesh::Box && sx >= 20.0f && sz >= 20.0f && sy <= std::min(sx, sz) * 0.25f;
}

// How far each primitive reaches from its centre at scale 1 (Box, Sphere, Capsule, Cylinder,
// Plane, Quad).
constexpr float primitiveReach[] = {0.87f, 0.5f, 1.0f, 1.12f, 7.08f, 0.71f};

// Draws run together (one instanced draw) when they share this: the mesh slot, the picture,
// whether it has transparency and whether the cut-off is tested.
std::uint64_t runKey(std::uint64_t slot, GLuint texture, bool alpha, float cutoff) {
    // The slot sits in bits 40 and up, the 32-bit texture name in bits 2 to 33, the cut-off in bit
    // 1 and transparency in bit 0. Slot 3 with texture 5, both flags set, is (3 << 40) + 20 + 2 +
    // 1. With the slot on top, sorting by key also groups by mesh alone, which the shadow pass
    // relies on.
    return slot << 40 | static_cast<std::uint64_t>(texture) << 2 | (cutoff > 0.0f ? 2u : 0u) | (alpha ? 1u : 0u);
}

// Makes `buffer` hold at least `bytes`, growing it (rarely) by doubling.
void reserveBuffer(GLuint buffer, GLsizeiptr& capacity, GLsizeiptr bytes) {
    // The buffer stays bound on both ways out, because the callers write into it with
    // glBufferSubData straight afterwards.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes <= capacity) return;
    // Starting at 64 KiB, a request for 200000 bytes ends at 262144.
    GLsizeiptr grown = capacity > 0 ? capacity : 64 * 1024;
    while (grown < bytes) grown *= 2;
    // New storage drops the old contents, so callers must write their whole data after this call.
    // The buffer keeps its name, so vertex arrays that point at it need no new setup.
    glBufferData(GL_ARRAY_BUFFER, grown, nullptr, GL_STREAM_DRAW);
    capacity = grown;
}

} // namespace

SceneRenderer::~SceneRenderer() {
    // ready_ is set in init's last step, so a renderer that was never set up makes no GL calls
    // here. Otherwise the context the objects were made in must still be current.
    if (!ready_) return;
    for (Mesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    for (Mesh& m : modelMeshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &unlitVao_);
    glDeleteBuffers(1, &unlitVbo_);
    glDeleteVertexArrays(1, &gridVao_);
    glDeleteBuffers(1, &gridVbo_);
    glDeleteProgram(unlitProgram_);
    glDeleteProgram(depthProgram_);
    glDeleteProgram(skyProgram_);
    glDeleteVertexArrays(1, &skyVao_);
    // This name is 0 when init gave up on shadows; GL ignores 0 in its delete calls, which also
    // covers blur targets that were never made.
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowDepth_);
    for (const auto& [serial, texture] : textures_) glDeleteTextures(1, &texture);
    for (Target& t : blur_) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteRenderbuffers(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
}

// Stops at the first program that does not link and leaves the reason in error. A missing shadow
// framebuffer is not a failure: the renderer then runs without shadows.
bool SceneRenderer::init(std::string& error) {
    if (!lit_.init(error)) return false;
    unlitProgram_ = linkProgram(unlitVertexSource, unlitFragmentSource, error);
    if (!unlitProgram_) return false;
    depthProgram_ = linkProgram(depthVertexSource, depthFragmentSource, error);
    if (!depthProgram_) return false;
    skyProgram_ = linkProgram(skyVertexSource, skyFragmentSource, error);
    if (!skyProgram_) return false;
    depthViewProj_ = glGetUniformLocation(depthProgram_, "uViewProj");
    skyForward_ = glGetUniformLocation(skyProgram_, "uForward");
    skyRight_ = glGetUniformLocation(skyProgram_, "uRight");
    skyUp_ = glGetUniformLocation(skyProgram_, "uUp");
    skyHorizon_ = glGetUniformLocation(skyProgram_, "uHorizon");
    skyZenith_ = glGetUniformLocation(skyProgram_, "uZenith");
    skyGround_ = glGetUniformLocation(skyProgram_, "uGround");
    // The sky's vertices come from gl_VertexID alone, but the core profile still demands a bound
    // vertex array to draw, so this one stays empty.
    glGenVertexArrays(1, &skyVao_);

    // The shadow map: a depth texture compared in the shader (1 = lit).
    glGenTextures(1, &shadowDepth_);
    glBindTexture(GL_TEXTURE_2D, shadowDepth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    // With the comparison switched on below, linear filtering can blend the results of
    // neighbouring comparisons, which softens the edge of a shadow.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth_, 0);
    // The framebuffer has depth but no colour attachment; naming no colour buffer to draw or read
    // keeps it from being judged incomplete on that account.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool shadowReady = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!shadowReady) {
        glDeleteFramebuffers(1, &shadowFbo_);
        // Zero is the mark drawShadowMap tests, and its refusal in turn keeps the Shadowed
        // variants from being chosen. The depth texture itself stays allocated.
        shadowFbo_ = 0; // drawn without shadows
    }
    unlitViewProj_ = glGetUniformLocation(unlitProgram_, "uViewProj");
    unlitPointScale_ = glGetUniformLocation(unlitProgram_, "uPointScale");
    unlitRound_ = glGetUniformLocation(unlitProgram_, "uRoundPoints");
    unlitTextured_ = glGetUniformLocation(unlitProgram_, "uTextured");
    glUseProgram(unlitProgram_);
    // Sampler uniforms belong to the program and keep their value, so unit 0 is set once here and
    // not at each draw.
    glUniform1i(glGetUniformLocation(unlitProgram_, "uTexture"), 0);
    glUseProgram(0);

    // The instance buffer must exist before the first makeMesh call, which records attribute
    // pointers into it in the mesh's vertex array.
    glGenBuffers(1, &instanceVbo_);
    for (int slot = 0; slot < meshSlots; ++slot) {
        // The slots below meshKinds hold the fine shapes in enumeration order, the ones from
        // meshKinds on the coarse shapes in the same order. drawCamera relies on this when it adds
        // meshKinds to a shape's number.
        const MeshData data = buildPrimitive(static_cast<PrimitiveMesh>(slot % meshKinds), slot >= meshKinds);
        makeMesh(meshes_[slot], data.vertices.data(), data.vertices.size(), data.indices.data(),
                 data.indices.size() * sizeof(std::uint16_t), static_cast<GLsizei>(data.indices.size()), GL_UNSIGNED_SHORT);
    }

    // A new vertex array and buffer in the unlit layout (position, colour, point size), left bound.
    const auto makeVertexArray = [](GLuint& vao, GLuint& vbo) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, size)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    };
    makeVertexArray(unlitVao_, unlitVbo_);

    // The ground grid: 1-unit lines over 100 x 100 units at y = 0, brighter every 10 units.
    std::vector<Vertex> grid;
    // The 101 steps from -50 to 50 each add one line along z and one along x, so the grid has 404
    // vertices. The fields left out of the vertices, the texture coordinates, become zero.
    for (int i = -50; i <= 50; ++i) {
        const float f = static_cast<float>(i);
        const float shade = i % 10 == 0 ? 0.55f : 0.38f;
        const Vertex a{f, 0, -50, shade, shade, shade, 1, 1}, b{f, 0, 50, shade, shade, shade, 1, 1};
        const Vertex c{-50, 0, f, shade, shade, shade, 1, 1}, d{50, 0, f, shade, shade, shade, 1, 1};
        grid.insert(grid.end(), {a, b, c, d});
    }
    gridVertexCount_ = static_cast<GLsizei>(grid.size());
    makeVertexArray(gridVao_, gridVbo_);
    // Written into the grid's own buffer, which makeVertexArray left bound.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(Vertex)), grid.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    // Set after everything else exists: draw and the destructor do nothing before this.
    ready_ = true;
    return true;
}

// Takes its sizes in mixed units: floats counts floats, indexBytes counts bytes and indexCount
// counts indices. The vertices must be laid out as MeshData's, eight floats each; the index type
// may differ, 16 bits for primitives and 32 for models.
void SceneRenderer::makeMesh(Mesh& m, const float* vertices, std::size_t floats, const void* indices, std::size_t indexBytes,
                             GLsizei indexCount, GLenum indexType) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(floats * sizeof(float)), vertices, GL_STATIC_DRAW);
    constexpr GLsizei stride = MeshData::stride * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // The element buffer binding is recorded in the vertex array, so it has to be made while m.vao
    // is bound, and drawRange then needs to bind the vertex array only.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), indices, GL_STATIC_DRAW);
    m.indexCount = indexCount;
    m.indexType = indexType;
    // Per-instance attributes come from the shared instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (int i = 0; i < instanceVectors; ++i) {
        glEnableVertexAttribArray(instanceLocation[i]);
        // These pointers start at instance 0; drawRange moves them to the start of its run before
        // drawing.
        glVertexAttribPointer(instanceLocation[i], 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(static_cast<std::size_t>(i) * 4 * sizeof(float)));
        // Advances once per instance instead of once per vertex. The divisor is kept in the vertex
        // array, so drawRange does not set it again.
        glVertexAttribDivisor(instanceLocation[i], 1);
    }
    glBindVertexArray(0);
}

// Returns the slot of a submesh's full mesh, uploading it and its coarser levels the first time.
// The indices must be in range, which addModel checks beforehand.
int SceneRenderer::modelSlot(const Model& model, int mesh, int submesh) {
    // Mesh and submesh get 12 bits each, so both must stay below 4096 or keys would run into one
    // another. Serial 2, mesh 1, submesh 3 gives 2 * 16777216 + 4096 + 3 = 33558531.
    const std::uint64_t key = model.serial() << 24 | static_cast<std::uint64_t>(mesh) << 12 | static_cast<std::uint64_t>(submesh);
    if (auto it = modelSlots_.find(key); it != modelSlots_.end()) return it->second;
    const Model::Submesh& s = model.meshes()[static_cast<std::size_t>(mesh)].submeshes[static_cast<std::size_t>(submesh)];
    static_assert(sizeof(Model::Vertex) == MeshData::stride * sizeof(float), "a model vertex is laid out as a primitive's");
    const auto upload = [this](const std::vector<Model::Vertex>& vertices, const std::vector<std::uint32_t>& indices,
                               bool twoSided) {
        Mesh m;
        m.twoSided = twoSided;
        std::vector<Model::Vertex> sharedVertices;
        std::vector<std::uint32_t> sharedIndices;
        // When weldFacets reports success, its shared lists are uploaded in place of the originals
        // and the mesh is marked, so that drawMeshes picks the shader variant that works out
        // normals from the surface's slope.
        m.faceted = weldFacets(vertices, indices, sharedVertices, sharedIndices);
        const auto& v = m.faceted ? sharedVertices : vertices;
        const auto& i = m.faceted ? sharedIndices : indices;
        // v.front() needs at least one vertex. Callers pass submeshes that have indices, and
        // buildMeshLods returns levels with at least one triangle.
        makeMesh(m, v.front().position, v.size() * MeshData::stride, i.data(), i.size() * sizeof(std::uint32_t),
                 static_cast<GLsizei>(i.size()), GL_UNSIGNED_INT);
        modelMeshes_.push_back(m);
        // Model slots follow the primitives' and index modelMeshes_ after subtracting meshSlots.
        // Entries are appended and not removed, so a slot handed out stays valid for the
        // renderer's life.
        return meshSlots + static_cast<int>(modelMeshes_.size()) - 1;
    };
    const int slot = upload(s.vertices, s.indices, false);
    std::vector<Lod> lods;
    // Levels keep buildMeshLods' order, finest first, which lodOf depends on. They are uploaded as
    // two-sided, since the simplifier may have folded some triangles over.
    for (const MeshLod& lod : buildMeshLods(s, lodLevels)) lods.push_back({upload(lod.vertices, lod.indices, true), lod.error});
    // A mesh without levels gets no entry, and addModel then skips the distance calculation for
    // it.
    if (!lods.empty()) modelLods_[slot] = std::move(lods);
    modelSlots_[key] = slot;
    return slot;
}

// Takes the frame's snapshot that the passes of all cameras share. The raw pointers in it are
// meant for this draw alone and are gathered anew on the next one.
void SceneRenderer::collect() {
    Camera::collectCameras(cameras_);
    // Every camera fills the whole screen, so one that clears the colour hides all drawn before
    // it (the player's camera under the intro's fly-over): those are not drawn at all.
    const auto clearsColour = [](const Camera* c) {
        return c->clearFlags == CameraClearFlags::Skybox || c->clearFlags == CameraClearFlags::SolidColor;
    };
    // Searches from the back for the last camera that clears the colour. base() points one past
    // that camera, hence the step back, and everything before it is erased: of skybox, solid
    // colour and depth-only cameras, the last two remain. Without a clearing camera the list is
    // left whole.
    if (const auto last = std::find_if(cameras_.rbegin(), cameras_.rend(), clearsColour); last != cameras_.rend())
        cameras_.erase(cameras_.begin(), std::prev(last.base()));
    listed_.clear();
    lights_ = {};
    hasSun_ = false;
    RenderWorld* world = RenderWorld::existing();
    if (!world) return;
    for (const Ref<Renderer>& ref : world->renderers.items()) {
        Renderer* r = ref.get();
        if (!r || !r->isActiveAndEnabled()) continue;
        // The matrix is worked out once here and reused by every camera and by the ground check.
        listed_.push_back({r, r->sceneObject().layer(), r->transform().localToWorldMatrix()});
    }
    bool anyLight = false;
    for (const Ref<Light>& ref : world->lights.items()) {
        const Light* l = ref.get();
        if (!l || !l->isActiveAndEnabled() || l->intensity <= 0.0f) continue;
        anyLight = true;
        const Transform& t = l->transform();
        const Vector3 forward = t.forward();
        const Vector3 colour{l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity};
        // The first directional light is the sun, the one that casts shadows.
        if (l->type == LightType::Directional && !hasSun_) {
            hasSun_ = true;
            lights_.sunDirection = forward;
            lights_.sunColor = colour;
            continue;
        }
        // Continues instead of leaving the loop: with the eight places filled, a directional light
        // further on can still become the sun. Other lights beyond the limit are left out in the
        // order they are listed.
        if (lights_.count == LitShader::maxLights) continue;
        // Each light takes four floats in each array, so the light with index 2 starts at float 8.
        float* pos = lights_.position + lights_.count * 4;
        float* color = lights_.color + lights_.count * 4;
        float* spot = lights_.spot + lights_.count * 4;
        if (l->type == LightType::Directional) {
            pos[0] = forward.x, pos[1] = forward.y, pos[2] = forward.z, pos[3] = 0;
        } else {
            const Vector3 p = t.position();
            pos[0] = p.x, pos[1] = p.y, pos[2] = p.z, pos[3] = l->type == LightType::Point ? 1.0f : 2.0f;
        }
        color[0] = colour.x, color[1] = colour.y, color[2] = colour.z, color[3] = l->range;
        spot[0] = forward.x, spot[1] = forward.y, spot[2] = forward.z;
        // The shader compares cosines, so the half angle is stored as one: a 60 degree spot gives
        // cos(30) = 0.866. The clamp keeps the half angle between 0.5 and 89.5 degrees and so the
        // cosine above zero. Point and directional lights carry the value too.
        spot[3] = std::cos(mathf::deg2Rad * std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f);
        ++lights_.count;
    }
    if (anyLight) {
        // A scene lit by points or spots alone keeps the black sun set by the reset above, and
        // takes its ambient light from the atmosphere.
        lights_.ambient = atmosphere().ambient;
    } else {
        // No light in the scene: a soft light from above and in front keeps shapes readable.
        lights_.sunDirection = Vector3{0.35f, -1.0f, 0.55f}.normalized();
        lights_.sunColor = {0.75f, 0.75f, 0.75f};
        lights_.ambient = ambientWithoutLights;
    }
    // Reads listed_, so it must come after the renderers have been gathered.
    drawGrid_ = !sceneHasGround();
}

// A model's bounds (a sphere around all its vertices), and whether it is ground: at least 20 x 20
// units across and at most a quarter as high (a terrain tile). Worked out once per model.
const SceneRenderer::ModelBounds& SceneRenderer::boundsOf(const Model& model) {
    const auto known = modelBounds_.find(model.serial());
    if (known != modelBounds_.end()) return known->second;
    // The limits start inside out, so the first vertex replaces them all. If they are still inside
    // out afterwards, no vertex was seen and the default bounds are stored.
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    for (const Model::Mesh& m : model.meshes())
        for (const Model::Submesh& sub : m.submeshes)
            for (const Model::Vertex& v : sub.vertices)
                for (int a = 0; a < 3; ++a) {
                    lo[a] = std::min(lo[a], v.position[a]);
                    hi[a] = std::max(hi[a], v.position[a]);
                }
    ModelBounds b;
    if (lo[0] <= hi[0]) {
        b.lo = {lo[0], lo[1], lo[2]};
        b.hi = {hi[0], hi[1], hi[2]};
        const float x = hi[0] - lo[0], y = hi[1] - lo[1], z = hi[2] - lo[2];
        b.centre = Vector3{lo[0] + hi[0], lo[1] + hi[1], lo[2] + hi[2]} * 0.5f;
        // Half the box's diagonal: a 6 x 8 box without height has a diagonal of 10 and a radius of
        // 5. The sphere therefore encloses the box and every vertex in it.
        b.radius = Vector3{x, y, z}.magnitude() * 0.5f;
        b.ground = x >= 20.0f && z >= 20.0f && y <= std::min(x, z) * 0.25f;
    }
    return modelBounds_.emplace(model.serial(), b).first->second;
}

// A scene has ground of its own when it holds a plane, a flat box at least 20 x 20 units, or a
// model of ground (terrain).
bool SceneRenderer::sceneHasGround() {
    for (const Listed& l : listed_) {
        if (l.renderer->kind() != Renderer::Kind::Mesh) continue;
        const auto* renderer = static_cast<const MeshRenderer*>(l.renderer);
        // A model is judged by its own unscaled bounds, a primitive by the size its matrix gives
        // it.
        if (renderer->model ? boundsOf(*renderer->model).ground : isGround(renderer->mesh, l.model)) return true;
    }
    return false;
}

// The counters are reset even when nothing is drawn. With blur the views go into an off-screen
// target, which is shrunk step by step and then stretched over the caller's framebuffer; without
// it they go there directly.
void SceneRenderer::draw(int width, int height) {
    stats_ = {};
    if (!ready_ || width <= 0 || height <= 0) return;
    collect();
    if (blurRequested() && ensureBlurTargets(width, height)) {
        // The framebuffer bound on entry is the destination and need not be the screen's.
        // ensureBlurTargets has put the binding back by now, so this reads the caller's.
        GLint target = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
        glBindFramebuffer(GL_FRAMEBUFFER, blur_[0].fbo);
        drawViews(width, height);
        // Each step halves the picture with linear filtering, averaging neighbouring pixels: 1280
        // wide becomes 640, then 320, for as many steps as blurSteps says.
        for (int i = 1; i <= blurSteps; ++i) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, blur_[i - 1].fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, blur_[i].fbo);
            glBlitFramebuffer(0, 0, blur_[i - 1].width, blur_[i - 1].height, 0, 0, blur_[i].width, blur_[i].height,
                              GL_COLOR_BUFFER_BIT, GL_LINEAR);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, blur_[blurSteps].fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
        // One stretch from the smallest target back to full size; the detail lost on the way down
        // is what makes the result blurred.
        glBlitFramebuffer(0, 0, blur_[blurSteps].width, blur_[blurSteps].height, 0, 0, width, height,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(0, 0, width, height);
        stats_.blurred = true;
    } else {
        drawViews(width, height);
    }
}

// The blur is either on or off: a weight above zero gives the full effect, not a share of it.
bool SceneRenderer::blurRequested() const {
    const PostProcessVolume* volume = PostProcessVolume::winning();
    return volume && volume->weight > 0.0f && volume->depthOfField.enabled;
}

// Makes the targets on first use and gives them new storage when the view's size changes.
// Comparing the first target is enough, because the other sizes follow from it.
bool SceneRenderer::ensureBlurTargets(int width, int height) {
    if (blur_[0].fbo && blur_[0].width == width && blur_[0].height == height) return true;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    bool complete = true;
    for (int i = 0; i <= blurSteps; ++i) {
        Target& t = blur_[i];
        if (!t.fbo) {
            glGenFramebuffers(1, &t.fbo);
            glGenRenderbuffers(1, &t.color);
            glGenRenderbuffers(1, &t.depth);
        }
        // Halved once per step but kept at one pixel or more: 5 >> 3 is 0, and a buffer of that
        // size could not be complete.
        t.width = std::max(1, width >> i);
        t.height = std::max(1, height >> i);
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, t.width, t.height);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
        if (i == 0) { // only the full-size view is drawn into, so only it needs depth
            glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        }
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // draw asks for the current framebuffer right after this call, so the caller's has to be bound
    // again or the blur would end in its own target.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // Zero matches no size that draw accepts, so the next frame tries again; this one is drawn
    // without blur.
    if (!complete) blur_[0].width = blur_[0].height = 0; // try again next time
    return complete;
}

void SceneRenderer::drawViews(int width, int height) {
    glViewport(0, 0, width, height);
    // glClear obeys the scissor rectangle and the depth mask, so both must be opened before
    // clearing or parts of the old frame would remain.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // Nothing shows through where no camera clears (a view with only an overlay camera).
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const Camera* camera : cameras_) drawCamera(*camera, width, height);
    stats_.cameras = static_cast<int>(cameras_.size());
    // The state the passes changed is put back, so that whatever the caller draws next does not
    // inherit depth tests, culling or blending.
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Draws the snapshot through one camera. The order of steps matters: the lists are sorted before
// the shadow map reads them, the shadow map comes before the clear and the lit meshes, and the
// blended things come after what they are blended over.
void SceneRenderer::drawCamera(const Camera& camera, int width, int height) {
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Matrix4x4 viewProj = camera.projectionMatrix(aspect) * camera.worldToCameraMatrix();
    const Vector3 eye = camera.transform().position();
    // Pixels per unit of size at distance 1, for choosing the coarse meshes.
    const float pixelsPerUnit =
        static_cast<float>(height) * 0.5f / std::tan(mathf::deg2Rad * std::clamp(camera.fieldOfView, 1.0f, 179.0f) * 0.5f);
    // At the two lowest quality levels the coarse slot is used at any distance. Boxes, planes and
    // quads take it too, where the same mesh is stored a second time.
    const bool alwaysCoarse = QualitySettings::qualityLevel() <= 1;

    // The view's six planes (inward), to pass over models wholly outside it: the ridge's trees,
    // buildings and terrain tiles are most of what a scene holds. Primitives are cheap and drawn.
    float planes[6][4];
    for (int p = 0; p < 6; ++p) {
        const int row = p / 2;
        const float sign = p % 2 ? -1.0f : 1.0f;
        float length = 0;
        // The matrix's last row plus or minus row 0, 1 or 2 gives a plane: p = 0 and 1 are the
        // left and right sides, then bottom and top, then near and far. A point in view gives a
        // value of zero or more for each.
        for (int c = 0; c < 4; ++c) planes[p][c] = viewProj.m[c][3] + sign * viewProj.m[c][row];
        for (int c = 0; c < 3; ++c) length += planes[p][c] * planes[p][c];
        // Dividing by the normal's length turns the plane value into a distance in world units,
        // comparable with a radius. The lower bound avoids a division by zero.
        length = std::sqrt(std::max(length, 1e-12f));
        for (float& v : planes[p]) v /= length;
    }
    const auto outOfView = [&](const Model& model, const Matrix4x4& m) {
        const ModelBounds& b = boundsOf(model);
        // A sphere around the model stands for it: if it lies wholly behind one plane, the model
        // is out. Passed-over models do not reach the opaque list and so cast no shadow either,
        // which is why the radius gets 8 units extra.
        const Vector3 centre = m.multiplyPoint(b.centre);
        const float scale = largestScale(m);
        // Shadows fall from just outside the view too.
        const float radius = b.radius * scale + 8.0f;
        for (const auto& plane : planes)
            if (plane[0] * centre.x + plane[1] * centre.y + plane[2] * centre.z + plane[3] < -radius) return true;
        // A prop a couple of pixels across (a far tree) is not worth its triangles; ground always is.
        const float distance = (centre - eye).magnitude();
        // With 360 pixels per unit, a model of radius 2 covers 4 * 360 / 200 = 7.2 pixels at
        // distance 200 and is dropped; at 150 it covers 9.6 and is drawn. The test is skipped
        // while the eye is within the widened radius.
        return !b.ground && distance > radius && b.radius * scale * 2.0f * pixelsPerUnit / distance < farBelowPixels;
    };

    opaque_.clear();
    transparent_.clear();
    for (const Listed& l : listed_) {
        if (l.renderer->kind() != Renderer::Kind::Mesh || !camera.cullingMask.contains(l.layer)) continue;
        const auto* mr = static_cast<const MeshRenderer*>(l.renderer);
        if (mr->model) {
            if (!outOfView(*mr->model, l.model)) addModel(*mr, l.model, eye, pixelsPerUnit);
            continue;
        }
        Drawn d{};
        const auto& materials = mr->sharedMaterials();
        const Material* m = materials.empty() ? nullptr : materials.front().get();
        fill(d, m, l.model);
        // Below 0.999 the draw goes into the blended list; the small margin keeps rounding from
        // pushing a solid colour there.
        const float alphaValue = d.instance.color[3];
        bool alpha = false;
        d.texture = m ? textureOf(*m, alpha) : 0;
        const int kind = static_cast<int>(mr->mesh);
        bool coarse = alwaysCoarse;
        if (!coarse && mr->mesh != PrimitiveMesh::Box && mr->mesh != PrimitiveMesh::Plane && mr->mesh != PrimitiveMesh::Quad) {
            const float size = largestScale(l.model);
            // The lower bound avoids dividing by zero when the eye sits at the shape's centre. For
            // a sphere of scale 1 and 360 pixels per unit, the coarse mesh takes over beyond 360 /
            // 24 = 15 units.
            const float distance = std::max(0.01f, (column(l.model, 3) - eye).magnitude());
            coarse = size * pixelsPerUnit / distance < coarseBelowPixels;
        }
        const auto slot = static_cast<std::uint64_t>(kind + (coarse ? meshKinds : 0));
        d.key = runKey(slot, d.texture, alpha, d.instance.emission[3]);
        d.centre = column(l.model, 3);
        // The sphere that the shadow pass tests against its map, scaled by the longest axis so
        // that it encloses a stretched shape.
        d.radius = primitiveReach[kind] * largestScale(l.model);
        d.distance = (d.centre - eye).magnitude();
        d.ground = isGround(mr->mesh, l.model);
        (alphaValue < 0.999f ? transparent_ : opaque_).push_back(d);
        ++stats_.meshes;
    }
    // Opaque runs nearest first and the ground last, so the rasteriser's depth test turns away
    // most hidden pixels before they are shaded.
    std::sort(opaque_.begin(), opaque_.end(), [](const Drawn& a, const Drawn& b) {
        // Where one of the two is ground, the other sorts first.
        if (a.ground != b.ground) return b.ground;
        // Equal keys must end up side by side, because drawMeshes makes one draw of each unbroken
        // run. Distance decides the order inside a run.
        return a.key != b.key ? a.key < b.key : a.distance < b.distance;
    });
    // Sorted by key alone, so equal draws form runs here too; distance plays no part.
    std::sort(transparent_.begin(), transparent_.end(), [](const Drawn& a, const Drawn& b) { return a.key < b.key; });
    // A camera drawn over the world's (the arms camera, clearing only depth) stands where the world's
    // stands: it takes the world's shadow map of this frame instead of drawing its own.
    const bool overlay = camera.clearFlags == CameraClearFlags::Depth || camera.clearFlags == CameraClearFlags::Nothing;
    // stats_.shadowed tells whether an earlier camera of this frame has drawn the map, whose
    // matrix is still in shadowMatrix_. If none has, an overlay camera draws one for itself.
    const bool shadowed = (overlay && stats_.shadowed) || drawShadowMap(camera);
    stats_.shadowed = stats_.shadowed || shadowed;
    // The shadow pass leaves the viewport at the map's size.
    glViewport(0, 0, width, height);

    const Air air = atmosphere();
    Color fog = air.skyHorizon;
    switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
        // The sky is drawn after the opaque meshes, into what they left uncovered.
        glClearColor(fog.r, fog.g, fog.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::SolidColor:
        glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        fog = camera.backgroundColor;
        break;
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
    }

    glEnable(GL_DEPTH_TEST);
    // Less-or-equal, not less: the sky lies exactly at the far plane and must pass against the
    // cleared depth of 1.
    glDepthFunc(GL_LEQUAL);
    // Closed meshes show only their outside; planes and quads, one-sided as on the device.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Clockwise is the front because the primitives are wound clockwise as seen from outside.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    LitShader::Pass pass;
    // The pass keeps pointers, and a shader variant may read them as late as the transparent
    // meshes, so viewProj has to live until the end of this function.
    pass.viewProj = viewProj.data();
    pass.shadowMatrix = shadowMatrix_.data();
    pass.eye = eye;
    pass.fogColor = fog;
    // Fog is complete at the far plane at the latest, so that surfaces do not vanish abruptly
    // there. With a far plane at 100 units, the default 90 and 650 become 50 and 100.
    pass.fogStart = std::min(air.fogStart, camera.farClipPlane * 0.5f);
    pass.fogEnd = std::min(air.fogEnd, camera.farClipPlane);
    pass.lights = &lights_;
    lit_.beginPass(pass);
    // These features hold for the whole camera; drawMeshes adds those that change from run to run.
    const unsigned features = (shadowed ? LitShader::Shadowed : 0u) | (lights_.count > 0 ? LitShader::MoreLights : 0u);
    // The shadow map stays on unit 1 throughout. Unit 0 is made active again because bindPicture
    // binds to whichever unit is active.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowDepth_);
    glActiveTexture(GL_TEXTURE0);
    drawMeshes(opaque_, features);
    if (camera.clearFlags == CameraClearFlags::Skybox) drawSky(camera, aspect);

    // Rebuilt for each camera, since bands of lines turn towards its eye and its mask decides what
    // is included. Textures uploaded during this land on unit 0.
    buildUnlit(camera);
    glDisable(GL_CULL_FACE); // pictures and lines are seen from both sides
    glUseProgram(unlitProgram_);
    glUniformMatrix4fv(unlitViewProj_, 1, GL_FALSE, viewProj.data());
    const float pointScale =
        static_cast<float>(height) / (2.0f * std::tan(mathf::deg2Rad * std::clamp(camera.fieldOfView, 1.0f, 179.0f) * 0.5f));
    // The same number as pixelsPerUnit: 720 pixels high at a 90 degree view gives 720 / 2 = 360.
    glUniform1f(unlitPointScale_, pointScale);
    glUniform1i(unlitRound_, 0);
    const bool clearsColour = camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor;
    // An overlay camera does not draw the grid a second time over the world.
    if (drawGrid_ && clearsColour) {
        glBindVertexArray(gridVao_);
        glDrawArrays(GL_LINES, 0, gridVertexCount_);
        ++stats_.drawCalls;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still hidden by opaque ones but write no depth, so they do not cut one
    // another out.
    glDepthMask(GL_FALSE);
    drawPictures();
    // Particles have no picture. The program keeps this value, so the next camera's grid is drawn
    // untextured as well.
    glUniform1i(unlitTextured_, 0);
    glEnable(GL_PROGRAM_POINT_SIZE);
    glUniform1i(unlitRound_, 1);
    drawUnlit(GL_POINTS, points_, true);

    // Lines and pictures needed culling off; transparent meshes show just their front again, with
    // depth writes still off.
    glEnable(GL_CULL_FACE);
    drawMeshes(transparent_, features);
    // Must be on again before the next camera clears, as a closed mask would leave the old depth
    // in place.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE1);
    // Unbound so that the depth texture is not a sampling source while the next camera renders
    // into it.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Fills the values one instance carries to the shader. Without a material it becomes plain white,
// with no glow, no cut-off and the picture coordinates unchanged.
void SceneRenderer::fill(Drawn& d, const Material* m, const Matrix4x4& model) {
    Instance& inst = d.instance;
    copyMatrix(model, inst.model);
    const Color c = m ? m->color() : Color::white();
    const Color e = m ? m->getColor("_EmissionColor") : Color::clear();
    inst.color[0] = c.r, inst.color[1] = c.g, inst.color[2] = c.b, inst.color[3] = c.a;
    inst.emission[0] = e.r, inst.emission[1] = e.g, inst.emission[2] = e.b;
    // The cut-off travels in the emission's fourth float, and runKey reads it from there.
    inst.emission[3] = m ? std::clamp(m->getFloat("_Cutoff"), 0.0f, 1.0f) : 0.0f;
    const Vector2 offset = m ? m->mainTextureOffset() : Vector2{0, 0};
    const Vector2 scale = m ? m->mainTextureScale() : Vector2{1, 1};
    inst.uv[0] = offset.x, inst.uv[1] = offset.y, inst.uv[2] = scale.x, inst.uv[3] = scale.y;
    d.material = m;
}

// Each submesh of the renderer's model mesh, with its material slot (the last slot for the rest).
void SceneRenderer::addModel(const MeshRenderer& renderer, const Matrix4x4& model, const Vector3& eye, float pixelsPerUnit) {
    const Model& source = *renderer.model;
    const ModelBounds& bounds = boundsOf(source);
    // How far the eye is from the model's box, in the model's own units (as its levels' errors
    // are): worked out only for a model that has levels.
    float modelDistance = -1.0f;
    // Worked out at most once per call and shared by the submeshes; a negative value means not
    // yet, since a distance cannot be negative.
    const auto distanceInModel = [&] {
        if (modelDistance >= 0.0f) return modelDistance;
        const Vector3 local = model.inverseAffine().multiplyPoint(eye);
        float outside = 0;
        for (int a = 0; a < 3; ++a) {
            // The distance outside the box along one axis: between -1 and 1, an eye at 4 is 3
            // beyond, and one at 0.5 is 0. Axes 3 and 4 beyond combine to 5, and an eye inside the
            // box gets 0, which keeps the full mesh.
            const float beyond = std::max({bounds.lo[a] - local[a], local[a] - bounds.hi[a], 0.0f});
            outside += beyond * beyond;
        }
        return modelDistance = std::sqrt(outside);
    };
    const Vector3 centre = model.multiplyPoint(bounds.centre);
    const float radius = bounds.radius * largestScale(model), distance = (centre - eye).magnitude();
    // A mesh number the model does not have draws nothing.
    if (renderer.modelMesh < 0 || renderer.modelMesh >= static_cast<int>(source.meshes().size())) return;
    const auto& submeshes = source.meshes()[static_cast<std::size_t>(renderer.modelMesh)].submeshes;
    const auto& materials = renderer.sharedMaterials();
    for (std::size_t i = 0; i < submeshes.size(); ++i) {
        // An empty submesh must not reach modelSlot, which takes the address of the first vertex.
        if (submeshes[i].indices.empty()) continue;
        // With two materials, submeshes 0 to 3 take materials 0, 1, 1 and 1.
        const Material* m = materials.empty() ? nullptr : materials[std::min(i, materials.size() - 1)].get();
        Drawn d{};
        fill(d, m, model);
        bool alpha = false;
        d.texture = m ? textureOf(*m, alpha) : 0;
        int slot = modelSlot(source, renderer.modelMesh, static_cast<int>(i));
        if (const auto lods = modelLods_.find(slot); lods != modelLods_.end())
            slot = lodOf(slot, lods->second, distanceInModel(), pixelsPerUnit);
        d.key = runKey(static_cast<std::uint64_t>(slot), d.texture, alpha, d.instance.emission[3]);
        // Centre, radius and distance are those of the whole model, so its submeshes sort and cast
        // shadows by the same sphere.
        d.centre = centre;
        d.radius = radius;
        d.distance = distance;
        d.ground = bounds.ground;
        (d.instance.color[3] < 0.999f ? transparent_ : opaque_).push_back(d);
        ++stats_.meshes;
    }
}

int SceneRenderer::lodOf(int slot, const std::vector<Lod>& lods, float distance, float pixelsPerUnit) {
    int chosen = slot;
    for (const Lod& lod : lods) {
        // An error covers error * pixelsPerUnit / distance pixels; multiplying by the distance
        // instead avoids a division by zero. An error of 0.05 at 360 pixels per unit is accepted
        // from distance 12 on, as 18 = 1.5 * 12. Error and distance are both in the model's units,
        // so its scale cancels out. The search stops at the first level that strays too far.
        if (lod.error * pixelsPerUnit > lodErrorPixels * distance) break;
        chosen = lod.slot;
    }
    return chosen;
}

void SceneRenderer::drawSky(const Camera& camera, float aspect) {
    const Transform& t = camera.transform();
    const float tanY = std::tan(mathf::deg2Rad * std::clamp(camera.fieldOfView, 1.0f, 179.0f) * 0.5f);
    // Right and up are scaled to the edges of the view at distance 1, so forward plus both is the
    // direction through a corner. A 90 degree view at 16:9 scales them by about 1.78 and 1.
    const Vector3 f = t.forward(), r = t.right() * (tanY * aspect), u = t.up() * tanY;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(skyProgram_);
    glUniform3f(skyForward_, f.x, f.y, f.z);
    glUniform3f(skyRight_, r.x, r.y, r.z);
    glUniform3f(skyUp_, u.x, u.y, u.z);
    const Air air = atmosphere();
    glUniform3f(skyHorizon_, air.skyHorizon.r, air.skyHorizon.g, air.skyHorizon.b);
    glUniform3f(skyZenith_, air.skyZenith.r, air.skyZenith.g, air.skyZenith.b);
    glUniform3f(skyGround_, air.skyGround.r, air.skyGround.g, air.skyGround.b);
    glBindVertexArray(skyVao_);
    // One triangle with corners at (-1, -1), (3, -1) and (-1, 3) covers the whole view.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

GLuint SceneRenderer::textureOf(const Material& material, bool& hasAlpha) {
    return textureOf(material.mainTexturePicture(), hasAlpha);
}

// Returns the GL texture of a picture, uploading it on first sight, or 0 without a picture. The
// second result, whether it has transparency, is remembered beside the texture so that later calls
// need not look at pixels.
GLuint SceneRenderer::textureOf(std::shared_ptr<const Texture> picture, bool& hasAlpha) {
    hasAlpha = false;
    if (!picture) return 0;
    const std::uint64_t serial = picture->serial();
    if (auto it = textures_.find(serial); it != textures_.end()) {
        hasAlpha = textureAlpha_[serial];
        return it->second;
    }
    // Pictures are read without their pixels (as headless runs read them): decode once, here.
    if (picture->pixels().empty()) {
        std::string error;
        const AssetDatabase* db = AssetDatabase::current();
        std::shared_ptr<const Texture> decoded =
            db ? Texture::fromFile(db->resolve(picture->assetPath()), true, error) : nullptr;
        if (!decoded) Console::error(picture->assetPath() + ": " + (db ? error : "no asset folder"));
        picture = decoded ? decoded : Texture::standIn();
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width(), picture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture->pixels().data());
    // The default trilinear filter samples the smaller levels, and a texture lacking them would
    // count as incomplete.
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    textures_[serial] = texture;
    textureAlpha_[serial] = hasAlpha = picture->hasAlpha();
    return texture;
}

// Renders the opaque meshes' depth as the sun sees them and leaves the matching matrix in
// shadowMatrix_. False means there is no map for this camera, and the caller then picks shader
// variants without shadows.
bool SceneRenderer::drawShadowMap(const Camera& camera) {
    if (!shadowFbo_ || !hasSun_ || !QualitySettings::shadows() || opaque_.empty()) return false;
    const Vector3 d = lights_.sunDirection.normalized();
    const float depth = 600.0f;
    // The map is centred 140 * 0.35 = 49 units ahead of the eye, so more of it falls in front of
    // the camera than behind.
    const Vector3 centre = camera.transform().position() + camera.transform().forward() * (shadowSpan * 0.35f);
    // The up vector must not run along the view direction, so a nearly vertical sun uses z instead
    // of y.
    const Quaternion rotation = Quaternion::lookRotation(d, std::fabs(d.y) > 0.99f ? Vector3{0, 0, 1} : Vector3{0, 1, 0});
    // The sun's viewpoint is set back by half the depth, so the range of 600 reaches 300 units to
    // either side of the centre.
    Matrix4x4 view = Matrix4x4::trs(centre - d * (depth * 0.5f), rotation, Vector3{1, 1, 1}).inverseAffine();
    // Whole texels only: the map moves with the camera without its edges crawling.
    const float texel = shadowSpan / static_cast<float>(shadowSize);
    // Removes what is left over after whole texels: with a texel of 0.07, a shift of 1.00 becomes
    // 0.98. Sideways movement alone can make edges crawl, so the depth is left as it is.
    view.m[3][0] -= std::fmod(view.m[3][0], texel);
    view.m[3][1] -= std::fmod(view.m[3][1], texel);
    const float half = shadowSpan * 0.5f;
    const Matrix4x4 lightViewProj = Matrix4x4::orthographic(-half, half, -half, half, 0.0f, depth) * view;
    Matrix4x4 bias;
    // Halving and adding 0.5 takes clip coordinates from -1..1 to the 0..1 of texture coordinates
    // and stored depth.
    bias.m[0][0] = bias.m[1][1] = bias.m[2][2] = 0.5f;
    bias.m[3][0] = bias.m[3][1] = bias.m[3][2] = 0.5f;
    shadowMatrix_ = bias * lightViewProj;

    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize, shadowSize);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE); // one-sided planes still cast
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths a little away from the sun, so that a lit surface does not shade
    // itself through rounding.
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, lightViewProj.data());
    // Only what reaches into the map casts: the view's far scenery lies outside it, and floors
    // and terrain only receive (the sun stands high over the hills).
    casters_.clear();
    for (const Drawn& c : opaque_) {
        if (c.ground) continue;
        const float x = lightViewProj.m[0][0] * c.centre.x + lightViewProj.m[1][0] * c.centre.y +
                        lightViewProj.m[2][0] * c.centre.z + lightViewProj.m[3][0];
        const float y = lightViewProj.m[0][1] * c.centre.x + lightViewProj.m[1][1] * c.centre.y +
                        lightViewProj.m[2][1] * c.centre.z + lightViewProj.m[3][1];
        // The map spans -1 to 1 here, and a radius is divided by half its width to match: 7 units
        // over 70 give a reach of 1.1. An object centred just outside can then still cast into the
        // map.
        const float reach = 1.0f + c.radius / half;
        if (std::fabs(x) <= reach && std::fabs(y) <= reach) casters_.push_back(c);
    }
    // Overwrites the shared instance buffer; drawMeshes uploads its own list afterwards.
    uploadInstances(casters_);
    std::size_t first = 0;
    while (first < casters_.size()) {
        // Compares the slot alone, since depth needs no picture. opaque_ is sorted with the slot
        // in the key's top bits, and copying in order keeps equal slots together.
        const std::uint64_t slot = casters_[first].key >> 40;
        std::size_t last = first;
        while (last < casters_.size() && casters_[last].key >> 40 == slot) ++last;
        drawRange(static_cast<int>(slot), first, last - first);
        first = last;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // The framebuffer and the polygon offset are put back here; viewport, culling and program are
    // left for drawCamera to set.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return true;
}

void SceneRenderer::uploadInstances(const std::vector<Drawn>& drawn) {
    uploaded_.clear();
    // Draws carry sorting data beside their instance, so the instances are copied into one
    // unbroken array for the upload. Their order is kept, so an index in the list is also an index
    // in the buffer.
    for (const Drawn& d : drawn) uploaded_.push_back(d.instance);
    reserveBuffer(instanceVbo_, instanceCapacity_, static_cast<GLsizeiptr>(uploaded_.size() * sizeof(Instance)));
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(uploaded_.size() * sizeof(Instance)), uploaded_.data());
}

// Draws count instances starting at first of the list uploaded last. The slot chooses between the
// primitives and the model meshes, which share one numbering.
void SceneRenderer::drawRange(int slot, std::size_t first, std::size_t count) {
    const Mesh& m = slot < meshSlots ? meshes_[static_cast<std::size_t>(slot)]
                                     : modelMeshes_[static_cast<std::size_t>(slot - meshSlots)];
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // This GL version has no draw call that starts at a later instance, so the attributes are
    // pointed at the run's first one: a run from instance 10 starts 10 * sizeof(Instance) bytes
    // in, and each vector 16 bytes after the one before.
    for (int i = 0; i < instanceVectors; ++i)
        glVertexAttribPointer(instanceLocation[i], 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(first * sizeof(Instance) + static_cast<std::size_t>(i) * 16));
    // Culling is switched off for a two-sided mesh and back on only if it was on before: in the
    // shadow pass it is off already and must stay so.
    const bool uncull = m.twoSided && glIsEnabled(GL_CULL_FACE);
    if (uncull) glDisable(GL_CULL_FACE);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, m.indexType, nullptr, static_cast<GLsizei>(count));
    if (uncull) glEnable(GL_CULL_FACE);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<long>(m.indexCount / 3) * static_cast<long>(count);
}

void SceneRenderer::drawMeshes(std::vector<Drawn>& drawn, unsigned features) {
    if (drawn.empty()) return;
    // One upload for every instance (sorted by mesh and picture), then one instanced draw per run.
    uploadInstances(drawn);
    std::size_t first = 0;
    while (first < drawn.size()) {
        const std::uint64_t key = drawn[first].key;
        std::size_t last = first;
        while (last < drawn.size() && drawn[last].key == key) ++last;
        // The texture is part of the key, so the run's first draw speaks for all of them.
        const GLuint texture = drawn[first].texture;
        const bool cutout = key & 2u;
        const int slot = static_cast<int>(key >> 40);
        const bool faceted = slot >= meshSlots && modelMeshes_[static_cast<std::size_t>(slot - meshSlots)].faceted;
        // The variant is chosen per run and must be current before setPictureAlpha, which sets a
        // value in the current program.
        lit_.use(features | (texture ? LitShader::Textured : 0u) | (cutout ? LitShader::Cutout : 0u) |
                 (faceted ? LitShader::Faceted : 0u));
        if (cutout) lit_.setPictureAlpha(texture && (key & 1u));
        if (texture) bindPicture(texture, drawn[first].material);
        drawRange(static_cast<int>(key >> 40), first, last - first);
        first = last;
    }
}

void SceneRenderer::buildUnlit(const Camera& camera) {
    // Runs hold positions in triangles_, so the two lists must be cleared together.
    triangles_.clear();
    runs_.clear();
    points_.clear();
    for (const Listed& l : listed_) {
        if (!camera.cullingMask.contains(l.layer)) continue;
        if (l.renderer->kind() == Renderer::Kind::Sprite) {
            const auto* s = static_cast<const SpriteRenderer*>(l.renderer);
            const Color c = s->tint();
            // A flip swaps the corners by negating a half size. That also turns the winding round,
            // which does not matter because culling is off for pictures.
            const float hx = s->size.x * 0.5f * (s->flipX ? -1.0f : 1.0f), hy = s->size.y * 0.5f * (s->flipY ? -1.0f : 1.0f);
            const Vector3 p[4] = {l.model.multiplyPoint({-hx, -hy, 0}), l.model.multiplyPoint({hx, -hy, 0}),
                                  l.model.multiplyPoint({hx, hy, 0}), l.model.multiplyPoint({-hx, hy, 0})};
            const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}}; // pictures' rows run from the top
            bool alpha = false;
            const auto material = s->sharedMaterial();
            // Must come before the corners are added, as a run starts at the current end of
            // triangles_.
            beginRun(textureOf(s->picture(), alpha), material.get());
            for (int i : {0, 1, 2, 0, 2, 3})
                triangles_.push_back({p[i].x, p[i].y, p[i].z, c.r, c.g, c.b, c.a, 1, uv[i][0], uv[i][1]});
        } else if (l.renderer->kind() == Renderer::Kind::Line) {
            addLine(camera, *l.renderer);
        }
    }
    RenderWorld* world = RenderWorld::existing();
    if (!world) return;
    for (const Ref<ParticleSystem>& ref : world->particleSystems.items()) {
        const ParticleSystem* ps = ref.get();
        if (!ps || !ps->isActiveAndEnabled() || !camera.cullingMask.contains(ps->sceneObject().layer())) continue;
        const Color c = ps->startColor;
        for (const auto& p : ps->particles()) {
            // Particles fade out over the last quarter of their life.
            const float left = 1.0f - p.age / p.lifetime;
            // With a lifetime of 8, a particle aged 6 has 0.25 left and is still at full strength;
            // at 7 it has 0.125 left and is at half.
            const float alpha = c.a * std::min(1.0f, left * 4.0f);
            points_.push_back({p.position.x, p.position.y, p.position.z, c.r, c.g, c.b, alpha, ps->startSize});
        }
    }
}

// Turns a line into one camera-facing quad per segment. Corners between segments are not joined,
// but the picture's coordinate runs on from one segment to the next.
void SceneRenderer::addLine(const Camera& camera, const Renderer& renderer) {
    const auto& line = static_cast<const LineRenderer&>(renderer);
    const auto points = line.positions();
    if (points.size() < 2) return;
    const Matrix4x4 model = line.useWorldSpace ? Matrix4x4::identity() : line.transform().localToWorldMatrix();
    const Color m = line.drawColor();
    const Color c{m.r * line.color.r, m.g * line.color.g, m.b * line.color.b, m.a * line.color.a};
    const Vector3 eye = camera.transform().position();
    const float half = std::max(line.width, 0.0f) * 0.5f;
    // A loop adds the segment from the last point to the first: four points give three segments,
    // or four in a loop, where the modulo below wraps the index.
    const std::size_t segments = points.size() - 1 + (line.loop ? 1 : 0);
    // The picture along the line: u runs 0..1 over its whole length (Stretch) or once every width (Tile).
    float total = 0.0f;
    for (std::size_t i = 0; i < segments; ++i)
        total += (model.multiplyPoint(points[(i + 1) % points.size()]) - model.multiplyPoint(points[i])).magnitude();
    const float perUnit = line.textureMode == LineTextureMode::Tile ? 1.0f / std::max(line.width, 1e-4f)
                                                                     : 1.0f / std::max(total, 1e-4f);
    const auto material = line.sharedMaterial();
    bool alpha = false;
    beginRun(material ? textureOf(material->mainTexturePicture(), alpha) : 0, material.get());
    // The material's tiling and offset apply as on meshes (a flip-book steps the offset).
    const Vector2 tile = material ? material->mainTextureScale() : Vector2{1, 1};
    const Vector2 shift = material ? material->mainTextureOffset() : Vector2{0, 0};
    float along0 = 0.0f;
    for (std::size_t i = 0; i < segments; ++i) {
        const Vector3 a = model.multiplyPoint(points[i]);
        const Vector3 b = model.multiplyPoint(points[(i + 1) % points.size()]);
        const float u0 = along0 * perUnit, u1 = (along0 + (b - a).magnitude()) * perUnit;
        along0 += (b - a).magnitude();
        // A band facing the camera: widened across the segment and the line of sight.
        const Vector3 along = b - a;
        const Vector3 toEye = eye - (a + b) * 0.5f;
        Vector3 side = Vector3::cross(along, toEye).normalized() * half;
        // The cross product vanishes for a segment without length or one pointing straight at the
        // eye; a side of zero length is replaced by half the width along world x.
        if (side.sqrMagnitude() == 0.0f) side = Vector3{half, 0, 0};
        const Vector3 q[4] = {a - side, a + side, b + side, b - side};
        const float uv[4][2] = {{u0, 1}, {u0, 0}, {u1, 0}, {u1, 1}};
        for (int k : {0, 1, 2, 0, 2, 3})
            triangles_.push_back({q[k].x, q[k].y, q[k].z, c.r, c.g, c.b, c.a, 1, uv[k][0] * tile.x + shift.x,
                                  uv[k][1] * tile.y + shift.y});
    }
}

void SceneRenderer::beginRun(GLuint texture, const Material* material) {
    // Joins the run just before it and no earlier one, so that things are drawn in the order they
    // were listed. The material counts as well as the picture, because it sets the filtering and
    // wrapping.
    if (!runs_.empty() && runs_.back().texture == texture && runs_.back().material == material) return;
    runs_.push_back({texture, triangles_.size(), material});
}

void SceneRenderer::bindPicture(GLuint texture, const Material* m) {
    glBindTexture(GL_TEXTURE_2D, texture);
    // Filtering and wrapping are stored in the texture object, and materials with different
    // settings may share a picture, so they are set at each bind. Without a material the picture
    // repeats and is filtered between its levels.
    const TextureFilter filter = m ? m->filterMode : TextureFilter::Trilinear;
    const GLint wrap = m && m->wrapMode == TextureWrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    filter == TextureFilter::Point      ? GL_NEAREST
                    : filter == TextureFilter::Bilinear ? GL_LINEAR
                                                        : GL_LINEAR_MIPMAP_LINEAR);
}

// Sprites and lines: one upload, then one draw per run of the same picture.
void SceneRenderer::drawPictures() {
    if (triangles_.empty()) return;
    glBindVertexArray(unlitVao_);
    // The particles use this same buffer later in the pass, so each of the two uploads right
    // before it draws.
    reserveBuffer(unlitVbo_, unlitCapacity_, static_cast<GLsizeiptr>(triangles_.size() * sizeof(Vertex)));
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(triangles_.size() * sizeof(Vertex)), triangles_.data());
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        // A run ends where the next begins, and the last one at the end of the list.
        const std::size_t end = r + 1 < runs_.size() ? runs_[r + 1].first : triangles_.size();
        if (end == runs_[r].first) continue;
        glUniform1i(unlitTextured_, runs_[r].texture ? 1 : 0);
        if (runs_[r].texture) bindPicture(runs_[r].texture, runs_[r].material);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(runs_[r].first), static_cast<GLsizei>(end - runs_[r].first));
        ++stats_.drawCalls;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Uploads the whole list and draws it in one call, with the program and uniforms the caller has
// set.
void SceneRenderer::drawUnlit(GLenum mode, const std::vector<Vertex>& vertices, bool) {
    if (vertices.empty()) return;
    glBindVertexArray(unlitVao_);
    reserveBuffer(unlitVbo_, unlitCapacity_, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)));
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data());
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
    ++stats_.drawCalls;
}

} // namespace app
