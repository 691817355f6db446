#pragma once
// A pet model: a small procedural body that copies the looks of the character it follows
// (invisible, x-ray, passing walls) so that the pet never gives away a hidden character.
#include <string>

#include "characters/CharacterMaterial.h"
#include "engine/core/Component.h"
#include "engine/core/Mathf.h"
#include "engine/core/Ref.h"
#include "shared/Enums.h"

namespace engine {
class MeshRenderer;
}

namespace hideseek {

class PetsController : public engine::Component {
public:
    int petIndex = 0;
    engine::Vector4 defaultColor{1.0f};
    engine::Ref<engine::MeshRenderer> body;
    ShaderType currentLook = ShaderType::Normal;

    void PetDefaultLook();
    void PetInvisibleLook();
    void PetMixedLook();  // invisible and x-ray at once
    void PetXRayLook();
    void PetPassThroughLook(const CharacterMaterialPtr& material);

private:
    void Apply(const engine::Vector4& color, bool seeThrough, ShaderType look);
};

}  // namespace hideseek
