#pragma once
// The root of one UI layer. The drawer draws canvases in ascending sortOrder, so a higher order
// (a pop-up, the pause overlay) lands on top.
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Scene;

class Canvas : public Component {
public:
    int sortOrder = 0;

    // Active, enabled canvases of the scene, lowest sortOrder first; equal orders keep scene order.
    static std::vector<Canvas*> InDrawOrder(const Scene& scene);
};

}  // namespace engine
