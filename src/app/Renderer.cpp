#include "app/Renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <epoxy/gl.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <spdlog/spdlog.h>

#include "app/ProgramCache.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace hideseek::app {

using engine::MeshRenderer;
using engine::Vector3;
using engine::Vector4;

// Vertices (position, normal) shared by index; every triangle of a closed shape winds
// counter-clockwise seen from outside, so its back faces can be skipped.
struct MeshData {
    std::vector<float> vertices;
    std::vector<uint16_t> indices;
    bool closed = false;
};

namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec2 iLook;  // shading, radius
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec3 vLocal;
out vec4 vColor;
out float vRadius;
flat out int vLook;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPos, 1.0);
    // Inverse transpose of a rotation times a scale, without inverting per vertex.
    vec3 s2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
    vNormal = mat3(model) * (aNormal / max(s2, vec3(1e-8)));
    vWorld = world.xyz;
    vLocal = aPos;
    vColor = iColor;
    vRadius = iLook.y;
    vLook = int(iLook.x + 0.5);
    gl_Position = uViewProj * world;
}
)";

// Looks, as MeshRenderer::Look numbers them, then the renderer's own shadow and rim. Built three
// times: PASS_SOLID (opaque shapes, no branches), PASS_SHADOW and the effects of every other look
// (a software rasteriser runs every branch of a shader, so the arena's pixels get the short one).
const char* kFragmentShader = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec3 vLocal;
in vec4 vColor;
in float vRadius;
flat in int vLook;
// A program built for one look tests it at compile time, leaving out every other look's branch.
#ifdef ONE_LOOK
#define LOOK ONE_LOOK
#else
#define LOOK vLook
#endif
uniform vec3 uLightDir;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;  // linear
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform float uTime;
out vec4 fragColor;

const vec3 kSun = vec3(1.0, 0.94, 0.84) * 0.78;
const vec3 kSky = vec3(0.36, 0.42, 0.52);
const vec3 kGround = vec3(0.17, 0.14, 0.11);

// Gamma 2 both ways: close to sRGB and far cheaper than pow on a software rasteriser.
vec3 Linear(vec3 c) { return c * c; }
vec3 Srgb(vec3 c) { return sqrt(max(c, vec3(0.0))); }
vec3 Shade(vec3 albedo, vec3 n) {
    float sun = max(dot(n, -uLightDir), 0.0);
    vec3 hemisphere = mix(kGround, kSky, 0.5 + 0.5 * n.y);
    return albedo * (hemisphere + kSun * sun);
}

