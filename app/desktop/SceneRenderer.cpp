#include "app/desktop/SceneRenderer.h"

#include "app/desktop/PrimitiveMeshes.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace app {

namespace {

using namespace engine;

// The sky drawn by cameras that clear to the skybox.
constexpr Color skyColor{0.46f, 0.62f, 0.80f, 1.0f};
constexpr float ambientWithLights = 0.25f;
constexpr float ambientWithoutLights = 0.35f;
// Round shapes smaller than this on screen (pixels across) are drawn with their coarse mesh.
constexpr float coarseBelowPixels = 24.0f;

const char* const litVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmission;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vEmission;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The inverse transpose of a rotation-scale matrix R*S is R*S^-1 = (R*S) * S^-2.
    vec3 scale2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
    vNormal = mat3(model) * (aNormal / max(scale2, vec3(1e-8)));
    vWorld = world.xyz;
    vColor = iColor;
    vEmission = iEmission;
    gl_Position = uViewProj * world;
}
)";

const char* const litFragmentSource = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vEmission;
uniform int uLightCount;
uniform vec4 uLightPos[8];   // xyz: direction (w 0) or position (w 1 point, 2 spot)
uniform vec4 uLightColor[8]; // rgb: colour x intensity; a: range
uniform vec4 uLightSpot[8];  // xyz: spot direction; w: cosine of the half angle
uniform float uAmbient;
uniform vec3 uCamera;
out vec4 fragColor;
float hash(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.1, 0.2, 0.3));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
void main() {
    // An alpha cutoff without a texture: a fixed speckle pattern stands for the texture's alpha,
    // so a rising "_Cutoff" wears the surface away.
    if (vEmission.a > 0.0 && hash(floor(vWorld * 12.0)) < vEmission.a) discard;
    vec3 n = normalize(vNormal);
    if (dot(n, uCamera - vWorld) < 0.0) n = -n;
    vec3 light = vec3(uAmbient);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 l;
        float fade = 1.0;
        if (uLightPos[i].w == 0.0) {
            l = -uLightPos[i].xyz;
        } else {
            vec3 d = uLightPos[i].xyz - vWorld;
            float dist = length(d);
            l = d / max(dist, 1e-4);
            fade = clamp(1.0 - dist / max(uLightColor[i].a, 1e-4), 0.0, 1.0);
            fade *= fade;
            if (uLightPos[i].w == 2.0) fade *= smoothstep(uLightSpot[i].w, mix(uLightSpot[i].w, 1.0, 0.2), dot(-l, uLightSpot[i].xyz));
        }
        light += uLightColor[i].rgb * max(dot(n, l), 0.0) * fade;
    }
    fragColor = vec4(vColor.rgb * light + vEmission.rgb, vColor.a);
}
)";

const char* const unlitVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in float aSize;
uniform mat4 uViewProj;
uniform float uPointScale;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
    gl_PointSize = max(1.0, aSize * uPointScale / max(gl_Position.w, 1e-4));
}
)";

const char* const unlitFragmentSource = R"(#version 330 core
in vec4 vColor;
uniform int uRoundPoints;
out vec4 fragColor;
void main() {
    if (uRoundPoints != 0 && length(gl_PointCoord - vec2(0.5)) > 0.5) discard;
    fragColor = vColor;
}
)";

// Puts why `object` (a shader or a program) failed its `step` into `error`, deletes it and gives 0.
template <class GetLog, class Delete>
GLuint failed(GLuint object, GetLog getLog, Delete remove, const char* step, std::string& error) {
    char log[1024] = {};
    getLog(object, sizeof log, nullptr, log);
    error = std::string("shader ") + step + " failed: " + log;
    remove(object);
    return 0;
}

GLuint compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) return failed(shader, glGetShaderInfoLog, glDeleteShader, "compilation", error);
    return shader;
}

GLuint link(const char* vertex, const char* fragment, std::string& error) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) return failed(program, glGetProgramInfoLog, glDeleteProgram, "linking", error);
    return program;
}

void copyMatrix(const Matrix4x4& m, float* out) { std::memcpy(out, m.data(), sizeof(float) * 16); }

Vector3 column(const Matrix4x4& m, int c) { return {m.m[c][0], m.m[c][1], m.m[c][2]}; }

