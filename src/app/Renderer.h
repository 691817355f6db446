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

struct MeshData;

// Draws every active MeshRenderer of a scene from its main camera with OpenGL 3.3: a sky and ground
// backdrop, opaque shapes (instanced per mesh), soft round shadows, translucent shapes back to front,
// then see-through ones over everything. Colours are sRGB; lighting (a sun and a sky / ground
// hemisphere) happens in linear space. Each MeshRenderer::Look picks a shading.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Render(engine::Scene& scene, int width, int height);

    // The last frame's figures, for --stats and tests.
    struct FrameCounts {
        int drawCalls = 0;
        int instances = 0;
        int faded = 0;  // shapes faded because they stood between the camera and its focus
    };
    const FrameCounts& counts() const { return counts_; }
    // The last frame's view-projection (world to clip), identity before the first frame.
    const glm::mat4& viewProjection() const { return viewProj_; }
    // The last frame's camera position.
    const engine::Vector3& eye() const { return eye_; }

    // Whether the segment from `from` to `to` crosses the unit box (-0.5..0.5 on each axis) that
    // `model` places in the world.
    // Whether a shape that fades when blocking stood between the camera and `point` last frame.
    bool Blocked(const engine::Vector3& point) const;

    static bool SegmentCrossesBox(const glm::mat4& model, const engine::Vector3& from, const engine::Vector3& to);

private:
    struct Mesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int vertexCount = 0;
        int indexCount = 0;   // > 0: drawn by index (the built-in shapes)
        bool closed = false;  // a closed surface wound outwards: its back faces are skipped
        size_t capacity = 0;  // floats the buffer holds
        float radius = 0.0f;  // farthest vertex from the origin in XZ (cones fade towards it)
    };
    struct CustomMesh {
        Mesh mesh;
        uint64_t version = ~0ull;
        std::weak_ptr<engine::LifeToken> owner;
    };
    // One shape to draw: its model matrix, tint and shading.
    struct Instance {
        glm::mat4 model;
        engine::Vector4 color;
        float look;
        float radius;
    };
    Mesh Upload(const std::vector<float>& interleaved);
    Mesh UploadIndexed(const MeshData& data);
    void Refill(Mesh& m, const std::vector<float>& interleaved);
    void Free(Mesh& m);
    // `level`: the detail level for a round shape (0 the finest).
    const Mesh& MeshFor(engine::MeshRenderer& r, int level);
    void UploadInstances();
    void PointInstanceAttributes(size_t first);
    void DrawInstances(const Mesh& mesh, size_t first, size_t count);
    void DrawBackdrop(const glm::mat4& viewProj, const engine::Vector3& eye, const engine::Vector4& sky);

    // The shape shader built for one pass: opaque shapes, shadows, the other looks, and batches of
    // vision cones or of glows alone (their pixels skip the other looks' shading).
    struct Program {
        unsigned id = 0;
        int uViewProj = -1, uLightDir = -1, uCameraPos = -1, uFogColor = -1, uTime = -1, uCamRight = -1, uCamUp = -1;
    };
    enum Pass { kSolid, kShadow, kEffects, kCones, kGlows, kPassCount };
    Program programs_[kPassCount];
    unsigned backdrop_ = 0;
    int bInvViewProj_ = -1, bEye_ = -1, bSky_ = -1;
    unsigned instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    std::vector<Instance> frameInstances_;
    unsigned backdropVao_ = 0;
    // Indexed by MeshRenderer::Shape; the round shapes also by detail (kDetailLevels of them, finest
    // first), chosen by how large they stand on screen.
    static constexpr int kDetailLevels = 3;
    std::vector<Mesh> shapes_[kDetailLevels];
    Mesh quad_;
    std::unordered_map<const engine::MeshRenderer*, CustomMesh> custom_;
    FrameCounts counts_;
    glm::mat4 viewProj_{1.0f};
    engine::Vector3 eye_{0.0f};
    std::vector<glm::mat4> blockers_;
    float clock_ = 0.0f;
};

}  // namespace hideseek::app
