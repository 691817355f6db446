/*
 * Repaints the listed meshes from the match driver's colour table whenever ChangeColors is called.
 */
#include "level/AssignColor.h"

#include "engine/core/CloneMap.h"
#include "engine/render/MeshRenderer.h"
#include "match/GameManagerFixed.h"
#include "shared/PrefKeys.h"

namespace hideseek {

void AssignColor::OnCloned(const engine::CloneMap& map) {
    for (auto& p : particleObjects) map.RemapInPlace(p);
}

void AssignColor::ChangeColors() {
    GameManagerFixed* gm = GameManagerFixed::instance;
    const int i = keys::CurrentThrowable.Get();
    // An index outside the table leaves the colours as they were: with five entries, -1 and 5 are
    // both ignored.
    if (!gm || i < 0 || i >= static_cast<int>(gm->rgb.size())) return;
    const engine::Vector4 c = gm->rgb[static_cast<size_t>(i)];
    for (auto& p : particleObjects)
        if (p) p->color = {c.x, c.y, c.z, p->color.w};
}

}  // namespace hideseek
