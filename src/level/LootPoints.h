#pragma once
// The loot-ticket spots of a level copy: when the level wakes, each spot gets a loot ticket from
// pool slot 14; when the level goes away, the tickets still standing go back to the pool.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace hideseek {

class LootPoints : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<engine::Ref<engine::GameObject>> placed_;
};

}  // namespace hideseek