void main() {
    vec3 albedo = Linear(vColor.rgb);
    float alpha = vColor.a;
#if defined(PASS_SHADOW)
    float r = length(vLocal.xy) * 2.0;
    fragColor = vec4(0.0, 0.0, 0.0, alpha * (1.0 - smoothstep(0.15, 1.0, r)));
#else
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 n = normalize(vNormal);
#if defined(PASS_SOLID)
    // Solid and Coin shapes and the outline rims: no branches, every pixel of the arena goes here.
    if (dot(n, v) < 0.0) n = -n;
    float f = 1.0 - clamp(dot(n, v), 0.0, 1.0);
    vec3 color = Shade(albedo, n) + albedo * (f * f * f * 0.18);
    float shine = max(dot(reflect(uLightDir, n), v), 0.0);
    shine *= shine;
    shine *= shine;
    shine *= shine;
    shine *= shine;
    color += vec3(shine * 0.8 * float(vLook == 8));
    color = mix(color, albedo, float(vLook == 10));
#else
    if (LOOK == 7) {  // a lit ball drawn on a camera-facing quad
        vec2 uv = vLocal.xy * 2.0;
        float r2 = dot(uv, uv);
        if (r2 > 1.0) discard;
        n = normalize(uCamRight * uv.x + uCamUp * uv.y + v * sqrt(1.0 - r2));
    }
    if (dot(n, v) < 0.0) n = -n;
    float facing = clamp(dot(n, v), 0.0, 1.0);
    float rim = (1.0 - facing) * (1.0 - facing) * (1.0 - facing);
    vec3 color;
    if (LOOK == 1) {  // glow
        float d = length(vLocal.xz) * 2.0;
        float edge = smoothstep(0.55, 0.97, d);
        float pulse = 0.85 + 0.15 * sin(uTime * 4.0);
        color = albedo * (0.9 + 0.8 * edge) * pulse + albedo * rim * 1.5;
        alpha = clamp(alpha * (0.55 + 0.9 * edge + rim), 0.0, 1.0);
    } else if (LOOK == 2 || LOOK == 4) {  // invisible, and invisible while passing walls
        float shimmer = 0.5 + 0.5 * sin(vWorld.y * 9.0 + uTime * 3.0);
        color = Shade(albedo, n) * 0.45 + (albedo + vec3(0.25, 0.35, 0.45)) * rim * 1.3;
        alpha = clamp(alpha * (0.55 + 2.2 * rim + 0.25 * shimmer), 0.0, 0.9);
        if (LOOK == 4) {
            float bands = 0.5 + 0.5 * sin(vWorld.y * 14.0 - uTime * 6.0);
            color += vec3(0.1, 0.3, 0.8) * bands * 0.5;
        }
    } else if (LOOK == 3) {  // passing walls
        float bands = 0.5 + 0.5 * sin(vWorld.y * 14.0 - uTime * 6.0);
        color = Shade(albedo, n) * (0.75 + 0.35 * bands) + vec3(0.15, 0.45, 1.0) * rim;
        alpha = clamp(alpha * (0.75 + 0.35 * bands) + rim * 0.3, 0.0, 1.0);
    } else if (LOOK == 5) {  // cage glass with bars
        float bars = max(step(0.86, fract(vLocal.x * 6.0 + 0.5)), step(0.86, fract(vLocal.z * 6.0 + 0.5)));
        color = Shade(albedo, n) + vec3(0.5) * rim;
        color = mix(color, Shade(Linear(vec3(0.80, 0.82, 0.88)), n) * 1.1, bars);
        alpha = mix(clamp(alpha + rim * 0.4, 0.0, 1.0), 1.0, bars);
    } else if (LOOK == 6) {  // vision cone
        float d = clamp(length(vLocal.xz) / max(vRadius, 0.01), 0.0, 1.0);
        color = albedo * 1.15;
        alpha = alpha * mix(1.1, 0.45, smoothstep(0.1, 1.0, d)) + 0.4 * smoothstep(0.94, 0.99, d);
    } else if (LOOK == 7) {
        color = Shade(albedo, n) + albedo * 0.35;
        alpha *= 1.0 - smoothstep(0.75, 1.0, dot(vLocal.xy, vLocal.xy) * 4.0);
    } else {
        color = Shade(albedo, n) + albedo * rim * 0.18;
    }
#endif
    float fog = clamp((length(vWorld - uCameraPos) - 45.0) / 90.0, 0.0, 0.35);
    fragColor = vec4(Srgb(mix(color, uFogColor, fog)), alpha);
#endif
}
)";

// Sky above the horizon, a soft meadow below it: the arena never floats in an empty colour.
const char* kBackdropVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
out vec4 vFar;  // the far plane's point under the pixel (linear across the screen)
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vFar = uInvViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: only pixels nothing else covered
}
)";

const char* kBackdropFragment = R"(#version 330 core
in vec4 vFar;
uniform vec3 uEye;
uniform vec3 uSky;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - uEye);
    vec3 horizon = mix(uSky, vec3(1.0), 0.55);
    if (dir.y >= 0.0) {
        fragColor = vec4(mix(horizon, uSky, sqrt(dir.y)), 1.0);
        return;
    }
    float t = (uEye.y + 0.3) / max(-dir.y, 1e-4);
    vec2 ground = uEye.xz + dir.xz * t;
    vec2 tile = floor(ground / 3.0);
    float check = mod(tile.x + tile.y, 2.0);
    vec3 meadow = mix(vec3(0.44, 0.70, 0.42), vec3(0.47, 0.73, 0.45), check);
    float away = clamp(t / 160.0, 0.0, 1.0);
    fragColor = vec4(mix(meadow, horizon, away * away), 1.0);
}
)";

void Push(std::vector<float>& out, const Vector3& p, const Vector3& n) {
    out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
}

// Flat-shaded triangle (normal from the winding, the shader lights both faces).
void Tri(std::vector<float>& out, const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 n = engine::Vec3::Normalized(glm::cross(b - a, c - a));
    Push(out, a, n);
    Push(out, b, n);
    Push(out, c, n);
}

Vector3 VertexAt(const MeshData& m, uint16_t i, int offset) {
    const size_t at = static_cast<size_t>(i) * 6 + static_cast<size_t>(offset);
    return {m.vertices[at], m.vertices[at + 1], m.vertices[at + 2]};
}

// Each triangle turned so that its winding agrees with its vertices' normals.
void WindOutwards(MeshData& m) {
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vector3 a = VertexAt(m, m.indices[t], 0), b = VertexAt(m, m.indices[t + 1], 0),
                      c = VertexAt(m, m.indices[t + 2], 0);
        const Vector3 n = VertexAt(m, m.indices[t], 3) + VertexAt(m, m.indices[t + 1], 3) + VertexAt(m, m.indices[t + 2], 3);
        if (glm::dot(glm::cross(b - a, c - a), n) < 0.0f) std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
}