// Makes `buffer` hold at least `bytes`, growing it (rarely) by doubling.
void reserveBuffer(GLuint buffer, GLsizeiptr& capacity, GLsizeiptr bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes <= capacity) return;
    GLsizeiptr grown = capacity > 0 ? capacity : 64 * 1024;
    while (grown < bytes) grown *= 2;
    glBufferData(GL_ARRAY_BUFFER, grown, nullptr, GL_STREAM_DRAW);
    capacity = grown;
}

} // namespace

SceneRenderer::~SceneRenderer() {
    if (!ready_) return;
    for (Mesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &unlitVao_);
    glDeleteBuffers(1, &unlitVbo_);
    glDeleteVertexArrays(1, &gridVao_);
    glDeleteBuffers(1, &gridVbo_);
    glDeleteProgram(litProgram_);
    glDeleteProgram(unlitProgram_);
    for (Target& t : blur_) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteRenderbuffers(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
}

bool SceneRenderer::init(std::string& error) {
    litProgram_ = link(litVertexSource, litFragmentSource, error);
    if (!litProgram_) return false;
    unlitProgram_ = link(unlitVertexSource, unlitFragmentSource, error);
    if (!unlitProgram_) return false;
    litViewProj_ = glGetUniformLocation(litProgram_, "uViewProj");
    litLightCount_ = glGetUniformLocation(litProgram_, "uLightCount");
    litLightPos_ = glGetUniformLocation(litProgram_, "uLightPos");
    litLightColor_ = glGetUniformLocation(litProgram_, "uLightColor");
    litLightSpot_ = glGetUniformLocation(litProgram_, "uLightSpot");
    litAmbient_ = glGetUniformLocation(litProgram_, "uAmbient");
    litCamera_ = glGetUniformLocation(litProgram_, "uCamera");
    unlitViewProj_ = glGetUniformLocation(unlitProgram_, "uViewProj");
    unlitPointScale_ = glGetUniformLocation(unlitProgram_, "uPointScale");
    unlitRound_ = glGetUniformLocation(unlitProgram_, "uRoundPoints");

    glGenBuffers(1, &instanceVbo_);
    for (int slot = 0; slot < meshSlots; ++slot) {
        const MeshData data = buildPrimitive(static_cast<PrimitiveMesh>(slot % meshKinds), slot >= meshKinds);
        Mesh& m = meshes_[slot];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ebo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        // Per-instance attributes come from the shared instance buffer.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (int i = 0; i < 6; ++i) {
            glEnableVertexAttribArray(2 + i);
            glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(static_cast<std::size_t>(i) * 4 * sizeof(float)));
            glVertexAttribDivisor(2 + i, 1);
        }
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
    };
    makeVertexArray(unlitVao_, unlitVbo_);

    // The ground grid: 1-unit lines over 100 x 100 units at y = 0, brighter every 10 units.
    std::vector<Vertex> grid;
    for (int i = -50; i <= 50; ++i) {
        const float f = static_cast<float>(i);
        const float shade = i % 10 == 0 ? 0.55f : 0.38f;
        const Vertex a{f, 0, -50, shade, shade, shade, 1, 1}, b{f, 0, 50, shade, shade, shade, 1, 1};
        const Vertex c{-50, 0, f, shade, shade, shade, 1, 1}, d{50, 0, f, shade, shade, shade, 1, 1};
        grid.insert(grid.end(), {a, b, c, d});
    }
    gridVertexCount_ = static_cast<GLsizei>(grid.size());
    makeVertexArray(gridVao_, gridVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(Vertex)), grid.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    ready_ = true;
    return true;
}

