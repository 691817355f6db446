#include "app/Renderer.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace hideseek::app {

using engine::MeshRenderer;
using engine::Vector3;
using engine::Vector4;

namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(transpose(inverse(uModel))) * aNormal;
    gl_Position = uViewProj * world;
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -uLightDir), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 lit = uColor.rgb * (0.30 + 0.15 * sky + 0.60 * diffuse);
    float fog = clamp((length(vWorld - uCameraPos) - 40.0) / 80.0, 0.0, 0.6);
    fragColor = vec4(mix(lit, uFogColor, fog), uColor.a);
}
)";

unsigned Compile(GLenum type, const char* source) {
    const unsigned shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024];
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        spdlog::error("Shader does not compile: {}", info);
    }
    return shader;
}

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

std::vector<float> BoxMesh() {
    std::vector<float> v;
    const float h = 0.5f;
    const Vector3 c[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                          {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    const int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7}, {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}};
    for (const auto& f : faces) {
        Tri(v, c[f[0]], c[f[1]], c[f[2]]);
        Tri(v, c[f[0]], c[f[2]], c[f[3]]);
    }
    return v;
}

// A surface of revolution around Y from a profile of (radius, y) points, smooth normals.
std::vector<float> Lathe(const std::vector<glm::vec2>& profile, int segments) {
    std::vector<float> v;
    auto at = [&](size_t i, int s) {
        const float a = 2.0f * engine::Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        return Vector3(profile[i].x * std::cos(a), profile[i].y, profile[i].x * std::sin(a));
    };
    auto normal = [&](size_t i, int s) {
        const glm::vec2 prev = profile[i > 0 ? i - 1 : i];
        const glm::vec2 next = profile[i + 1 < profile.size() ? i + 1 : i];
        const glm::vec2 d = next - prev;
        glm::vec2 n2(d.y, -d.x);
        if (glm::length(n2) < 1e-6f) n2 = {1, 0};
        n2 = glm::normalize(n2);
        const float a = 2.0f * engine::Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        return Vector3(n2.x * std::cos(a), n2.y, n2.x * std::sin(a));
    };
    for (size_t i = 0; i + 1 < profile.size(); ++i)
        for (int s = 0; s < segments; ++s) {
            const Vector3 p00 = at(i, s), p01 = at(i, s + 1), p10 = at(i + 1, s), p11 = at(i + 1, s + 1);
            const Vector3 n00 = normal(i, s), n01 = normal(i, s + 1), n10 = normal(i + 1, s), n11 = normal(i + 1, s + 1);
            Push(v, p00, n00); Push(v, p10, n10); Push(v, p11, n11);
            Push(v, p00, n00); Push(v, p11, n11); Push(v, p01, n01);
        }
    return v;
}

std::vector<glm::vec2> Arc(float cy, float r, float from, float to, int steps) {
    std::vector<glm::vec2> p;
    for (int i = 0; i <= steps; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        p.emplace_back(r * std::cos(a), cy + r * std::sin(a));
    }
    return p;
}

std::vector<float> SphereMesh() { return Lathe(Arc(0, 0.5f, -engine::Mathf::PI / 2, engine::Mathf::PI / 2, 12), 20); }

std::vector<float> CapsuleMesh() {
    auto lower = Arc(-0.5f, 0.5f, -engine::Mathf::PI / 2, 0, 6);
    auto upper = Arc(0.5f, 0.5f, 0, engine::Mathf::PI / 2, 6);
    lower.insert(lower.end(), upper.begin(), upper.end());
    return Lathe(lower, 20);
}

std::vector<float> CylinderMesh() {
    return Lathe({{0, -1}, {0.5f, -1}, {0.5f, -1}, {0.5f, 1}, {0.5f, 1}, {0, 1}}, 24);
}

std::vector<float> ConeMesh() { return Lathe({{0, -0.5f}, {0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}, 24); }

std::vector<float> PlaneMesh() {
    std::vector<float> v;
    Tri(v, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f});
    Tri(v, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f});
    return v;
}

}  // namespace

Renderer::Renderer() {
    const unsigned vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    uModel_ = glGetUniformLocation(program_, "uModel");
    uViewProj_ = glGetUniformLocation(program_, "uViewProj");
    uColor_ = glGetUniformLocation(program_, "uColor");
    uLightDir_ = glGetUniformLocation(program_, "uLightDir");
    uCameraPos_ = glGetUniformLocation(program_, "uCameraPos");
    uFogColor_ = glGetUniformLocation(program_, "uFogColor");

    // Same order as MeshRenderer::Shape; Custom has no shared mesh.
    shapes_.push_back(Upload(BoxMesh()));
    shapes_.push_back(Upload(SphereMesh()));
    shapes_.push_back(Upload(CapsuleMesh()));
    shapes_.push_back(Upload(CylinderMesh()));
    shapes_.push_back(Upload(PlaneMesh()));
    shapes_.push_back(Upload(ConeMesh()));
}

