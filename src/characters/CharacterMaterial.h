#pragma once
// A material of a procedural character model: what the renderer needs to draw one mesh piece.
// Held by shared pointer in the looks lists; a null pointer is "no material", which skips the step.
#include <memory>
#include <string>

#include "engine/core/Mathf.h"
#include "shared/Enums.h"

namespace engine {
class MeshRenderer;
}

namespace hideseek {

struct CharacterMaterial {
    std::string name;
    engine::Vector4 color{1.0f};           // alpha < 1 draws translucent (the invisible looks)
    ShaderType shader = ShaderType::Normal;  // XRay draws over walls
    bool seeThrough = false;
    bool passingWalls = false;  // an invisible material that also walks through walls (the mixed look)

    // Colour, see-through flag and shading onto `renderer`; the outline flag is left alone.
    void ApplyTo(engine::MeshRenderer& renderer) const;
};

using CharacterMaterialPtr = std::shared_ptr<const CharacterMaterial>;

}  // namespace hideseek
