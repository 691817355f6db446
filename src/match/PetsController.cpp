#include "match/PetsController.h"

#include "engine/render/MeshRenderer.h"

namespace hideseek {

namespace {
// The invisible looks keep a faint silhouette so the player still sees their own pet.
constexpr float kInvisibleAlpha = 0.25f;
}  // namespace

void PetsController::Apply(const engine::Vector4& color, bool seeThrough, ShaderType look) {
    currentLook = look;
    if (!body) return;
    // The characters' materials carry the shading of each look; a pet wears the same.
    CharacterMaterial material;
    material.color = color;
    material.shader = look;
    material.seeThrough = seeThrough;
    material.passingWalls = look == ShaderType::InvisiblePowerUps;
    material.ApplyTo(*body);
}

void PetsController::PetDefaultLook() { Apply(defaultColor, false, ShaderType::Normal); }

void PetsController::PetInvisibleLook() {
    Apply({defaultColor.r, defaultColor.g, defaultColor.b, kInvisibleAlpha}, false, ShaderType::Invisible);
}

void PetsController::PetMixedLook() {
    Apply({defaultColor.r, defaultColor.g, defaultColor.b, kInvisibleAlpha}, true, ShaderType::InvisiblePowerUps);
}

void PetsController::PetXRayLook() { Apply(defaultColor, true, ShaderType::XRay); }

void PetsController::PetPassThroughLook(const CharacterMaterialPtr& material) {
    if (!material) {
        Apply(defaultColor, false, ShaderType::PassThrough);
        return;
    }
    Apply(material->color, material->seeThrough, ShaderType::PassThrough);
}

}  // namespace hideseek
