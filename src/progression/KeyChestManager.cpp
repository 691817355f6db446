/*
 * Runs a chest round from opening to close. KeysResultShow checks the match state and opens the
 * panel, SaveKey takes one key off the count held by GameManagerFixed and lights a marker, and the
 * last key leads either to a timed close or to the advert offer. Prizes are drawn separately, from
 * the reward table or from the characters still locked in the saved prefs. Reset(false) puts the
 * key display back to its starting state for the next round.
 */
#include "progression/KeyChestManager.h"

#include <spdlog/spdlog.h>

#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "frontend/UIController.h"
#include "match/GameManagerFixed.h"
#include "progression/DailyMission.h"
#include "progression/InventoryManager.h"
#include "progression/RewardHandler.h"
#include "services/AnalyticsAdsManager.h"
#include "shared/PrefKeys.h"

namespace hideseek {

namespace {
constexpr int kChestKeys = 3;
constexpr float kAutoCloseSeconds = 1.5f;
constexpr float kAvatarSeconds = 1.0f;

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}
}  // namespace

void KeyChestManager::KeysResultShow() {
    GameManagerFixed* gm = GameManagerFixed::instance;
    // The count must equal kChestKeys exactly, so 2 or 4 keys open nothing.
    if (!gm || gm->keyCount != kChestKeys || gm->BonusArenaLoaded() || gm->currentMode == mode::bonus || gm->bossMode)
        return;
    Reset(true);
    if (UIController::instance) UIController::instance->TogglePanel(Panel::KeyRewardPanel);
}

// Both directions make the chest buttons interactable again and re-enable their images; only
// switching off goes on to restore the key display.
void KeyChestManager::Reset(bool activeStatus) {
    if (UIController* ui = UIController::instance) {
        for (auto& button : ui->keyRewardedButtons) {
            if (!button) continue;
            button->interactable = true;
            button->gameObject().SetActive(activeStatus);
            if (auto* image = button->GetComponent<engine::Image>()) image->SetEnabled(true);
        }
    }
    if (activeStatus) return;
    Show(keysContainer, true);
    Show(rewardedAdKeysContainer, false);
    for (auto& k : keys) Show(k, false);
}

// Returns a pointer into allKeyRewards, or null when the table is empty; it stays valid only while
// that vector is not resized or reassigned.
const KeyRewardData* KeyChestManager::ReturnRandomKeyReward() {
    if (allKeyRewards.empty()) return nullptr;
    return &allKeyRewards[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(allKeyRewards.size())))];
}

bool KeyChestManager::LockedCharacterDisplay() {
    // Cleared first, so a call that finds nothing to unlock leaves -1 rather than the previous
    // prize.
    lastCharacterPrize = -1;
    lockedCharacters.clear();
    const DailyMission* missions = DailyMission::instance;
    const engine::GameObject* row = missions ? missions->characters.get() : nullptr;
    InventoryManager* inv = gameInventory ? gameInventory.get() : InventoryManager::instance;
    // The mission row's child count takes precedence over the inventory total. With 5 children and
    // characters 0 and 2 unlocked, the draw is among 1, 3 and 4.
    const int count = row ? static_cast<int>(row->transform().childCount()) : (inv ? inv->totalCharacters : 0);
    for (int i = 0; i < count; ++i)
        if (!keys::IsUnlocked(keys::Character, i)) lockedCharacters.push_back(i);
    if (lockedCharacters.empty()) return false;
    const int index = lockedCharacters[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(lockedCharacters.size())))];
    if (inv) inv->UnlockCharacter(index);
    lastCharacterPrize = index;
    if (characterUnlockAvatar) {
        if (row && index < static_cast<int>(row->transform().childCount()))
            if (auto* picture = row->transform().GetChild(static_cast<size_t>(index))->gameObject().GetComponent<engine::Image>())
                if (auto* avatar = characterUnlockAvatar->GetComponent<engine::Image>()) {
                    avatar->sprite = picture->sprite;
                    avatar->color = picture->color;
                }
        characterUnlockAvatar->SetActive(true);
        StartCoroutine(HideAvatar());
    }
    AnalyticsAdsManager::Send("ChestReward:RewardCollected:Player" + std::to_string(index));
    lockedCharacters.clear();
    return true;
}

engine::Coroutine KeyChestManager::HideAvatar() {
    co_await engine::WaitForSeconds{kAvatarSeconds};
    Show(characterUnlockAvatar, false);
}

void KeyChestManager::SaveKey() {
    GameManagerFixed* gm = GameManagerFixed::instance;
    if (!gm) return;
    --gm->keyCount;
    // Lights the first unlit marker, so markers fill in list order, one per call.
    for (auto& k : keys)
        if (k && !k->activeSelf()) {
            k->SetActive(true);
            break;
        }
    gm->SaveKeys();
    // Going from 3 keys to 2 stops here; going from 1 to 0 continues and hides the key container.
    if (gm->keyCount > 0 || !keysContainer || !rewardedAdKeysContainer) return;
    keysContainer->SetActive(false);
    if (gm->keyRewardGranted) StartCoroutine(CloseAfterAdvertKeys());
    else rewardedAdKeysContainer->SetActive(true);
}

engine::Coroutine KeyChestManager::CloseAfterAdvertKeys() {
    co_await engine::WaitForSeconds{kAutoCloseSeconds};
    if (GameManagerFixed* gm = GameManagerFixed::instance) gm->keyRewardGranted = false;
    UIController* ui = UIController::instance;
    // Invoking the button's own click event runs the same handlers as a tap on close.
    if (ui && ui->closeKeyRewardPanel) ui->closeKeyRewardPanel->onClick.Invoke();
}

// Restores the key display as Reset(false) does, but leaves the chest buttons alone and does not
// change keyCount.
void KeyChestManager::ResetForRewardedKeys() {
    Show(keysContainer, true);
    Show(rewardedAdKeysContainer, false);
    for (auto& k : keys) Show(k, false);
}

void KeyChestManager::PlayCoinParticle(engine::Ref<engine::GameObject> loot, engine::Ref<engine::GameObject> from,
                                       int amount, engine::Ref<engine::GameObject> to) {
    StartCoroutine(RewardHandler::Fly(std::move(loot), std::move(from), amount, std::move(to)));
}

}  // namespace hideseek
