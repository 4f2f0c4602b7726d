/*
 * Builds one lit-surface program for each combination of feature bits, all from the same two
 * shader bodies, and keeps their uniforms up to date. init() comes first; then beginPass() stores
 * the values a pass shares, use() binds a variant and uploads them on its first use in that pass,
 * and setPictureAlpha() adjusts the variant just bound. Pass numbers link these steps, so variants
 * that a pass does not use cost it no uploads.
 */
#include "app/desktop/LitShader.h"

#include "app/desktop/GlProgram.h"

namespace app {

namespace {

// Attributes 2 to 5 are the columns of the model matrix. Dividing the normal by the squared column
// lengths corrects for uneven scale: with x scaled by 2, its x part is divided by 4 and multiplied
// by 2, ending at half. The lower bound avoids dividing by zero for a flattened object. vUV and
// vShadow are written only with their features on, and the fragment body reads them under the same
// conditions.
const char* const vertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmission;
layout(location = 8) in vec2 aUV;
layout(location = 9) in vec4 iUV; // xy: offset, zw: scale
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
flat out vec4 vColor;
flat out vec4 vEmission; // rgb: emission; a: the cut-off
out vec2 vUV;
out vec3 vShadow;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The inverse transpose of a rotation-scale matrix R*S is R*S^-1 = (R*S) * S^-2.
    vec3 scale2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
    vNormal = mat3(model) * (aNormal / max(scale2, vec3(1e-8)));
    vWorld = world.xyz;
    vColor = iColor;
    vEmission = iEmission;
#if TEXTURED
    vUV = aUV * iUV.zw + iUV.xy;
#endif
#if SHADOWED
    vShadow = (uShadowMatrix * world).xyz;
#endif
    gl_Position = uViewProj * world;
}
)";

// uLightPos.w picks the kind of light: 0 is a direction, 2 a spot, and other values a point light.
// uLightColor.a is the range, and the fade is squared, so halfway out a quarter of the light is
// left. A spot's edge is soft: with a cosine limit of 0.8 it reaches full strength at 0.84.
// Normals are turned towards the camera, so both sides of a surface are lit. Points outside the
// shadow map count as lit, and the small depth offset keeps surfaces from shadowing themselves.
const char* const fragmentBody = R"(
in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColor;
flat in vec4 vEmission;
in vec2 vUV;
in vec3 vShadow;
uniform sampler2D uTexture;
uniform int uPictureAlpha;
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogColor;
uniform vec2 uFog; // distance where the fog starts, and where it hides everything
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uLightCount;
uniform vec4 uLightPos[8];
uniform vec4 uLightColor[8];
uniform vec4 uLightSpot[8];
uniform float uAmbient;
uniform vec3 uCamera;
out vec4 fragColor;
#if CUTOUT
float hash(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.1, 0.2, 0.3));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
#endif
#if SHADOWED
float shadowAt() {
    if (vShadow.x <= 0.0 || vShadow.x >= 1.0 || vShadow.y <= 0.0 || vShadow.y >= 1.0 || vShadow.z >= 1.0) return 1.0;
    // One filtered tap: the comparison is blended across the four nearest texels, softening the edge.
    return texture(uShadowMap, vec3(vShadow.xy, vShadow.z - 0.0015));
}
#endif
void main() {
#if TEXTURED
    vec4 picture = texture(uTexture, vUV);
#else
    vec4 picture = vec4(1.0);
#endif
#if CUTOUT
    // The cut-off tests the picture's transparency; without one, a fixed speckle pattern stands
    // for it, so a rising "_Cutoff" wears the surface away.
    if (uPictureAlpha != 0) {
        if (picture.a < vEmission.a) discard;
    } else if (hash(floor(vWorld * 12.0)) < vEmission.a) {
        discard;
    }
#endif
    vec4 base = vColor * picture;
#if FACETED
    // The facet's own normal: the surface's slope across the screen.
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
#else
    vec3 n = normalize(vNormal);
#endif
    if (dot(n, uCamera - vWorld) < 0.0) n = -n;
    float sun = max(dot(n, -uSunDirection), 0.0);
#if SHADOWED
    if (sun > 0.0) sun *= shadowAt();
#endif
    vec3 light = vec3(uAmbient) + uSunColor * sun;
#if MORE_LIGHTS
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
#endif
    vec3 colour = base.rgb * light + vEmission.rgb;
    float fog = clamp((length(uCamera - vWorld) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    fragColor = vec4(mix(colour, uFogColor, fog * fog), base.a);
}
)";

std::string withFeatures(unsigned features, const char* body) {
    // GLSL wants the version line ahead of the defines and the body. Every feature is defined as 0
    // or 1, so the bodies can test them with #if.
    std::string source = "#version 330 core\n";
    const auto define = [&](const char* name, unsigned bit) {
        source += std::string("#define ") + name + ((features & bit) ? " 1\n" : " 0\n");
    };
    define("TEXTURED", LitShader::Textured);
    define("CUTOUT", LitShader::Cutout);
    define("SHADOWED", LitShader::Shadowed);
    define("MORE_LIGHTS", LitShader::MoreLights);
    define("FACETED", LitShader::Faceted);
    return source + body;
}

} // namespace