Renderer::~Renderer() {
    for (Mesh& m : shapes_) Free(m);
    for (auto& [key, c] : custom_) Free(c.mesh);
    glDeleteProgram(program_);
}

Renderer::Mesh Renderer::Upload(const std::vector<float>& interleaved) {
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    m.vertexCount = static_cast<int>(interleaved.size() / 6);
    return m;
}

void Renderer::Free(Mesh& m) {
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    m = {};
}

const Renderer::Mesh& Renderer::MeshFor(MeshRenderer& r) {
    if (r.shape != MeshRenderer::Shape::Custom) return shapes_[static_cast<size_t>(r.shape)];
    CustomMesh& c = custom_[&r];
    if (c.version != r.meshVersion || c.owner.expired()) {
        std::vector<float> v;
        v.reserve(r.triangles.size() * 6);
        for (size_t i = 0; i + 2 < r.triangles.size(); i += 3) {
            const uint32_t a = r.triangles[i], b = r.triangles[i + 1], d = r.triangles[i + 2];
            if (a >= r.vertices.size() || b >= r.vertices.size() || d >= r.vertices.size()) continue;
            Tri(v, r.vertices[a], r.vertices[b], r.vertices[d]);
        }
        Free(c.mesh);
        c.mesh = Upload(v);
        c.version = r.meshVersion;
        c.owner = r.Token();
    }
    return c.mesh;
}

void Renderer::Draw(const Mesh& mesh, const glm::mat4& model, const Vector4& color) {
    if (mesh.vertexCount == 0) return;
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(model));
    glUniform4fv(uColor_, 1, glm::value_ptr(color));
    glBindVertexArray(mesh.vao);
    glDrawArrays(GL_TRIANGLES, 0, mesh.vertexCount);
}

void Renderer::Render(engine::Scene& scene, int width, int height) {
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
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera || width <= 0 || height <= 0) return;

    // Left-handed view and projection: the world's +X shows on the right when looking along +Z.
    const engine::Transform& ct = camera->transform();
    const Vector3 eye = ct.position();
    const glm::mat4 view = glm::lookAtLH(eye, eye + ct.forward(), ct.up());
    const glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(camera->fieldOfView),
                                                 static_cast<float>(width) / static_cast<float>(height),
                                                 camera->nearClipPlane, camera->farClipPlane);
    const glm::mat4 viewProj = proj * view;

    glUseProgram(program_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    const Vector3 light = engine::Vec3::Normalized({-0.35f, -1.0f, 0.45f});
    glUniform3fv(uLightDir_, 1, glm::value_ptr(light));
    glUniform3fv(uCameraPos_, 1, glm::value_ptr(eye));
    glUniform3f(uFogColor_, bg.r, bg.g, bg.b);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);

    struct Item {
        MeshRenderer* r;
        glm::mat4 model;
        float distance;
    };
    std::vector<Item> opaque, translucent, seeThrough;
    for (MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>()) {
        if (!r->isActiveAndEnabled()) continue;
        glm::mat4 model = r->transform().localToWorldMatrix();
        model = glm::translate(model, r->offset);
        model = glm::scale(model, r->scale);
        const float d = glm::length(Vector3(model[3]) - eye);
        if (r->seeThrough) seeThrough.push_back({r, model, d});
        else if (r->color.a < 0.999f) translucent.push_back({r, model, d});
        else opaque.push_back({r, model, d});
    }

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (Item& it : opaque) {
        const Mesh& mesh = MeshFor(*it.r);
        if (it.r->outline) {
            // Rim: a slightly larger dark copy that writes no depth, so the shape covers all but its edge.
            glDepthMask(GL_FALSE);
            Draw(mesh, glm::scale(it.model, Vector3(1.08f)), {0.05f, 0.05f, 0.08f, 1.0f});
            glDepthMask(GL_TRUE);
        }
        Draw(mesh, it.model, it.r->color);
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    std::sort(translucent.begin(), translucent.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
    for (Item& it : translucent) Draw(MeshFor(*it.r), it.model, it.r->color);

    glDisable(GL_DEPTH_TEST);
    for (Item& it : seeThrough) {
        Vector4 c = it.r->color;
        c.a = std::min(c.a, 0.55f);
        Draw(MeshFor(*it.r), it.model, c);
    }
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace hideseek::app
