#pragma once
// Key chests: with three keys held at the set-up of an ordinary level the chest panel opens. Each
// chest spends one key on a prize drawn uniformly from the prize table (coins, tickets or a locked
// character). When the keys are spent the panel closes by itself after keys granted by an advert,
// or offers three more keys for an advert. The chest buttons are the front end's
// (UIController::keyRewardedButtons, UIController::KeyRewardedFunction).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "progression/KeyRewardData.h"

namespace hideseek {

class InventoryManager;

class KeyChestManager : public engine::Component {
public:
    std::vector<KeyRewardData> allKeyRewards;
    std::vector<int> lockedCharacters;  // scratch list of characters not owned
    engine::Ref<InventoryManager> gameInventory;
    std::vector<engine::Ref<engine::GameObject>> keys;  // used-key markers, one per key spent
    engine::Ref<engine::GameObject> keysContainer;
    engine::Ref<engine::GameObject> rewardedAdKeysContainer;
    engine::Ref<engine::GameObject> characterUnlockAvatar;
    // Prize flights: the sprite copied per coin or ticket, and the counter it flies to.
    engine::Ref<engine::GameObject> coinLoot, ticketLoot, coinTarget, ticketTarget;
    int lastCharacterPrize = -1;  // the character the last player prize unlocked; -1 for none

    // Opens the panel when three keys are held on an ordinary level.
    void KeysResultShow();
    // Chest buttons on (a new opening) or off (the panel closes).
    void Reset(bool activeStatus);
    const KeyRewardData* ReturnRandomKeyReward();
    // Unlocks a random locked character; false when every character is owned.
    bool LockedCharacterDisplay();
    void SaveKey();
    void ResetForRewardedKeys();
    // `amount` copies of `loot` from `from` to `to`.
    void PlayCoinParticle(engine::Ref<engine::GameObject> loot, engine::Ref<engine::GameObject> from, int amount,
                          engine::Ref<engine::GameObject> to);

private:
    engine::Coroutine CloseAfterAdvertKeys();
    engine::Coroutine HideAvatar();
};

}  // namespace hideseek