LitShader::~LitShader() {
    for (Variant& v : variants_)
        if (v.program) glDeleteProgram(v.program);
}

bool LitShader::init(std::string& error) {
    // The loop index is itself the feature mask, which is how use() can find a variant by its
    // bits. A failure stops here with linkProgram()'s message in `error`; programs already built
    // stay in variants_ for the destructor to delete.
    for (unsigned f = 0; f < variants; ++f) {
        Variant& v = variants_[f];
        v.program = linkProgram(withFeatures(f, vertexBody).c_str(), withFeatures(f, fragmentBody).c_str(), error);
        if (!v.program) return false;
        // A uniform that a variant does not use has location -1, which GL silently ignores, so
        // use() can upload the same set to any variant.
        const auto at = [&](const char* name) { return glGetUniformLocation(v.program, name); };
        v.viewProj = at("uViewProj");
        v.shadowMatrix = at("uShadowMatrix");
        v.camera = at("uCamera");
        v.fogColor = at("uFogColor");
        v.fog = at("uFog");
        v.sunDirection = at("uSunDirection");
        v.sunColor = at("uSunColor");
        v.lightCount = at("uLightCount");
        v.lightPosition = at("uLightPos");
        v.lightColor = at("uLightColor");
        v.lightSpot = at("uLightSpot");
        v.ambient = at("uAmbient");
        v.pictureAlpha = at("uPictureAlpha");
        // glUniform1i writes to the bound program, so binding comes first. The samplers are fixed
        // here once: the picture has to be on texture unit 0 and the shadow map on unit 1 when
        // drawing.
        glUseProgram(v.program);
        glUniform1i(at("uTexture"), 0);
        glUniform1i(at("uShadowMap"), 1);
    }
    glUseProgram(0);
    return true;
}

void LitShader::beginPass(const Pass& pass) {
    pass_ = pass;
    // The new number makes every variant's uploaded values out of date without touching any
    // program. The lights are read later, in use(), so they must stay alive for the whole pass.
    ++passNumber_;
    current_ = -1;
}

void LitShader::use(unsigned features) {
    // The remainder keeps the index inside the array even if higher bits are set.
    const int index = static_cast<int>(features % variants);
    Variant& v = variants_[static_cast<std::size_t>(index)];
    glUseProgram(v.program); // others' programs come between (the sky, pictures and lines)
    current_ = index;
    // Uniform values live in the program object and survive switching, so one upload per pass is
    // enough. A variant stamped 7 returns here for the rest of pass 7 and uploads again in pass 8.
    if (v.pass == passNumber_) return;
    v.pass = passNumber_;
    glUniformMatrix4fv(v.viewProj, 1, GL_FALSE, pass_.viewProj);
    glUniformMatrix4fv(v.shadowMatrix, 1, GL_FALSE, pass_.shadowMatrix);
    glUniform3f(v.camera, pass_.eye.x, pass_.eye.y, pass_.eye.z);
    glUniform3f(v.fogColor, pass_.fogColor.r, pass_.fogColor.g, pass_.fogColor.b);
    glUniform2f(v.fog, pass_.fogStart, pass_.fogEnd);
    const Lights& l = *pass_.lights;
    glUniform3f(v.sunDirection, l.sunDirection.x, l.sunDirection.y, l.sunDirection.z);
    glUniform3f(v.sunColor, l.sunColor.x, l.sunColor.y, l.sunColor.z);
    glUniform1f(v.ambient, l.ambient);
    glUniform1i(v.lightCount, l.count);
    // Without extra lights the shader's loop does not run, so the arrays can keep old values. The
    // count must not exceed 8, the size of the arrays in the shader.
    if (l.count > 0) {
        glUniform4fv(v.lightPosition, l.count, l.position);
        glUniform4fv(v.lightColor, l.count, l.color);
        glUniform4fv(v.lightSpot, l.count, l.spot);
    }
}

void LitShader::setPictureAlpha(bool alpha) {
    // Nothing happens between beginPass() and the first use(). After that the value goes to the
    // bound program, so no other program may be bound in between, and it stays with that variant
    // until set again.
    if (current_ >= 0) glUniform1i(variants_[static_cast<std::size_t>(current_)].pictureAlpha, alpha ? 1 : 0);
}

} // namespace app
