#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {

std::vector<Canvas*> Canvas::InDrawOrder(const Scene& scene) {
    std::vector<Canvas*> out = scene.FindObjectsOfType<Canvas>();
    std::erase_if(out, [](const Canvas* c) { return !c->isActiveAndEnabled(); });
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

}  // namespace engine
