#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Mathf.h"

namespace engine {
class MeshRenderer;
}

namespace hideseek {

// A triangle mesh built at run time in its owner's local space (the vision cone's fan). The
// window draws it once it is handed to a MeshRenderer with Shape::Custom.
class ConeMesh {
public:
    std::string name;
    std::vector<engine::Vector3> vertices;
    std::vector<uint32_t> triangles;  // three indices per triangle
    std::vector<engine::Vector3> normals;  // one per vertex, unit (zero for an unused vertex)

    void Clear();
    // Area-weighted average of the faces around each vertex.
    void RecalculateNormals();
    // Copies the geometry into the renderer and marks it Shape::Custom.
    void CopyTo(engine::MeshRenderer& renderer) const;
};

}  // namespace hideseek