void SceneRenderer::collect() {
    Camera::collectCameras(cameras_);
    listed_.clear();
    lightCount_ = 0;
    RenderWorld* world = RenderWorld::existing();
    if (!world) return;
    for (const Ref<Renderer>& ref : world->renderers.items()) {
        Renderer* r = ref.get();
        if (!r || !r->isActiveAndEnabled()) continue;
        listed_.push_back({r, r->sceneObject().layer(), r->transform().localToWorldMatrix()});
    }
    for (const Ref<Light>& ref : world->lights.items()) {
        const Light* l = ref.get();
        if (!l || !l->isActiveAndEnabled() || l->intensity <= 0.0f || lightCount_ == maxLights) continue;
        const Transform& t = l->transform();
        float* pos = lightPos_ + lightCount_ * 4;
        float* color = lightColor_ + lightCount_ * 4;
        float* spot = lightSpot_ + lightCount_ * 4;
        const Vector3 forward = t.forward();
        if (l->type == LightType::Directional) {
            pos[0] = forward.x, pos[1] = forward.y, pos[2] = forward.z, pos[3] = 0;
        } else {
            const Vector3 p = t.position();
            pos[0] = p.x, pos[1] = p.y, pos[2] = p.z, pos[3] = l->type == LightType::Point ? 1.0f : 2.0f;
        }
        color[0] = l->color.r * l->intensity, color[1] = l->color.g * l->intensity;
        color[2] = l->color.b * l->intensity, color[3] = l->range;
        spot[0] = forward.x, spot[1] = forward.y, spot[2] = forward.z;
        spot[3] = std::cos(mathf::deg2Rad * std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f);
        ++lightCount_;
    }
    drawGrid_ = !sceneHasGround();
}

// A scene has ground of its own when it holds a plane, or a flat box at least 20 x 20 units.
bool SceneRenderer::sceneHasGround() const {
    for (const Listed& l : listed_) {
        if (l.renderer->kind() != Renderer::Kind::Mesh) continue;
        const PrimitiveMesh mesh = static_cast<const MeshRenderer*>(l.renderer)->mesh;
        const float sx = column(l.model, 0).magnitude(), sy = column(l.model, 1).magnitude(),
                    sz = column(l.model, 2).magnitude();
        if (mesh == PrimitiveMesh::Plane) return true;
        if (mesh == PrimitiveMesh::Box && sx >= 20.0f && sz >= 20.0f && sy <= std::min(sx, sz) * 0.25f) return true;
    }
    return false;
}

void SceneRenderer::draw(int width, int height) {
    stats_ = {};
    if (!ready_ || width <= 0 || height <= 0) return;
    collect();
    if (blurRequested() && ensureBlurTargets(width, height)) {
        GLint target = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
        glBindFramebuffer(GL_FRAMEBUFFER, blur_[0].fbo);
        drawViews(width, height);
        for (int i = 1; i <= blurSteps; ++i) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, blur_[i - 1].fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, blur_[i].fbo);
            glBlitFramebuffer(0, 0, blur_[i - 1].width, blur_[i - 1].height, 0, 0, blur_[i].width, blur_[i].height,
                              GL_COLOR_BUFFER_BIT, GL_LINEAR);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, blur_[blurSteps].fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
        glBlitFramebuffer(0, 0, blur_[blurSteps].width, blur_[blurSteps].height, 0, 0, width, height,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(0, 0, width, height);
        stats_.blurred = true;
    } else {
        drawViews(width, height);
    }
}

bool SceneRenderer::blurRequested() const {
    const PostProcessVolume* volume = PostProcessVolume::winning();
    return volume && volume->weight > 0.0f && volume->depthOfField.enabled;
}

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
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) blur_[0].width = blur_[0].height = 0; // try again next time
    return complete;
}