uint16_t PushVertex(MeshData& m, const Vector3& p, const Vector3& n) {
    Push(m.vertices, p, n);
    return static_cast<uint16_t>(m.vertices.size() / 6 - 1);
}

MeshData BoxMesh() {
    MeshData m;
    const float h = 0.5f;
    const Vector3 c[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                          {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    const int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7}, {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}};
    const Vector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (int f = 0; f < 6; ++f) {
        uint16_t corner[4];
        for (int k = 0; k < 4; ++k) corner[k] = PushVertex(m, c[faces[f][k]], normals[f]);
        for (int k : {0, 1, 2, 0, 2, 3}) m.indices.push_back(corner[k]);
    }
    m.closed = true;
    WindOutwards(m);
    return m;
}

// A surface of revolution around Y from a profile of (radius, y) points, smooth normals; a point
// given twice makes a hard edge.
MeshData Lathe(const std::vector<glm::vec2>& profile, int segments) {
    MeshData m;
    const auto ring = static_cast<size_t>(segments + 1);
    for (size_t i = 0; i < profile.size(); ++i) {
        const glm::vec2 prev = profile[i > 0 ? i - 1 : i];
        const glm::vec2 next = profile[i + 1 < profile.size() ? i + 1 : i];
        const glm::vec2 d = next - prev;
        glm::vec2 n2(d.y, -d.x);
        if (glm::length(n2) < 1e-6f) n2 = {1, 0};
        n2 = glm::normalize(n2);
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * engine::Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            PushVertex(m, Vector3(profile[i].x * std::cos(a), profile[i].y, profile[i].x * std::sin(a)),
                       Vector3(n2.x * std::cos(a), n2.y, n2.x * std::sin(a)));
        }
    }
    for (size_t i = 0; i + 1 < profile.size(); ++i)
        for (size_t s = 0; s < static_cast<size_t>(segments); ++s) {
            const auto p00 = static_cast<uint16_t>(i * ring + s), p01 = static_cast<uint16_t>(i * ring + s + 1);
            const auto p10 = static_cast<uint16_t>((i + 1) * ring + s), p11 = static_cast<uint16_t>((i + 1) * ring + s + 1);
            m.indices.insert(m.indices.end(), {p00, p10, p11, p00, p11, p01});
        }
    m.closed = true;
    WindOutwards(m);
    return m;
}

std::vector<glm::vec2> Arc(float cy, float r, float from, float to, int steps) {
    std::vector<glm::vec2> p;
    for (int i = 0; i <= steps; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        p.emplace_back(r * std::cos(a), cy + r * std::sin(a));
    }
    return p;
}

// `detail` 1 is the finest tessellation; 2 and 4 have half and a quarter of its segments, for
// shapes that stand small on screen.
MeshData SphereMesh(int detail) {
    return Lathe(Arc(0, 0.5f, -engine::Mathf::PI / 2, engine::Mathf::PI / 2, 12 / detail), 20 / detail);
}

MeshData CapsuleMesh(int detail) {
    auto lower = Arc(-0.5f, 0.5f, -engine::Mathf::PI / 2, 0, std::max(6 / detail, 2));
    auto upper = Arc(0.5f, 0.5f, 0, engine::Mathf::PI / 2, std::max(6 / detail, 2));
    lower.insert(lower.end(), upper.begin(), upper.end());
    return Lathe(lower, 20 / detail);
}

MeshData CylinderMesh(int detail) {
    return Lathe({{0, -1}, {0.5f, -1}, {0.5f, -1}, {0.5f, 1}, {0.5f, 1}, {0, 1}}, 24 / detail);
}

