#pragma once
// Key chests: with three keys held at the set-up of an ordinary level the chest panel opens. The
// chest row, prizes and the keys advert come with the key-chest issue.
#include "engine/core/Component.h"

namespace hideseek {

class KeyChestManager : public engine::Component {
public:
    bool chestPanelShown = false;

    void KeysResultShow();
    void Reset(bool rewarded);
    void ResetForRewardedKeys();
};

}  // namespace hideseek
