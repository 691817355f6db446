// Currencies, rewards paid by adverts, power-ups, pets and the unlock bars.
#include <algorithm>

#include <spdlog/spdlog.h>

#include "characters/MovementController.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/SFXController.h"
#include "frontend/UIController.h"
#include "match/GameManagerFixed.h"
#include "match/PetsController.h"
#include "match/SmoothFollowPlayer.h"
#include "progression/DailyMission.h"
#include "progression/InventoryManager.h"
#include "services/AdsManager.h"
#include "services/AnalyticsAdsManager.h"
#include "shared/GameLayers.h"
#include "shared/PrefKeys.h"

namespace hideseek {

namespace {
constexpr float kPowerUpSeconds = 15.0f;
constexpr float kMudSeconds = 3.0f;
constexpr float kBarSeconds = 1.0f;
constexpr int kMaxKeys = 3;

void WriteAll(const std::vector<engine::Ref<engine::Text>>& texts, int value) {
    for (auto& t : texts)
        if (t) t->text = std::to_string(value);
}

UIController* Ui() { return UIController::instance; }
}  // namespace

// ---- currencies

bool GameManagerFixed::HaveCoins(int amount) const { return totalCoins >= amount; }

bool GameManagerFixed::HaveTickets() const { return totalTickets > 0; }

void GameManagerFixed::CheckCoins(int change, const std::string& itemId) {
    if (!itemId.empty() && AnalyticsAdsManager::instance)
        AnalyticsAdsManager::instance->SendResouceEvent("Coin", change, "CurrencyType1", itemId);
    totalCoins += change;
    WriteAll(totalCoinsTexts, totalCoins);
    SaveCoins();
}

void GameManagerFixed::CheckTickets(int change, const std::string& itemId) {
    if (!itemId.empty() && AnalyticsAdsManager::instance)
        AnalyticsAdsManager::instance->SendResouceEvent("Ticket", change, "CurrencyType2", itemId);
    totalTickets += change;
    WriteAll(totalTicketsTexts, totalTickets);
    keys::Tickets.Set(totalTickets);
}

void GameManagerFixed::SaveCoins() { keys::GameCoins.Set(totalCoins); }

void GameManagerFixed::SaveKeys() {
    keys::Keys.Set(keyCount);
    keyTaken = false;
}

void GameManagerFixed::AddCollectableScore(int amount) { CheckCoins(amount, ""); }

bool GameManagerFixed::KeyPicked() {
    if (keyTaken || keyCount >= kMaxKeys) return false;
    keyTaken = true;
    ++keyCount;
    SFXController::Play(SoundClip::unlock, 0.5f, engine::HapticPreset::LightImpact);
    AnalyticsAdsManager::Send("GamePlay:Key:Collected");
    return true;
}

void GameManagerFixed::YesHideAds() {
    if (AdsManager::instance) AdsManager::instance->ShowRewardedAd(RewardsType::SkipAdForSomeTime, "SkipAdsForSomeTime");
}

void GameManagerFixed::GiveReward(RewardsType reward) {
    AnalyticsAdsManager::Send("Rewards:EarnedReward:" + std::string(NameOf(reward)));
    InventoryManager* inv = gameInventoryController ? gameInventoryController.get() : InventoryManager::instance;
    bool click = false;
    switch (reward) {
    case RewardsType::RewardMultiplier:
        noAdPlease = true;
        if (levelCoins) levelCoins->text = std::to_string(collectablesScore);
        // The multiplied payout comes with the rewarded-offer buttons.
        break;
    case RewardsType::PowerUp:
        TriggerPowerUp(gamePowerUp);
        gamePowerUp = PowerUps::none;
        break;
    case RewardsType::Revive:
        if (controller) controller->SetActive(true);
        if (Ui() && Ui()->DragToMoveHint) Ui()->DragToMoveHint->SetActive(true);
        isGameTouchStarts = true;
        noAdPlease = true;
        RevivePlayer();
        break;
    case RewardsType::CharacterUnlock:
        if (inv) inv->UnlockCharacter(characterToUnlock);
        break;
    case RewardsType::ThrowableUnlock:
        if (inv) inv->UnlockThrowable(throwableToUnlock);
        break;
    case RewardsType::SkipLevel:
        noAdPlease = true;
        SkipLevel();
        break;
    case RewardsType::StartPowerUp:
        startingPowerUp = PowerUps::speedbooster;
        AnalyticsAdsManager::Send("Gameplay:Level" + std::to_string(currentLevel) + ":StartPowerUpspeedbooster");
        break;
    case RewardsType::BonusLevel:
        if (Ui()) Ui()->TogglePanel(Panel::Gameplay);
        SFXController::Play(SoundClip::click, 0.7f);
        if (Ui()) Ui()->StartBonusLevel();
        break;
    case RewardsType::UpdateCharacterRadCount:
        if (inv) inv->SaveCharactersRewardedAds(characterToUnlock);
        click = true;
        break;
    case RewardsType::BossLevel:
        keys::BossAlreadyPlay.Set(1);
        isAuto_Selection = true;
        StartCoroutine(EnablePlayers());
        OnBtnHideClicked(false);
        if (Ui() && Ui()->bossPlay) Ui()->bossPlay->gameObject().SetActive(false);
        click = true;
        break;
    case RewardsType::SkipDailyMission:
        // Completing a mission by advert comes with the missions issue.
        click = true;
        break;
    case RewardsType::SkipAdForSomeTime:
        isFreeAdRemovePurchased = true;
        if (AdsManager::instance) AdsManager::instance->HideBannerAd();
        break;
    default:
        break;
    }
    if (click) SFXController::Play(SoundClip::click, 0.7f);
}

// ---- power-ups

void GameManagerFixed::InGamePowerUp(PowerUps powerUp) {
    gamePowerUp = powerUp;
    if (currentLevel > 0) {
        WatchedFirstRewardedAd = true;
        if (AdsManager::instance) AdsManager::instance->ShowRewardedAd(RewardsType::PowerUp, "InGamePowerUp");
        SFXController::Play(SoundClip::unlock, 0.75f);
        return;
    }
    TriggerPowerUp(powerUp);
    AnalyticsAdsManager::Send("Gameplay:Level" + std::to_string(currentLevel) + ":" + std::string(NameOf(powerUp)) +
                              ":StartedNoAd");
    gamePowerUp = PowerUps::none;
}

void GameManagerFixed::TriggerPowerUp(PowerUps powerUp) {
    MovementController* player = PlayerCharacter();
    bool* flag = nullptr;
    switch (powerUp) {
    case PowerUps::xray:
        isXray = true;
        flag = &isXray;
        // The x-ray sweep and aura come with the power-ups issue.
        break;
    case PowerUps::invisible:
        isInvisible = true;
        flag = &isInvisible;
        if (player) player->Invisible(kPowerUpSeconds);
        break;
    case PowerUps::speedbooster:
        if (player) player->SpeedBooster();
        break;
    case PowerUps::PassingWall:
        isPassThroguh = true;
        flag = &isPassThroguh;
        if (player) {
            player->SwapMaterials(1, kPowerUpSeconds);
            player->PassingWall(1u << layers::Victim);
        }
        break;
    default:
        return;
    }
    UIController* ui = Ui();
    engine::GameObject* widget = nullptr;
    const auto index = static_cast<size_t>(ToIndex(powerUp));
    if (ui && index < ui->powerUpsTimer.size()) widget = ui->powerUpsTimer[index].get();
    if (widget) widget->SetActive(true);
    StartCoroutine([](bool* running, engine::Ref<engine::GameObject> shown) -> engine::Coroutine {
        co_await engine::WaitForSeconds{kPowerUpSeconds};
        if (shown) shown->SetActive(false);
        if (running) *running = false;
    }(flag, engine::Ref<engine::GameObject>(widget)));
}

void GameManagerFixed::MudEffectActive(role selectedRole) {
    std::vector<engine::MeshRenderer*> shown;
    const auto add = [&](const engine::Ref<engine::MeshRenderer>& m) {
        if (m) shown.push_back(m.get());
    };
    if (bossMode) add(npcBossSeekerProjector);
    else if (selectedRole == role::npc) add(npcSeekerProjector);
    else {
        add(SeekerProjector);
        add(hiderProjector);
    }
    for (engine::MeshRenderer* m : shown) m->gameObject().SetActive(true);
    StartCoroutine([](GameManagerFixed* self) -> engine::Coroutine {
        co_await engine::WaitForSeconds{kMudSeconds};
        const auto hide = [](const engine::Ref<engine::MeshRenderer>& m) {
            if (m) m->gameObject().SetActive(false);
        };
        if (self->bossMode) {
            hide(self->npcBossSeekerProjector);
        } else {
            hide(self->npcSeekerProjector);
            hide(self->SeekerProjector);
            hide(self->hiderProjector);
        }
    }(this));
}

bool GameManagerFixed::isMixedShader() const { return isPassThroguh && isInvisible && !isXray; }

// ---- pets

void GameManagerFixed::SetPets() {
    RemovePets();
    if (allPets.empty()) return;
    int current = keys::CurrentPet.Get();
    if (current < 0 || current >= static_cast<int>(allPets.size())) {
        spdlog::info("SetPets: saved pet {} outside the {} pets; pet 0 is used", current, allPets.size());
        current = 0;
    }
    InventoryManager* inv = gameInventoryController ? gameInventoryController.get() : InventoryManager::instance;
    const bool owned = inv && inv->IsPetOwned(current);
    if (playerPet && owned && allPets[static_cast<size_t>(current)]) {
        engine::GameObject* pet = scene().Instantiate(*allPets[static_cast<size_t>(current)], &playerPet->transform());
        pet->transform().localPosition = engine::Vec3::zero;
        pet->SetActive(true);
        playerOwnPet = pet;
    }
    // Some computer hiders bring a pet of their own: petsProbability percent of them.
    for (size_t k = 0; k < npcPetParents.size() && k < npcPlayers.size(); ++k) {
        SmoothFollowPlayer* follower = npcPetParents[k].get();
        if (!follower) continue;
        follower->SetTarget(npcPlayers[k].get());
        if (engine::Random::Range(0, 100) >= petsProbability) continue;
        const int pick = engine::Random::Range(0, static_cast<int>(allPets.size()));
        if (!allPets[static_cast<size_t>(pick)]) continue;
        engine::GameObject* pet = scene().Instantiate(*allPets[static_cast<size_t>(pick)], &follower->transform());
        pet->transform().localPosition = engine::Vec3::zero;
        pet->SetActive(true);
        randomPets.emplace_back(pet);
        if (auto* mc = npcPlayers[k] ? npcPlayers[k]->GetComponent<MovementController>() : nullptr) {
            mc->currentPetParent = follower;
            mc->currentPetObject = pet->GetComponent<PetsController>();
            mc->currentPetGameObject = pet;
        }
    }
}

void GameManagerFixed::PetGamePlayActivationSaver() {
    if (playerPet) playerPet->gameObject().SetActive(static_cast<bool>(playerOwnPet));
}

void GameManagerFixed::SetPetPlayerTarget() {
    if (!playerPet) return;
    const size_t body = currentMode == mode::seeker ? 1 : 0;
    if (body < MainPlayers.size()) playerPet->SetTarget(MainPlayers[body].get());
    if (MovementController* mc = body < MainPlayers.size() && MainPlayers[body]
                                     ? MainPlayers[body]->GetComponent<MovementController>()
                                     : nullptr) {
        mc->currentPetParent = playerPet;
        if (playerOwnPet) {
            mc->currentPetObject = playerOwnPet->GetComponent<PetsController>();
            mc->currentPetGameObject = playerOwnPet;
        }
    }
}

void GameManagerFixed::EnablePlayerPetInGameplay() {
    // The caged pet the player can free during a match comes with the pets issue; here the match
    // only picks which locked pet that would be.
    InventoryManager* inv = gameInventoryController ? gameInventoryController.get() : InventoryManager::instance;
    lockedGamePlayPet = {};
    if (!inv) return;
    for (int i = 0; i < static_cast<int>(allPets.size()); ++i) {
        if (!inv->IsPetOwned(i)) {
            lockedGamePlayPet.index = i;
            lockedGamePlayPet.hasLockedPet = true;
            return;
        }
    }
}

void GameManagerFixed::DeactivatePets() {
    if (playerPet) playerPet->gameObject().SetActive(false);
    for (auto& follower : npcPetParents)
        if (follower) follower->gameObject().SetActive(false);
}

void GameManagerFixed::RemovePets() {
    if (playerOwnPet) scene().Destroy(playerOwnPet.get());
    playerOwnPet = nullptr;
    for (auto& pet : randomPets)
        if (pet) scene().Destroy(pet.get());
    randomPets.clear();
    for (size_t k = 0; k < npcPetParents.size(); ++k)
        if (npcPetParents[k]) npcPetParents[k]->gameObject().SetActive(true);
    if (playerPet) playerPet->transform().SetRotation(tempPetRotation);
}

// ---- unlock bars

void GameManagerFixed::LoadSliderValue() {
    startSliderValue = keys::StartSliderValue.Get();
    endSliderValue = keys::EndSliderValue.Get();
    startPetSliderValue = keys::StartPetSliderValue.Get();
    endPetSliderValue = keys::EndPetSliderValue.Get();
    if (characterUnlockSlider) characterUnlockSlider->SetFillAmount(startSliderValue);
    if (PetUnlockSlider) PetUnlockSlider->SetFillAmount(startPetSliderValue);
}

void GameManagerFixed::StartCharacterUnlockBar() {
    UIController* ui = Ui();
    if (ui && ui->characterBar) ui->characterBar->SetActive(true);
    // The bar fills from the saved start to the saved end, then the next start is the old end.
    const float to = std::min(endSliderValue, 1.0f);
    if (characterUnlockSlider) {
        engine::Ref<engine::Image> bar = characterUnlockSlider;
        engine::Tween::Virtual(startSliderValue, to, kBarSeconds, [bar](float v) {
            if (bar) bar->SetFillAmount(v);
        }).SetTarget(bar.get());
    }
    keys::StartSliderValue.Set(to >= 1.0f ? 0.0f : to);
    keys::EndSliderValue.Set(to >= 1.0f ? 0.2f : to + 0.2f);
    keys::BarOrder.Set(0);
}

void GameManagerFixed::StartPetUnlockBar() {
    UIController* ui = Ui();
    if (ui && ui->petsBar) ui->petsBar->SetActive(true);
    const float to = std::min(endPetSliderValue, 1.0f);
    if (PetUnlockSlider) {
        engine::Ref<engine::Image> bar = PetUnlockSlider;
        engine::Tween::Virtual(startPetSliderValue, to, kBarSeconds, [bar](float v) {
            if (bar) bar->SetFillAmount(v);
        }).SetTarget(bar.get());
    }
    keys::StartPetSliderValue.Set(to >= 1.0f ? 0.0f : to);
    keys::EndPetSliderValue.Set(to >= 1.0f ? 0.2f : to + 0.2f);
    keys::BarOrder.Set(1);
}

}  // namespace hideseek