MeshData ConeMesh() { return Lathe({{0, -0.5f}, {0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}, 24); }

// One-sided shapes: drawn from both sides.
MeshData FlatMesh(const std::vector<Vector3>& corners, const Vector3& normal) {
    MeshData m;
    for (const Vector3& p : corners) PushVertex(m, p, normal);
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

MeshData PlaneMesh() {
    return FlatMesh({{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}}, {0, 1, 0});
}

// A unit quad in XY facing -Z: sprites and shadows.
MeshData QuadMesh() {
    return FlatMesh({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}}, {0, 0, -1});
}

// Renderer-only shadings after MeshRenderer::Look's.
constexpr float kLookShadow = 9.0f;
constexpr float kLookOutline = 10.0f;
constexpr size_t kInstanceFloats = 22;  // mat4, colour, look, radius

float LookNumber(MeshRenderer::Look look) { return static_cast<float>(static_cast<int>(look)); }

// The view is left-handed: a face wound counter-clockwise seen from outside shows clockwise on screen.
constexpr GLenum kFront = GL_CW;
constexpr GLenum kMirroredFront = GL_CCW;

// Segments around each round shape at detail level 0, 1, 2 (SphereMesh, CapsuleMesh, CylinderMesh).
int Segments(MeshRenderer::Shape shape, int level) {
    const int around = shape == MeshRenderer::Shape::Cylinder ? 24 : 20;
    return around / (level + 1);
}

// The coarsest detail whose facets stray from the true outline by at most kOutlinePixels on screen.
constexpr float kOutlinePixels = 0.6f;
int DetailLevel(const MeshRenderer& r, const glm::mat4& model, const Vector3& eye, float pixelsPerMetre) {
    using Shape = MeshRenderer::Shape;
    if (r.shape != Shape::Sphere && r.shape != Shape::Capsule && r.shape != Shape::Cylinder) return 0;
    float around = std::max(glm::length(Vector3(model[0])), glm::length(Vector3(model[2])));
    if (r.shape == Shape::Sphere) around = std::max(around, glm::length(Vector3(model[1])));
    const float radius = 0.5f * around;
    const float distance = std::max(glm::length(Vector3(model[3]) - eye) - radius, 0.05f);
    const float pixels = radius * pixelsPerMetre / distance;
    int level = 0;
    for (int next = 1; next < 3; ++next) {
        const float half = engine::Mathf::PI / static_cast<float>(Segments(r.shape, next));
        if (pixels * (1.0f - std::cos(half)) > kOutlinePixels) break;
        level = next;
    }
    return level;
}

}  // namespace

Renderer::Renderer() {
    const char* prefixes[kPassCount] = {"#version 330 core\n#define PASS_SOLID\n", "#version 330 core\n#define PASS_SHADOW\n",
                                        "#version 330 core\n", "#version 330 core\n#define ONE_LOOK 6\n",
                                        "#version 330 core\n#define ONE_LOOK 1\n"};
    const int loadedBefore = ProgramCache::Loaded();
    for (int i = 0; i < kPassCount; ++i) {
        Program& p = programs_[i];
        p.id = ProgramCache::Link(kVertexShader, kFragmentShader, prefixes[i]);
        p.uViewProj = glGetUniformLocation(p.id, "uViewProj");
        p.uLightDir = glGetUniformLocation(p.id, "uLightDir");
        p.uCameraPos = glGetUniformLocation(p.id, "uCameraPos");
        p.uFogColor = glGetUniformLocation(p.id, "uFogColor");
        p.uTime = glGetUniformLocation(p.id, "uTime");
        p.uCamRight = glGetUniformLocation(p.id, "uCamRight");
        p.uCamUp = glGetUniformLocation(p.id, "uCamUp");
    }
    backdrop_ = ProgramCache::Link(kBackdropVertex, kBackdropFragment);
    bInvViewProj_ = glGetUniformLocation(backdrop_, "uInvViewProj");
    bEye_ = glGetUniformLocation(backdrop_, "uEye");
    bSky_ = glGetUniformLocation(backdrop_, "uSky");
    spdlog::info("Shader programs: {} of {} loaded from kept binaries", ProgramCache::Loaded() - loadedBefore,
                 kPassCount + 1);
    glGenVertexArrays(1, &backdropVao_);

    // Every mesh's vertex array reads its per-instance values from this one buffer.
    glGenBuffers(1, &instanceVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    instanceCapacity_ = 256;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * kInstanceFloats * sizeof(float)), nullptr,
                 GL_STREAM_DRAW);

    // Same order as MeshRenderer::Shape; Custom has no shared mesh.
    for (int level = 0; level < kDetailLevels; ++level) {
        const int detail = level + 1;
        std::vector<Mesh>& shapes = shapes_[level];
        shapes.push_back(level == 0 ? UploadIndexed(BoxMesh()) : shapes_[0][0]);
        shapes.push_back(UploadIndexed(SphereMesh(detail)));
        shapes.push_back(UploadIndexed(CapsuleMesh(detail)));
        shapes.push_back(UploadIndexed(CylinderMesh(detail)));
        shapes.push_back(level == 0 ? UploadIndexed(PlaneMesh()) : shapes_[0][4]);
        shapes.push_back(level == 0 ? UploadIndexed(ConeMesh()) : shapes_[0][5]);
    }
    quad_ = UploadIndexed(QuadMesh());
}