void SceneRenderer::drawViews(int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // Nothing shows through where no camera clears (a view with only an overlay camera).
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const Camera* camera : cameras_) drawCamera(*camera, width, height);
    stats_.cameras = static_cast<int>(cameras_.size());
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::drawCamera(const Camera& camera, int width, int height) {
    switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
        glClearColor(skyColor.r, skyColor.g, skyColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::SolidColor:
        glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
    }
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Matrix4x4 viewProj = camera.projectionMatrix(aspect) * camera.worldToCameraMatrix();
    const Vector3 eye = camera.transform().position();
    // Pixels per unit of size at distance 1, for choosing the coarse meshes.
    const float pixelsPerUnit =
        static_cast<float>(height) * 0.5f / std::tan(mathf::deg2Rad * std::clamp(camera.fieldOfView, 1.0f, 179.0f) * 0.5f);
    const bool alwaysCoarse = QualitySettings::qualityLevel() <= 1;

    for (auto& b : opaque_) b.clear();
    for (auto& b : transparent_) b.clear();
    for (const Listed& l : listed_) {
        if (l.renderer->kind() != Renderer::Kind::Mesh || !camera.cullingMask.contains(l.layer)) continue;
        const auto* mr = static_cast<const MeshRenderer*>(l.renderer);
        Instance inst;
        copyMatrix(l.model, inst.model);
        const auto& materials = mr->sharedMaterials();
        const Material* m = materials.empty() ? nullptr : materials.front().get();
        const Color c = m ? m->color() : Color::white();
        const Color e = m ? m->getColor("_EmissionColor") : Color::clear();
        inst.color[0] = c.r, inst.color[1] = c.g, inst.color[2] = c.b, inst.color[3] = c.a;
        inst.emission[0] = e.r, inst.emission[1] = e.g, inst.emission[2] = e.b;
        inst.emission[3] = m ? std::clamp(m->getFloat("_Cutoff"), 0.0f, 1.0f) : 0.0f;
        auto& bucket = c.a < 0.999f ? transparent_ : opaque_;
        const int kind = static_cast<int>(mr->mesh);
        bool coarse = alwaysCoarse;
        if (!coarse && mr->mesh != PrimitiveMesh::Box && mr->mesh != PrimitiveMesh::Plane && mr->mesh != PrimitiveMesh::Quad) {
            const float size = std::max({column(l.model, 0).magnitude(), column(l.model, 1).magnitude(), column(l.model, 2).magnitude()});
            const float distance = std::max(0.01f, (column(l.model, 3) - eye).magnitude());
            coarse = size * pixelsPerUnit / distance < coarseBelowPixels;
        }
        bucket[kind + (coarse ? meshKinds : 0)].push_back(inst);
        ++stats_.meshes;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Closed meshes show only their outside; planes and quads, one-sided as on the device.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glUseProgram(litProgram_);
    glUniformMatrix4fv(litViewProj_, 1, GL_FALSE, viewProj.data());
    glUniform3f(litCamera_, eye.x, eye.y, eye.z);
    setLights(litProgram_);
    drawMeshes(opaque_);

    buildUnlit(camera);
    glDisable(GL_CULL_FACE); // pictures and lines are seen from both sides
    glUseProgram(unlitProgram_);
    glUniformMatrix4fv(unlitViewProj_, 1, GL_FALSE, viewProj.data());
    const float pointScale =
        static_cast<float>(height) / (2.0f * std::tan(mathf::deg2Rad * std::clamp(camera.fieldOfView, 1.0f, 179.0f) * 0.5f));
    glUniform1f(unlitPointScale_, pointScale);
    glUniform1i(unlitRound_, 0);
    const bool clearsColour = camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor;
    if (drawGrid_ && clearsColour) {
        glBindVertexArray(gridVao_);
        glDrawArrays(GL_LINES, 0, gridVertexCount_);
        ++stats_.drawCalls;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawUnlit(GL_TRIANGLES, triangles_, false);
    drawUnlit(GL_TRIANGLES, lines_, false);
    glEnable(GL_PROGRAM_POINT_SIZE);
    glUniform1i(unlitRound_, 1);
    drawUnlit(GL_POINTS, points_, true);

    glEnable(GL_CULL_FACE);
    glUseProgram(litProgram_);
    drawMeshes(transparent_);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::setLights(GLuint) {
    if (lightCount_ == 0) {
        // No light in the scene: a soft light from above and in front keeps shapes readable.
        const Vector3 d = Vector3{0.35f, -1.0f, 0.55f}.normalized();
        const float pos[4] = {d.x, d.y, d.z, 0}, color[4] = {0.75f, 0.75f, 0.75f, 0}, spot[4] = {};
        glUniform1i(litLightCount_, 1);
        glUniform4fv(litLightPos_, 1, pos);
        glUniform4fv(litLightColor_, 1, color);
        glUniform4fv(litLightSpot_, 1, spot);
        glUniform1f(litAmbient_, ambientWithoutLights);
        return;
    }
    glUniform1i(litLightCount_, lightCount_);
    glUniform4fv(litLightPos_, lightCount_, lightPos_);
    glUniform4fv(litLightColor_, lightCount_, lightColor_);
    glUniform4fv(litLightSpot_, lightCount_, lightSpot_);
    glUniform1f(litAmbient_, ambientWithLights);
}

void SceneRenderer::drawMeshes(const std::array<std::vector<Instance>, meshSlots>& buckets) {
    std::size_t total = 0;
    for (const auto& b : buckets) total += b.size();
    if (total == 0) return;
    // One upload for every kind, then one instanced draw per kind from its part of the buffer.
    reserveBuffer(instanceVbo_, instanceCapacity_, static_cast<GLsizeiptr>(total * sizeof(Instance)));
    std::size_t offset = 0;
    for (const auto& b : buckets) {
        if (b.empty()) continue;
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset * sizeof(Instance)),
                        static_cast<GLsizeiptr>(b.size() * sizeof(Instance)), b.data());
        offset += b.size();
    }
    offset = 0;
    for (int slot = 0; slot < meshSlots; ++slot) {
        const auto& b = buckets[slot];
        if (b.empty()) continue;
        const Mesh& m = meshes_[slot];
        glBindVertexArray(m.vao);
        for (int i = 0; i < 6; ++i)
            glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(offset * sizeof(Instance) + static_cast<std::size_t>(i) * 16));
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(b.size()));
        ++stats_.drawCalls;
        offset += b.size();
    }
}

