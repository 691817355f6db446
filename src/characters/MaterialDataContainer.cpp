/*
 * Puts the material stored for one shader type on a group of meshes. A missing material leaves
 * them as they are, and empty mesh references are skipped.
 */
#include "characters/MaterialDataContainer.h"

namespace hideseek {

void MaterialDataContainer::ChangeMaterial(ShaderType type) const {
    CharacterMaterialPtr material;
    switch (type) {
        case ShaderType::Invisible: material = invisibleMat; break;
        case ShaderType::XRay: material = xrayMat; break;
        case ShaderType::Normal: material = normalMat; break;
        default: return;
    }
    if (!material) return;
    for (const auto& mesh : meshMatToChange)
        if (mesh) material->ApplyTo(*mesh);
}

}  // namespace hideseek
