#pragma once
// The accessories a character model can wear (hat, cap, crown...): one object each, at most one shown.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace hideseek {

class AccessoriesInfo : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> accessories;
    int selectedAccessory = -1;  // -1: none

    void OnCloned(const engine::CloneMap& map) override;
    // Shows accessory `index` only; an index outside the list shows none (logged).
    void EnableAccessory(int index);
    void DisableSelectedAccessory();
};

}  // namespace hideseek
