#include "progression/InventoryManager.h"

#include <spdlog/spdlog.h>

#include "services/AnalyticsAdsManager.h"
#include "shared/PrefKeys.h"

namespace hideseek {

InventoryManager* InventoryManager::instance = nullptr;

namespace {
constexpr std::string_view kUnlocked = "Unlocked";
}

void InventoryManager::Awake() {
    instance = this;
    keys::Character.At(0).Set(kUnlocked);
    keys::Throwable.At(0).Set(kUnlocked);
    unlockCharacters = keys::UnlockCharacters.Get();
}

void InventoryManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool InventoryManager::PetsUnlockCount() {
    unlockPets = 0;
    for (int i = 0; i < totalPets; ++i)
        if (IsPetOwned(i)) ++unlockPets;
    return unlockPets != totalPets;
}

bool InventoryManager::IsCharacterOwned(int index) const { return keys::Character.At(index).Get() == kUnlocked; }

bool InventoryManager::IsPetOwned(int index) const { return keys::Pet.At(index).Get() == kUnlocked; }

void InventoryManager::UnlockCharacter(int index) {
    if (index < 0 || index >= totalCharacters) {
        spdlog::warn("UnlockCharacter: no character {}", index);
        return;
    }
    if (IsCharacterOwned(index)) return;
    keys::Character.At(index).Set(kUnlocked);
    ++unlockCharacters;
    keys::UnlockCharacters.Set(unlockCharacters);
    AnalyticsAdsManager::Send("Characters:Character" + std::to_string(index + 1) + ":CharacterUnlocked");
}

void InventoryManager::UnlockThrowable(int index) {
    if (index < 0 || index >= totalThrowables) {
        spdlog::warn("UnlockThrowable: no throwable {}", index);
        return;
    }
    keys::Throwable.At(index).Set(kUnlocked);
}

void InventoryManager::UnlockPet(int index) {
    if (index < 0 || index >= totalPets) {
        spdlog::warn("UnlockPet: no pet {}", index);
        return;
    }
    keys::Pet.At(index).Set(kUnlocked);
    AnalyticsAdsManager::Send("Pets:Pet" + std::to_string(index + 1) + ":PetUnlocked");
}

void InventoryManager::SaveCharactersRewardedAds(int index) {
    auto key = keys::RewardedAdsCharacter.At(index);
    key.Set(key.Get() + 1);
}

void InventoryManager::UnlockAllCharacters() {
    for (int i = 0; i < totalCharacters; ++i) UnlockCharacter(i);
    AnalyticsAdsManager::Send("MainMenu:UnlockAllCharacters:Purchased");
}

void InventoryManager::UnlockEverything() {
    for (int i = 0; i < totalCharacters; ++i) UnlockCharacter(i);
    for (int i = 0; i < totalPets; ++i) UnlockPet(i);
    for (int i = 0; i < totalThrowables; ++i) UnlockThrowable(i);
    AnalyticsAdsManager::Send("MainMenu:AllinOne:Purchased");
}

}  // namespace hideseek
