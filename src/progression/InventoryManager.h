#pragma once
// Ownership of characters, pets and throwables, as saved per item ("Character3" = "Unlocked").
// The shop, prices and previews come with the inventory issue.
#include "engine/core/Component.h"

namespace hideseek {

class InventoryManager : public engine::Component {
public:
    static InventoryManager* instance;

    int totalCharacters = 53;
    int unlockCharacters = 1;
    int totalPets = 8;
    int unlockPets = 0;
    int totalThrowables = 6;

    void Awake() override;
    void OnDestroy() override;

    // True while some character is not owned yet.
    bool CharacterUnlockCount() const { return unlockCharacters != totalCharacters; }
    // Counts owned pets into unlockPets; true while some pet is not owned yet.
    bool PetsUnlockCount();
    bool IsCharacterOwned(int index) const;
    bool IsPetOwned(int index) const;
    void UnlockCharacter(int index);
    void UnlockThrowable(int index);
    void UnlockPet(int index);
    void SaveCharactersRewardedAds(int index);
    // Store grants: every character; every character, pet and throwable.
    void UnlockAllCharacters();
    void UnlockEverything();
};

}  // namespace hideseek