Renderer::~Renderer() {
    for (int level = kDetailLevels - 1; level >= 0; --level)
        for (size_t i = 0; i < shapes_[level].size(); ++i)
            if (level == 0 || shapes_[level][i].vao != shapes_[0][i].vao) Free(shapes_[level][i]);
    Free(quad_);
    for (auto& [key, c] : custom_) Free(c.mesh);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &backdropVao_);
    for (Program& p : programs_) glDeleteProgram(p.id);
    glDeleteProgram(backdrop_);
}

Renderer::Mesh Renderer::Upload(const std::vector<float>& interleaved) {
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (GLuint i = 2; i < 8; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    PointInstanceAttributes(0);
    glBindVertexArray(0);
    Refill(m, interleaved);
    return m;
}

// The bound vertex array's per-instance attributes, read from the instance buffer (bound) from
// instance `first` on.
void Renderer::PointInstanceAttributes(size_t first) {
    const GLsizei stride = static_cast<GLsizei>(kInstanceFloats * sizeof(float));
    const auto at = [&](size_t floats) {
        return reinterpret_cast<void*>((first * kInstanceFloats + floats) * sizeof(float));
    };
    for (GLuint i = 0; i < 4; ++i) glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, stride, at(i * 4));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, at(16));
    glVertexAttribPointer(7, 2, GL_FLOAT, GL_FALSE, stride, at(20));
}

Renderer::Mesh Renderer::UploadIndexed(const MeshData& data) {
    Mesh m = Upload(data.vertices);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    m.indexCount = static_cast<int>(data.indices.size());
    m.closed = data.closed;
    return m;
}

// New vertices into the mesh's own buffer; the buffer only grows when they no longer fit.
void Renderer::Refill(Mesh& m, const std::vector<float>& interleaved) {
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    if (interleaved.size() > m.capacity) {
        m.capacity = std::max(interleaved.size(), m.capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.capacity * sizeof(float)), nullptr, GL_DYNAMIC_DRAW);
    }
    if (!interleaved.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                        interleaved.data());
    m.vertexCount = static_cast<int>(interleaved.size() / 6);
    m.radius = 0.0f;
    for (size_t i = 0; i + 5 < interleaved.size(); i += 6)
        m.radius = std::max(m.radius, std::hypot(interleaved[i], interleaved[i + 2]));
}

void Renderer::Free(Mesh& m) {
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ebo) glDeleteBuffers(1, &m.ebo);
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    m = {};
}

const Renderer::Mesh& Renderer::MeshFor(MeshRenderer& r, int level) {
    if (r.shape != MeshRenderer::Shape::Custom)
        return shapes_[std::clamp(level, 0, kDetailLevels - 1)][static_cast<size_t>(r.shape)];
    CustomMesh& c = custom_[&r];
    if (c.version != r.meshVersion || c.owner.expired()) {
        std::vector<float> v;
        v.reserve(r.triangles.size() * 6);
        for (size_t i = 0; i + 2 < r.triangles.size(); i += 3) {
            const uint32_t a = r.triangles[i], b = r.triangles[i + 1], d = r.triangles[i + 2];
            if (a >= r.vertices.size() || b >= r.vertices.size() || d >= r.vertices.size()) continue;
            Tri(v, r.vertices[a], r.vertices[b], r.vertices[d]);
        }
        if (c.mesh.vao == 0) c.mesh = Upload(v);
        else Refill(c.mesh, v);
        c.version = r.meshVersion;
        c.owner = r.Token();
    }
    return c.mesh;
}

void Renderer::UploadInstances() {
    static_assert(sizeof(Instance) == kInstanceFloats * sizeof(float));
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    instanceCapacity_ = std::max(instanceCapacity_, frameInstances_.size());
    // Fresh storage each frame: the last frame's draws may still read the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    if (!frameInstances_.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(frameInstances_.size() * sizeof(Instance)),
                        frameInstances_.data());
}

// Draws `count` instances of the frame's buffer from `first` on.
void Renderer::DrawInstances(const Mesh& mesh, size_t first, size_t count) {
    if (mesh.vertexCount == 0 || count == 0) return;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    PointInstanceAttributes(first);
    if (mesh.indexCount > 0)
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
    else
        glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertexCount, static_cast<GLsizei>(count));
    ++counts_.drawCalls;
    counts_.instances += static_cast<int>(count);
}

