#pragma once
// One group of meshes that swap between the normal, x-ray and invisible materials together.
#include <vector>

#include "characters/CharacterMaterial.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "shared/Enums.h"

namespace hideseek {

struct MaterialDataContainer {
    std::vector<engine::Ref<engine::MeshRenderer>> meshMatToChange;
    CharacterMaterialPtr normalMat;
    CharacterMaterialPtr xrayMat;
    CharacterMaterialPtr invisibleMat;
    CharacterMaterialPtr pancakeEffect;

    // Invisible, XRay and Normal put their material on every mesh; any other type changes nothing.
    void ChangeMaterial(ShaderType type) const;
};

}  // namespace hideseek
