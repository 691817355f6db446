#pragma once
// What the player owns and has chosen in three item families (characters, pets, throwables), and
// the three selection screens of the main menu where items are looked at, chosen and unlocked.
// Ownership is saved per item ("Character3" = "Unlocked"); character 0 and throwable 0 are always
// owned, no pet is owned at the start. The screens' objects are made by ProgressionScreens.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace hideseek {

enum class selection : int { characterSelection = 0 };

class InventoryManager : public engine::Component {
public:
    static InventoryManager* instance;

    int totalCharacters = 53;
    int unlockCharacters = 1;
    int totalPets = 10;
    int unlockPets = 0;
    int totalThrowables = 6;

    // Scene values (content/shop.json): coin prices by index, advert-only items, and the adverts
    // each character still needs (the content values are the initial counts).
    std::vector<int> characterPrices, petsPrices, throwablePrices;
    std::vector<int> rewardedAdCharacters, rewardedAdPets, rewardedAdThrowable;
    std::vector<int> charactersRewardedAds;

    // The item last looked at, per family; the unlock buttons act on it.
    int tempCharacter = 0, tempPet = 0, tempThrowable = 0;

    // Screen objects. Row children are the item buttons (child i is item i; its first child is the
    // highlight, whose first child is the lock mark).
    engine::Ref<engine::GameObject> characterSelectionPanel, petsSelectionPanel, throwableShopSelectionPanel;
    engine::Ref<engine::GameObject> CharacterSelectionButtons, petSelectionButtons, throwableSelectionButtons;
    engine::Ref<engine::GameObject> CharactersContainer, petsContainer, throwablesContainer;
    engine::Ref<engine::GameObject> characters, petBtnsContainer, throwableBtnsContainer;
    engine::Ref<engine::GameObject> UnlockCharacterButton, SelectedCharacterButton;
    engine::Ref<engine::GameObject> unlockPetButton, selectedPetButton;
    engine::Ref<engine::GameObject> unlockThrowableButton, selectedThrowableButton;
    engine::Ref<engine::Button> CoinsUnlockButton, petsUnlockByCoins, throwableUnlockByCoins;
    engine::Ref<engine::Text> priceText, priceTextInPets, priceTextInShop;
    engine::Ref<engine::Button> RewardedUnlockButton;
    engine::Ref<engine::GameObject> RewardedCount;  // first child's first child: the count text
    engine::Ref<engine::Button> charactersSelectionBtn;
    std::vector<std::string> menu_PlayerNames;  // model name per character index
    std::vector<std::string> itemNames[3];      // what the buttons read, per family
    engine::Ref<engine::GameObject> menu_PlyrParent, menu_PlyrPos, menu_CharacterPrefab;
    engine::Ref<engine::GameObject> unlockConfetti, newItemMark, notificationIconSkins, notificationIconItems;
    std::string character_Path = "Characters/Hiders_Seekers/";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Inventory_Start();
    void OpenCharacterSelection();
    void OpenPetsSelection();
    void OpenThrowableSelection();
    void CheckCharacterStatus(int Character);
    void CheckPetStatus(int pet);
    void CheckThrowableStatus(int throwable);
    void SetCharacter(int characterNumber);
    void SetPet(int petNumber);
    void SetThrowable(int throwableNumber);
    void UnlockCoinsCharacter();
    void UnlockCoinsPets();
    void UnlockCoinsThrowable();
    void UnlockCharacter(int characterIndex);
    void UnlockPet(int petIndex);
    void UnlockThrowable(int throwableIndex);
    void UnlockCharacterCheck();
    void UnlockAdCharacter();
    void SaveCharactersRewardedAds(int characterIndex);
    void UnlockAllCharacters();
    void UnlockEverything();
    void UnlockAllPets();
    void UnlockAllThrowables();
    void CloseSelection();
    void ClosePet();
    void CloseThrowable();
    void CharactersSelectionButtonClicked();
    void CheckNewItems();
    void CloseNewItems();
    void NotificationIconShow(const std::vector<int>& skins, const std::vector<int>& items, int totalCoins);
    void SetCharacterAccessory(int accessory);
    void RefreshListener(selection panel);

    // True while some character is not owned yet.
    bool CharacterUnlockCount() const { return unlockCharacters != totalCharacters; }
    // Counts owned pets into unlockPets; true while some pet is not owned yet.
    bool PetsUnlockCount();
    bool IsCharacterOwned(int index) const;
    bool IsPetOwned(int index) const;
    bool IsThrowableOwned(int index) const;
    // Adverts still needed for character i; 0 outside the list.
    int AdvertsNeeded(int index) const;
    // Price of an item; 0 outside the list.
    static int PriceAt(const std::vector<int>& prices, int index);

    // Short number text: 999, 1k, 1.5k, 12.34k, 100k, 2M, 123.5M.
    static std::string FormatNumber(long long num);

private:
    void LoadPreview(int index);
    void RefreshRow(int family);
    static bool Contains(const std::vector<int>& list, int value);
    bool started_ = false;
};

}  // namespace hideseek