void Renderer::DrawBackdrop(const glm::mat4& viewProj, const Vector3& eye, const Vector4& sky) {
    glUseProgram(backdrop_);
    const glm::mat4 inverse = glm::inverse(viewProj);
    glUniformMatrix4fv(bInvViewProj_, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(bEye_, 1, glm::value_ptr(eye));
    glUniform3f(bSky_, sky.r, sky.g, sky.b);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(backdropVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++counts_.drawCalls;
    glDepthMask(GL_TRUE);
}

bool Renderer::SegmentCrossesBox(const glm::mat4& model, const Vector3& from, const Vector3& to) {
    if (std::abs(glm::determinant(model)) < 1e-12f) return false;
    const glm::mat4 inverse = glm::inverse(model);
    const glm::vec3 a = glm::vec3(inverse * glm::vec4(from, 1.0f));
    const glm::vec3 b = glm::vec3(inverse * glm::vec4(to, 1.0f));
    const glm::vec3 d = b - a;
    float t0 = 0.0f, t1 = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < 1e-8f) {
            if (a[axis] < -0.5f || a[axis] > 0.5f) return false;
            continue;
        }
        float near = (-0.5f - a[axis]) / d[axis], far = (0.5f - a[axis]) / d[axis];
        if (near > far) std::swap(near, far);
        t0 = std::max(t0, near);
        t1 = std::min(t1, far);
        if (t0 > t1) return false;
    }
    return true;
}

bool Renderer::Blocked(const Vector3& point) const {
    return std::any_of(blockers_.begin(), blockers_.end(),
                       [&](const glm::mat4& m) { return SegmentCrossesBox(m, eye_, point); });
}

