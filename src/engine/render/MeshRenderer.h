#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Mathf.h"

namespace engine {

// What the window draws for an object: a primitive shape or a mesh built at run time, in one colour.
// The game's characters and arenas are procedural, so this is the whole of their look; the headless
// runner ignores it. Shapes are unit-sized around the object's origin and take its world scale
// (box: 1 x 1 x 1; sphere: diameter 1; capsule and cylinder: diameter 1, height 2 along Y; plane: 1 x 1 in XZ).
class MeshRenderer : public Component {
public:
    enum class Shape { Box, Sphere, Capsule, Cylinder, Plane, Cone, Custom };
    // How the window shades the shape; the game picks one per object kind or material, the window
    // owns what each looks like.
    enum class Look : uint8_t {
        Solid,   // lit by the sun and the sky
        Glow,    // self-lit with a bright rim: portals, rings, auras, x-ray sight
        Ghost,   // a faint shimmer with a rim: invisible characters
        Phase,   // moving bands: passing through walls
        Mixed,   // invisible and passing walls at once
        Glass,   // a lit see-through pane with bars: cages
        Cone,    // an unlit fan that fades towards its edge: vision cones
        Sprite,  // a lit ball facing the camera: effects of the shared pool
        Coin,    // lit, spinning about its vertical axis
    };

    Shape shape = Shape::Box;
    Vector4 color{1.0f, 1.0f, 1.0f, 1.0f};  // alpha < 1 is drawn translucent, after the opaque pass
    Vector3 offset{0.0f};                   // local offset of the shape from the object's origin
    Vector3 scale{1.0f};                    // local scale of the shape on top of the object's
    bool outline = false;                   // drawn with a rim (the outline effect on characters)
    bool seeThrough = false;                // drawn over walls (x-ray sight)
    Look look = Look::Solid;
    float shadowRadius = 0.0f;              // > 0: a soft round shadow of this radius (metres) on the floor
    bool fadesWhenBlocking = false;         // turns see-through while it stands between the camera and its focus

    // Shape::Custom: triangles in the object's local space, three indices per triangle.
    // `meshVersion` goes up on every change so the window re-uploads only changed meshes.
    std::vector<Vector3> vertices;
    std::vector<uint32_t> triangles;
    uint64_t meshVersion = 0;

    void SetMesh(std::vector<Vector3> verts, std::vector<uint32_t> tris) {
        vertices = std::move(verts);
        triangles = std::move(tris);
        ++meshVersion;
    }
};

}  // namespace engine
