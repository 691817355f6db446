#pragma once
// The wallet along the top of the menus: the saved coins, tickets and keys, shown while the home
// screen or the main menu is open and hidden everywhere else (the match has its own bar).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace hideseek {

class WalletBar : public engine::Component {
public:
    engine::Ref<engine::GameObject> bar;  // the panel; its texts below
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::Text> ticketsText;
    engine::Ref<engine::Text> keysText;

    void LateUpdate() override;
};

}  // namespace hideseek