void Renderer::Render(engine::Scene& scene, int width, int height) {
    // What only shows on screen (the pieces of the characters' poses) is brought up to date first.
    scene.RunWillRender();
    counts_ = {};
    blockers_.clear();
    // Meshes of destroyed renderers go first.
    for (auto it = custom_.begin(); it != custom_.end();) {
        if (it->second.owner.expired() && it->second.version != ~0ull) {
            Free(it->second.mesh);
            it = custom_.erase(it);
        } else {
            ++it;
        }
    }

    engine::Camera* camera = nullptr;
    for (engine::Camera* c : scene.FindObjectsOfType<engine::Camera>())
        if (c->isActiveAndEnabled()) {
            camera = c;
            break;
        }
    const Vector4 bg = camera ? camera->backgroundColor : Vector4(0.1f, 0.1f, 0.12f, 1.0f);
    glViewport(0, 0, width, height);
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    if (!camera || width <= 0 || height <= 0) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    // Colour needs no clearing: every pixel gets an opaque shape or the backdrop.
    glClear(GL_DEPTH_BUFFER_BIT);

    // Left-handed view and projection: the world's +X shows on the right when looking along +Z.
    const engine::Transform& ct = camera->transform();
    const Vector3 eye = ct.position();
    const glm::mat4 view = glm::lookAtLH(eye, eye + ct.forward(), ct.up());
    // The field of view is the vertical one on a landscape screen; a portrait screen opens it up by
    // the square root of its narrowness, so the arena is not seen through a slot.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    float fov = glm::radians(camera->fieldOfView);
    if (aspect < 1.0f) fov = 2.0f * std::atan(std::tan(fov * 0.5f) / std::sqrt(aspect));
    fov = std::min(fov, glm::radians(150.0f));
    const glm::mat4 proj = glm::perspectiveLH_NO(fov, aspect, camera->nearClipPlane, camera->farClipPlane);
    // Pixels a metre spans at a metre's distance: how large a shape stands on screen.
    const float pixelsPerMetre = static_cast<float>(height) * 0.5f / std::tan(fov * 0.5f);
    const glm::mat4 viewProj = proj * view;
    viewProj_ = viewProj;
    eye_ = eye;
    clock_ = engine::Time::unscaledTime();

    const Vector3 light = engine::Vec3::Normalized({-0.35f, -1.0f, 0.45f});
    const Vector3 camRight = ct.right(), camUp = ct.up(), camForward = ct.forward();
    for (const Program& p : programs_) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.uViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(p.uLightDir, 1, glm::value_ptr(light));
        glUniform3fv(p.uCameraPos, 1, glm::value_ptr(eye));
        glUniform3f(p.uFogColor, bg.r * bg.r, bg.g * bg.g, bg.b * bg.b);
        glUniform1f(p.uTime, clock_);
        glUniform3fv(p.uCamRight, 1, glm::value_ptr(camRight));
        glUniform3fv(p.uCamUp, 1, glm::value_ptr(camUp));
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);

    struct Item {
        const Mesh* mesh;
        Instance instance;
        float distance;
    };
    // Opaque shapes grouped by mesh, so each mesh is one draw call.
    struct Near {
        float distance;
        Instance instance;
    };
    // [1]: mirrored models, whose triangles wind the other way on screen.
    std::unordered_map<const Mesh*, std::vector<Near>> opaque[2];
    // Shapes with a rim go after the rest, their rims just before them (see the drawing below).
    std::unordered_map<const Mesh*, std::vector<Near>> outlined[2];
    std::unordered_map<const Mesh*, std::vector<Instance>> rims[2];
    std::vector<Instance> shadows;
    std::vector<Item> translucent, seeThrough;
    const bool focus = camera->hasFocus;
    for (MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>()) {
        if (!r->isActiveAndEnabled()) continue;
        const glm::mat4 world = r->transform().localToWorldMatrix();
        glm::mat4 model = glm::translate(world, r->offset);
        model = glm::scale(model, r->scale);
        const Vector3 centre(model[3]);
        if (r->look == MeshRenderer::Look::Coin) {
            // Each coin turns with its own phase, so a row of them does not flash in step.
            const float phase = centre.x * 0.7f + centre.z * 1.3f;
            model = glm::scale(glm::translate(world, r->offset), Vector3(1.0f));
            model = glm::rotate(model, clock_ * 3.0f + phase, Vector3(0, 1, 0));
            model = glm::rotate(model, glm::half_pi<float>(), Vector3(1, 0, 0));
            model = glm::scale(model, r->scale);
        }
        // Cones lie on the floor; lifted a little so the floor never shows through them.
        if (r->look == MeshRenderer::Look::Cone) model = glm::translate(glm::mat4(1.0f), Vector3(0, 0.03f, 0)) * model;
        const Mesh* mesh = &MeshFor(*r, DetailLevel(*r, model, eye, pixelsPerMetre));
        if (r->look == MeshRenderer::Look::Sprite) {
            const float size = std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                                         glm::length(Vector3(model[2]))});
            model = glm::mat4(glm::vec4(camRight * size, 0), glm::vec4(camUp * size, 0),
                              glm::vec4(-camForward * size, 0), glm::vec4(centre, 1));
            mesh = &quad_;
        }
        Instance inst{model, r->color, LookNumber(r->look), mesh->radius};
        if (r->shadowRadius > 0.0f) {
            const float lift = std::max(0.0f, centre.y);
            const float radius = r->shadowRadius * (1.0f + 0.15f * lift);
            const float strength = std::clamp(0.42f - 0.08f * lift, 0.12f, 0.42f) * std::min(1.0f, r->color.a * 1.5f);
            glm::mat4 m(glm::vec4(2.0f * radius, 0, 0, 0), glm::vec4(0, 0, 2.0f * radius, 0), glm::vec4(0, 1, 0, 0),
                        glm::vec4(centre.x, 0.015f, centre.z, 1));
            shadows.push_back({m, {0, 0, 0, strength}, kLookShadow, 0.0f});
        }
        const float d = glm::length(centre - eye);
        if (r->fadesWhenBlocking) blockers_.push_back(model);
        if (focus && r->fadesWhenBlocking && inst.color.a >= 0.999f &&
            SegmentCrossesBox(model, eye, camera->focus)) {
            inst.color.a = 0.28f;
            ++counts_.faded;
        }
        if (r->seeThrough) seeThrough.push_back({mesh, inst, d});
        else if (inst.color.a < 0.999f || (r->look != MeshRenderer::Look::Solid && r->look != MeshRenderer::Look::Coin))
            translucent.push_back({mesh, inst, d});
        else {
            const int mirrored = glm::determinant(glm::mat3(model)) < 0.0f ? 1 : 0;
            (r->outline ? outlined : opaque)[mirrored][mesh].push_back({d, inst});
            if (r->outline) {
                // Rim: a slightly larger dark copy that writes no depth, so the shape covers all but its edge.
                // Its edge is as wide on screen near and far, and on a small piece (a foot) as on a
                // large one. It grows up and out but not down: a piece standing on the floor keeps
                // its rim's lower edge above the floor instead of sinking it in.
                constexpr float kRimPixels = 1.8f;
                const float edge = std::clamp(kRimPixels * d / pixelsPerMetre, 0.015f, 0.08f);
                glm::mat4 grown = model;
                for (int axis = 0; axis < 3; ++axis) {
                    const float length = glm::length(Vector3(model[axis]));
                    if (length > 1e-6f) grown[axis] *= (length + 2.0f * edge) / length;
                }
                grown[3].y += edge;
                Instance rim = inst;
                rim.model = grown;
                rim.color = {0.08f, 0.07f, 0.12f, 1.0f};
                rim.look = kLookOutline;
                rims[mirrored][mesh].push_back(rim);
            }
        }
    }

    // Every instance of the frame goes into the instance buffer in one upload before the first draw:
    // a software rasteriser finishes every queued draw before a buffer they read is written again.
    frameInstances_.clear();
    struct Batch {
        const Mesh* mesh;
        size_t first, count;
        int mirrored;
        Pass pass;
    };
    const auto batch = [&](const Mesh* mesh, int mirrored, Pass pass) {
        return Batch{mesh, frameInstances_.size(), 0, mirrored, pass};
    };
    const float coneLook = LookNumber(MeshRenderer::Look::Cone), glowLook = LookNumber(MeshRenderer::Look::Glow);
    std::vector<Batch> rimBatches, opaqueBatches, outlinedBatches, translucentBatches, seeThroughBatches;
    for (int mirrored = 0; mirrored < 2; ++mirrored)
        for (auto& [mesh, list] : rims[mirrored]) {
            Batch b = batch(mesh, mirrored, kSolid);
            frameInstances_.insert(frameInstances_.end(), list.begin(), list.end());
            b.count = list.size();
            rimBatches.push_back(b);
        }
    // Near first, so the depth test spares the pixels behind.
    const auto nearFirst = [&](std::unordered_map<const Mesh*, std::vector<Near>>(&groups)[2], std::vector<Batch>& batches) {
        for (int mirrored = 0; mirrored < 2; ++mirrored)
            for (auto& [mesh, list] : groups[mirrored]) {
                std::sort(list.begin(), list.end(), [](const Near& a, const Near& b) { return a.distance < b.distance; });
                Batch b = batch(mesh, mirrored, kSolid);
                for (const Near& n : list) frameInstances_.push_back(n.instance);
                b.count = list.size();
                batches.push_back(b);
            }
    };
    nearFirst(opaque, opaqueBatches);
    nearFirst(outlined, outlinedBatches);
    const Batch shadowBatch{&quad_, frameInstances_.size(), shadows.size(), 0, kShadow};
    frameInstances_.insert(frameInstances_.end(), shadows.begin(), shadows.end());
    // Back to front by slices of kBlendSlice metres; within a slice (a character's pieces, a row of
    // rings) shapes that share a mesh go in one call. Translucent shapes less than a slice apart
    // rarely cover each other, and when they do they are of one character in one look.
    const auto sortBack = [&](std::vector<Item>& items, std::vector<Batch>& batches) {
        constexpr float kBlendSlice = 1.0f;
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            const float sa = std::floor(a.distance / kBlendSlice), sb = std::floor(b.distance / kBlendSlice);
            if (sa != sb) return sa > sb;
            if (a.mesh != b.mesh) return std::less<const Mesh*>()(a.mesh, b.mesh);
            return a.distance > b.distance;
        });
        for (size_t i = 0; i < items.size();) {
            Batch b = batch(items[i].mesh, 0, kEffects);
            size_t j = i;
            bool cones = true, glows = true;
            for (; j < items.size() && items[j].mesh == items[i].mesh; ++j) {
                frameInstances_.push_back(items[j].instance);
                cones = cones && items[j].instance.look == coneLook;
                glows = glows && items[j].instance.look == glowLook;
            }
            b.count = j - i;
            b.pass = cones ? kCones : glows ? kGlows : kEffects;
            batches.push_back(b);
            i = j;
        }
    };
    sortBack(translucent, translucentBatches);
    for (Item& it : seeThrough) it.instance.color.a = std::min(it.instance.color.a, 0.55f);
    sortBack(seeThrough, seeThroughBatches);
    UploadInstances();

    // Closed opaque shapes show only their front faces.
    int bound = -1;
    const auto draw = [&](const std::vector<Batch>& batches, bool cull) {
        for (const Batch& b : batches) {
            if (b.pass != bound) {
                bound = b.pass;
                glUseProgram(programs_[b.pass].id);
            }
            if (cull && b.mesh->closed) {
                glEnable(GL_CULL_FACE);
                glFrontFace(b.mirrored ? kMirroredFront : kFront);
            } else {
                glDisable(GL_CULL_FACE);
            }
            DrawInstances(*b.mesh, b.first, b.count);
        }
        glDisable(GL_CULL_FACE);
    };
    // The floor and the rest first; then the rims, which the floor so no longer covers (and which
    // anything nearer already drawn still hides); then the outlined shapes over their rims' insides.
    glDisable(GL_BLEND);
    draw(opaqueBatches, true);
    glDepthMask(GL_FALSE);
    draw(rimBatches, true);
    glDepthMask(GL_TRUE);
    draw(outlinedBatches, true);
    DrawBackdrop(viewProj, eye, bg);
    bound = -1;

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -1.0f);
    draw({shadowBatch}, false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    draw(translucentBatches, false);

    glDisable(GL_DEPTH_TEST);
    draw(seeThroughBatches, false);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace hideseek::app
