#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Mathf.h"

namespace engine {
class Scene;
class MeshRenderer;
class Camera;
struct LifeToken;
}  // namespace engine

namespace hideseek::app {

// Draws every active MeshRenderer of a scene from its main camera with OpenGL 3.3: opaque shapes
// first, then translucent ones back to front, then see-through ones over everything.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Render(engine::Scene& scene, int width, int height);

private:
    struct Mesh {
        unsigned vao = 0, vbo = 0;
        int vertexCount = 0;
    };
    struct CustomMesh {
        Mesh mesh;
        uint64_t version = ~0ull;
        std::weak_ptr<engine::LifeToken> owner;
    };
    Mesh Upload(const std::vector<float>& interleaved);
    void Free(Mesh& m);
    const Mesh& MeshFor(engine::MeshRenderer& r);
    void Draw(const Mesh& mesh, const glm::mat4& model, const engine::Vector4& color);

    unsigned program_ = 0;
    int uModel_ = -1, uViewProj_ = -1, uColor_ = -1, uLightDir_ = -1, uCameraPos_ = -1, uFogColor_ = -1;
    std::vector<Mesh> shapes_;  // indexed by MeshRenderer::Shape
    std::unordered_map<const engine::MeshRenderer*, CustomMesh> custom_;
};

}  // namespace hideseek::app
