#pragma once
// A loot ticket standing in the level (a copy of pool slot 14 with a solid collider): the player's
// character bumping into it earns one ticket, shows the match's ticket sprite where the loot stood
// on screen, and the loot goes back to its pool slot.
#include "engine/core/Component.h"

namespace hideseek {

class LootManager : public engine::Component {
public:
    static constexpr int kPoolSlot = 14;

    void OnCollisionEnter(engine::Collision& collision) override;
};

}  // namespace hideseek
