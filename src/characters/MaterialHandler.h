#pragma once
// One look of a character model: the materials for its body and its costume.
#include "characters/CharacterMaterial.h"
#include "shared/Enums.h"

namespace hideseek {

struct MaterialHandler {
    ShaderType selecterShader = ShaderType::Normal;
    CharacterMaterialPtr bodyMaterial;
    CharacterMaterialPtr costumeMaterial;

    bool HasBoth() const { return bodyMaterial && costumeMaterial; }
};

}  // namespace hideseek
