#include "characters/CharacterMaterial.h"

#include "engine/render/MeshRenderer.h"

namespace hideseek {

void CharacterMaterial::ApplyTo(engine::MeshRenderer& renderer) const {
    renderer.color = color;
    renderer.seeThrough = seeThrough || shader == ShaderType::XRay;
}

}  // namespace hideseek
