#pragma once
// Recolours a pooled hit effect to the colour of the selected throwable (the match's rgb entry for
// the saved "CurrentThrowable"), keeping each shape's own transparency.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
}

namespace hideseek {

class AssignColor : public engine::Component {
public:
    std::vector<engine::Ref<engine::MeshRenderer>> particleObjects;

    void ChangeColors();
    void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace hideseek
