/*
 * Copies a material onto a renderer and picks its draw style from the shader type.
 */
#include "characters/CharacterMaterial.h"

#include "engine/render/MeshRenderer.h"

namespace hideseek {

void CharacterMaterial::ApplyTo(engine::MeshRenderer& renderer) const {
    using Look = engine::MeshRenderer::Look;
    renderer.color = color;
    // XRay is see-through even when the flag was left false.
    renderer.seeThrough = seeThrough || shader == ShaderType::XRay;
    switch (shader) {
    case ShaderType::XRay: renderer.look = Look::Glow; break;
    case ShaderType::Invisible:
    // passingWalls matters only for the two invisible types.
    case ShaderType::InvisiblePowerUps: renderer.look = passingWalls ? Look::Mixed : Look::Ghost; break;
    case ShaderType::PassThrough: renderer.look = Look::Phase; break;
    case ShaderType::Normal:
    case ShaderType::Diffuse: renderer.look = Look::Solid; break;
    }
}

}  // namespace hideseek
