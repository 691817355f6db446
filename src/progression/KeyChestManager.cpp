#include "progression/KeyChestManager.h"

namespace hideseek {

void KeyChestManager::KeysResultShow() {
    // Opening the chest panel with three keys comes with the key-chest issue, together with the
    // chests that spend the keys; until then the keys stay held.
}

void KeyChestManager::Reset(bool /*rewarded*/) { chestPanelShown = false; }

void KeyChestManager::ResetForRewardedKeys() { chestPanelShown = false; }

}  // namespace hideseek