void SceneRenderer::buildUnlit(const Camera& camera) {
    triangles_.clear();
    lines_.clear();
    points_.clear();
    for (const Listed& l : listed_) {
        if (!camera.cullingMask.contains(l.layer)) continue;
        if (l.renderer->kind() == Renderer::Kind::Sprite) {
            const auto* s = static_cast<const SpriteRenderer*>(l.renderer);
            const Color c = s->tint();
            const float hx = s->size.x * 0.5f * (s->flipX ? -1.0f : 1.0f), hy = s->size.y * 0.5f * (s->flipY ? -1.0f : 1.0f);
            const Vector3 p[4] = {l.model.multiplyPoint({-hx, -hy, 0}), l.model.multiplyPoint({hx, -hy, 0}),
                                  l.model.multiplyPoint({hx, hy, 0}), l.model.multiplyPoint({-hx, hy, 0})};
            for (int i : {0, 1, 2, 0, 2, 3}) triangles_.push_back({p[i].x, p[i].y, p[i].z, c.r, c.g, c.b, c.a, 1});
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
            const float alpha = c.a * std::min(1.0f, left * 4.0f);
            points_.push_back({p.position.x, p.position.y, p.position.z, c.r, c.g, c.b, alpha, ps->startSize});
        }
    }
}

void SceneRenderer::addLine(const Camera& camera, const Renderer& renderer) {
    const auto& line = static_cast<const LineRenderer&>(renderer);
    const auto points = line.positions();
    if (points.size() < 2) return;
    const Matrix4x4 model = line.useWorldSpace ? Matrix4x4::identity() : line.transform().localToWorldMatrix();
    const Color m = line.drawColor();
    const Color c{m.r * line.color.r, m.g * line.color.g, m.b * line.color.b, m.a * line.color.a};
    const Vector3 eye = camera.transform().position();
    const float half = std::max(line.width, 0.0f) * 0.5f;
    const std::size_t segments = points.size() - 1 + (line.loop ? 1 : 0);
    for (std::size_t i = 0; i < segments; ++i) {
        const Vector3 a = model.multiplyPoint(points[i]);
        const Vector3 b = model.multiplyPoint(points[(i + 1) % points.size()]);
        // A band facing the camera: widened across the segment and the line of sight.
        const Vector3 along = b - a;
        const Vector3 toEye = eye - (a + b) * 0.5f;
        Vector3 side = Vector3::cross(along, toEye).normalized() * half;
        if (side.sqrMagnitude() == 0.0f) side = Vector3{half, 0, 0};
        const Vector3 q[4] = {a - side, a + side, b + side, b - side};
        for (int k : {0, 1, 2, 0, 2, 3}) lines_.push_back({q[k].x, q[k].y, q[k].z, c.r, c.g, c.b, c.a, 1});
    }
}

void SceneRenderer::drawUnlit(GLenum mode, const std::vector<Vertex>& vertices, bool) {
    if (vertices.empty()) return;
    glBindVertexArray(unlitVao_);
    reserveBuffer(unlitVbo_, unlitCapacity_, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)));
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data());
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
    ++stats_.drawCalls;
}

} // namespace app
