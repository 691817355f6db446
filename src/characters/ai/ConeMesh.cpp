/*
 * Derives vertex normals from the triangle list and hands positions and indices, but not normals,
 * to a renderer.
 */
#include "characters/ai/ConeMesh.h"

#include <cmath>

#include "engine/render/MeshRenderer.h"

namespace hideseek {

void ConeMesh::Clear() {
    vertices.clear();
    triangles.clear();
    normals.clear();
}

void ConeMesh::RecalculateNormals() {
    normals.assign(vertices.size(), engine::Vector3{0.0f});
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // A triangle with an index past the vertices adds nothing, keeping the reads below in
        // bounds.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Its length is twice the triangle's area, so the unnormalised sums weight larger faces
        // more.
        const engine::Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (engine::Vector3& n : normals) {
        const float len = glm::length(n);
        // A vertex with no faces, or only zero-area ones, gets zero instead of a division by zero.
        n = len > 1e-12f ? n / len : engine::Vector3{0.0f};
    }
}

void ConeMesh::CopyTo(engine::MeshRenderer& renderer) const {
    renderer.shape = engine::MeshRenderer::Shape::Custom;
    // SetMesh takes ownership; assigning in place keeps the renderer's buffers between frames.
    renderer.vertices.assign(vertices.begin(), vertices.end());
    renderer.triangles.assign(triangles.begin(), triangles.end());
    ++renderer.meshVersion;
}

}  // namespace hideseek
