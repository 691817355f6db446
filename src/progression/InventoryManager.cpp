/*
 * Runs the selection screens for characters, pets and throwables, from opening a screen to
 * choosing, buying and unlocking an item. Looking at an item goes through its Check...Status
 * method, which remembers it in a temp field and then either chooses it, when owned, or shows its
 * price. The buy buttons act on that remembered item: Buy takes the coins, the Unlock method
 * stores the ownership and calls Check...Status again, which now finds the item owned and chooses
 * it. Ownership and the current choice live in the stored keys, and the rows of buttons are
 * redrawn from them, so a key must be written before its row is refreshed.
 */
#include "progression/InventoryManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <spdlog/spdlog.h>

#include "characters/AccessoriesInfo.h"
#include "characters/AnimationEventReceiver.h"
#include "characters/CharacterPool.h"
#include "characters/PlayerInfo.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Scene.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "frontend/SFXController.h"
#include "frontend/UIController.h"
#include "level/Collectables.h"
#include "match/GameManagerFixed.h"
#include "services/AdsManager.h"
#include "services/AnalyticsAdsManager.h"
#include "shared/GameLayers.h"
#include "shared/PrefKeys.h"

namespace hideseek {

InventoryManager* InventoryManager::instance = nullptr;

namespace {

// The values index itemNames and are the 0 to 2 that Inventory_Start passes to RefreshRow, so they
// must stay consecutive from 0.
enum Family { kCharacters = 0, kPets = 1, kThrowables = 2 };

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

void ShowButton(const engine::Ref<engine::Button>& button, bool on) {
    if (button) button->gameObject().SetActive(on);
}

void Click() { SFXController::Play(SoundClip::click, 0.7f); }

void UpgradeSound() { SFXController::Play(SoundClip::upgrade, 0.75f, engine::HapticPreset::Selection); }

// Looked up afresh at each use, since the controller may not exist; callers test the result for
// null.
UIController* Ui() { return UIController::instance; }

GameManagerFixed* Gm() { return GameManagerFixed::instance; }

// Null for a missing row or an index outside it, so a stored choice that matches no child can be
// passed in without a test first.
engine::GameObject* ChildAt(const engine::Ref<engine::GameObject>& row, int i) {
    if (!row || i < 0 || i >= static_cast<int>(row->transform().childCount())) return nullptr;
    return &row->transform().GetChild(static_cast<size_t>(i))->gameObject();
}

// The highlight is the item button's first child; the lock mark is the highlight's first child.
engine::GameObject* Highlight(const engine::Ref<engine::GameObject>& row, int i) {
    engine::GameObject* button = ChildAt(row, i);
    if (!button || button->transform().childCount() == 0) return nullptr;
    return &button->transform().GetChild(0)->gameObject();
}

engine::GameObject* Lock(const engine::Ref<engine::GameObject>& row, int i) {
    engine::GameObject* highlight = Highlight(row, i);
    if (!highlight || highlight->transform().childCount() == 0) return nullptr;
    return &highlight->transform().GetChild(0)->gameObject();
}

// Switches the Image and not the object: the lock mark is a child of the highlight and would
// vanish with it. A `chosen` of -1 matches no child and so clears the whole row.
void HighlightOnly(const engine::Ref<engine::GameObject>& row, int chosen) {
    if (!row) return;
    for (int i = 0; i < static_cast<int>(row->transform().childCount()); ++i)
        if (engine::GameObject* h = Highlight(row, i))
            if (auto* image = h->GetComponent<engine::Image>()) image->SetEnabled(i == chosen);
}

void HideAllChildren(const engine::Ref<engine::GameObject>& holder) {
    if (!holder) return;
    for (engine::Transform* child : holder->transform().children()) child->gameObject().SetActive(false);
}

// The list stands 100 units above the bottom edge while a banner advert is loaded.
void BannerOffset(const engine::Ref<engine::GameObject>& list) {
    if (!list) return;
    auto* rect = list->GetComponent<engine::UIRect>();
    if (!rect) return;
    const bool banner = AdsManager::instance && AdsManager::instance->bannerLoaded;
    rect->anchoredPosition.y = banner ? 100.0f : 0.0f;
}

void PlayConfetti(const engine::Ref<engine::GameObject>& confetti) {
    if (!confetti) return;
    // Off and then on, so that the object is activated anew even when it is still active from an
    // earlier unlock.
    confetti->SetActive(false);
    confetti->SetActive(true);
}

// One decimal format step: `value` rounded half away from zero to `decimals` places, trailing zeros dropped.
std::string Decimals(double value, int decimals) {
    const double scale = decimals == 1 ? 10.0 : 100.0;
    const double rounded = std::round(value * scale) / scale;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    // Zeros are dropped only as far as the decimal point, which stops the loop: "10.0" becomes
    // "10." and then "10", not "1".
    std::string out = buffer;
    while (!out.empty() && out.back() == '0') out.pop_back();
    if (!out.empty() && out.back() == '.') out.pop_back();
    // A small negative value can round to minus zero; it should read as a plain zero.
    return out == "-0" ? "0" : out;
}

std::string Grouped(long long value) {
    const bool negative = value < 0;
    // Adding 1 before the negation and again after it avoids overflow on the smallest long long.
    // For -5: -5 + 1 = -4, negated 4, plus 1 gives 5.
    std::string digits = std::to_string(negative ? -(value + 1) + 1ULL : static_cast<unsigned long long>(value));
    // Works from the right, so an inserted comma does not shift the places still to come: 1234567
    // gets one at 4, then at 1, and reads 1,234,567.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), ",");
    return negative ? "-" + digits : digits;
}

}  // namespace

// The number of decimals depends on the size: 1500 reads 1.5k, 12340 reads 12.34k, 123400 reads
// 123.4k and 2500000 reads 2.5M. Negative numbers take the first branch whatever their size, so
// they are grouped with commas and not shortened.
std::string InventoryManager::FormatNumber(long long num) {
    const double n = static_cast<double>(num);
    if (num < 1000) return Grouped(num);
    if (num < 10000) return Decimals(n / 1000.0, 1) + "k";
    if (num < 100000) return Decimals(n / 1000.0, 2) + "k";
    if (num < 1000000) return Decimals(n / 1000.0, 1) + "k";
    if (num < 100000000) return Decimals(n / 1000000.0, 2) + "M";
    return Decimals(n / 1000000.0, 1) + "M";
}

void InventoryManager::Awake() {
    instance = this;
    // Character 0 and throwable 0 are owned from the start. There is no such pet, which is why
    // UnlockAllPets counts from 0 and the other two unlock-all loops from 1.
    keys::MarkUnlocked(keys::Character, 0);
    keys::MarkUnlocked(keys::Throwable, 0);
    unlockCharacters = keys::UnlockCharacters.Get();
}

void InventoryManager::Start() { Inventory_Start(); }

void InventoryManager::OnDestroy() {
    // A newer instance may have taken the pointer in its own Awake; destroying the older one must
    // not clear it.
    if (instance == this) instance = nullptr;
}

void InventoryManager::Inventory_Start() {
    // The setup runs once, whether Start or a direct call comes first.
    if (started_) return;
    started_ = true;
    keys::MarkUnlocked(keys::Character, 0);
    unlockCharacters = keys::UnlockCharacters.Get();
    keys::MarkUnlocked(keys::Throwable, 0);
    // Converts the stored advert counts once. With 5 adverts needed and 2 stored as watched, 3 is
    // written; with 7 stored it is 0. The flag set afterwards matters: a second pass would take
    // the 3 for adverts watched and write 2.
    if (keys::RewardedCountSaved.Get() <= 0) {
        for (int i = 0; i < static_cast<int>(charactersRewardedAds.size()); ++i) {
            auto key = keys::RewardedAdsCharacter.At(i);
            int needed = charactersRewardedAds[static_cast<size_t>(i)];
            // Older saves counted the adverts watched upwards: those count towards the adverts needed.
            if (key.Has()) needed = std::max(0, needed - std::max(0, key.Get()));
            key.Set(needed);
        }
        keys::RewardedCountSaved.Set(1);
    }
    // From here on the list holds the adverts still needed, not the configured totals. It must
    // follow the conversion above, which reads those totals from the same list.
    for (int i = 0; i < static_cast<int>(charactersRewardedAds.size()); ++i)
        charactersRewardedAds[static_cast<size_t>(i)] = keys::RewardedAdsCharacter.At(i).Get();
    if (notificationIconSkins && notificationIconItems && Gm())
        NotificationIconShow(characterPrices, throwablePrices, Gm()->totalCoins);
    for (int f = 0; f < 3; ++f) RefreshRow(f);
}

bool InventoryManager::Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Reads 0 outside the list, so lists shorter than the row of items are allowed. AdvertsNeeded uses
// it as a bounds-checked read too.
int InventoryManager::PriceAt(const std::vector<int>& prices, int index) {
    return index >= 0 && index < static_cast<int>(prices.size()) ? prices[static_cast<size_t>(index)] : 0;
}

// 0 also for a character without an entry, which makes CheckCharacterStatus hide the advert
// counter.
int InventoryManager::AdvertsNeeded(int index) const { return PriceAt(charactersRewardedAds, index); }

bool InventoryManager::IsCharacterOwned(int index) const { return keys::IsUnlocked(keys::Character, index); }

bool InventoryManager::IsPetOwned(int index) const { return keys::IsUnlocked(keys::Pet, index); }

bool InventoryManager::IsThrowableOwned(int index) const { return keys::IsUnlocked(keys::Throwable, index); }

// Recounts the owned pets from the stored keys into unlockPets. The result is not that count: it
// is true while at least one pet is still locked.
bool InventoryManager::PetsUnlockCount() {
    unlockPets = 0;
    for (int i = 0; i < totalPets; ++i)
        if (IsPetOwned(i)) ++unlockPets;
    return unlockPets != totalPets;
}

// The item buttons read the item's name, marked when it is locked or chosen.
void InventoryManager::RefreshRow(int family) {
    const engine::Ref<engine::GameObject>& row =
        family == kCharacters ? CharacterSelectionButtons : family == kPets ? petSelectionButtons : throwableSelectionButtons;
    if (!row) return;
    const int current = family == kCharacters ? keys::CurrentCharacter.Get()
                        : family == kPets     ? keys::CurrentPet.Get()
                                              : keys::CurrentThrowable.Get();
    const auto& names = itemNames[family];
    for (int i = 0; i < static_cast<int>(row->transform().childCount()); ++i) {
        engine::GameObject* item = ChildAt(row, i);
        const bool owned = family == kCharacters ? IsCharacterOwned(i) : family == kPets ? IsPetOwned(i) : IsThrowableOwned(i);
        // Done before the caption, so that a button without a label still gets its lock mark
        // updated.
        if (engine::GameObject* lock = Lock(row, i)) lock->SetActive(!owned);
        auto* button = item->GetComponent<engine::Button>();
        if (!button || !button->label) continue;
        // A list of names shorter than the row falls back to the object's own name.
        std::string caption = i < static_cast<int>(names.size()) ? names[static_cast<size_t>(i)] : item->name;
        // Locked wins over chosen: an item that is not owned is not marked as chosen even when the
        // stored choice points at it.
        if (!owned) caption += " (locked)";
        else if (i == current) caption += " (chosen)";
        button->label->text = caption;
    }
}

void InventoryManager::RefreshListener(selection /*panel*/) {
    // The old listeners are removed first because this runs at each opening of the character
    // screen; otherwise they would pile up and one press would act several times.
    if (RewardedUnlockButton) {
        RewardedUnlockButton->onClick.RemoveAllListeners();
        RewardedUnlockButton->onClick.AddListener([this] { UnlockCharacterCheck(); });
    }
    if (CoinsUnlockButton) {
        CoinsUnlockButton->onClick.RemoveAllListeners();
        CoinsUnlockButton->onClick.AddListener([this] { UnlockCoinsCharacter(); });
    }
}

// ---- opening the screens

void InventoryManager::OpenCharacterSelection() {
    RefreshListener(selection::characterSelection);
    Click();
    if (keys::AccessoryTutorial.Get() <= 0 && keys::AccessoryTutorialStarted.Get() == 1)
        AnalyticsAdsManager::Send("Tutorial:Step3:Completed");
    if (Ui()) Ui()->TogglePanel(Panel::CharacterSelection);
    // Hidden while the preview is replaced and the row is set up, then shown again below.
    Show(CharactersContainer, false);
    const int current = keys::CurrentCharacter.Get();
    const int count = CharacterSelectionButtons ? static_cast<int>(CharacterSelectionButtons->transform().childCount()) : 0;
    for (int i = 0; i < count; ++i) {
        if (i == current) {
            Show(SelectedCharacterButton, true);
            LoadPreview(i);
        }
        // One owned character in the row is enough to hide the price controls, and character 0 is
        // owned from the start. They come back when CheckCharacterStatus is called for a locked
        // one.
        if (IsCharacterOwned(i)) {
            Show(RewardedCount, false);
            Show(UnlockCharacterButton, false);
            if (engine::GameObject* lock = Lock(CharacterSelectionButtons, i)) lock->SetActive(false);
        }
    }
    HighlightOnly(CharacterSelectionButtons, current);
    RefreshRow(kCharacters);
    Show(characterSelectionPanel, true);
    Show(CharactersContainer, true);
    Show(characters, true);
    if (charactersSelectionBtn) charactersSelectionBtn->interactable = false;
    BannerOffset(characters);
}

void InventoryManager::OpenPetsSelection() {
    Click();
    // Moving the state from 1 to 2 lets the step be reported once. CheckCharacterStatus tests the
    // same state and reports the same step, so whichever runs first sends it.
    if (keys::AccessoryTutorialStarted.Get() == 1) {
        AnalyticsAdsManager::Send("Tutorial:Step4:Completed");
        keys::AccessoryTutorialStarted.Set(2);
    }
    if (Ui()) Ui()->TogglePanel(Panel::PetsSelection);
    // Highlights and models are cleared before the stored choice is applied, so with no valid
    // choice none is left lit or showing.
    HighlightOnly(petSelectionButtons, -1);
    HideAllChildren(petsContainer);
    const int current = keys::CurrentPet.Get();
    if (engine::GameObject* model = ChildAt(petsContainer, current)) model->SetActive(true);
    HighlightOnly(petSelectionButtons, current);
    // The range is tested here because CheckPetStatus logs a warning for a bad index, and the
    // stored choice may be no pet at all. The call sets tempPet and the buttons to match the
    // current pet.
    if (current >= 0 && current < totalPets) CheckPetStatus(current);
    RefreshRow(kPets);
    Show(petsSelectionPanel, true);
    Show(petsContainer, true);
    Show(petBtnsContainer, true);
    BannerOffset(petBtnsContainer);
}

void InventoryManager::OpenThrowableSelection() {
    Click();
    if (Ui()) Ui()->TogglePanel(Panel::ThrowableSelection);
    HighlightOnly(throwableSelectionButtons, -1);
    HideAllChildren(throwablesContainer);
    const int current = keys::CurrentThrowable.Get();
    if (engine::GameObject* model = ChildAt(throwablesContainer, current)) model->SetActive(true);
    HighlightOnly(throwableSelectionButtons, current);
    // Unlike the pet screen, this does not go through CheckThrowableStatus, so opening it neither
    // changes tempThrowable nor chooses the throwable again.
    if (IsThrowableOwned(current)) {
        Show(unlockThrowableButton, false);
        Show(selectedThrowableButton, true);
    }
    RefreshRow(kThrowables);
    Show(throwableShopSelectionPanel, true);
    Show(throwablesContainer, true);
    Show(throwableBtnsContainer, true);
    BannerOffset(throwableBtnsContainer);
}

// ---- looking at an item

void InventoryManager::CheckCharacterStatus(int c) {
    if (c < 0 || c >= totalCharacters) {
        spdlog::warn("CheckCharacterStatus: no character {}", c);
        return;
    }
    Click();
    if (keys::AccessoryTutorialStarted.Get() == 1) {
        AnalyticsAdsManager::Send("Tutorial:Step4:Completed");
        keys::AccessoryTutorialStarted.Set(2);
    }
    // The character that the coin and advert buttons will act on. It is set after the range test,
    // so a rejected index leaves the earlier one in place.
    tempCharacter = c;
    if (menu_CharacterPrefab && !menu_CharacterPrefab->activeSelf()) {
        HighlightOnly(CharacterSelectionButtons, -1);
        Show(menu_CharacterPrefab, false);
        Show(CharactersContainer, false);
    }
    if (IsCharacterOwned(c)) {
        Show(RewardedCount, false);
        Show(UnlockCharacterButton, false);
        Show(SelectedCharacterButton, true);
        if (engine::GameObject* lock = Lock(CharacterSelectionButtons, c)) lock->SetActive(false);
        // Looking at an owned character chooses it. UnlockCharacter relies on this to put a new
        // character into use at once.
        SetCharacter(c);
    } else {
        // Switched on first, since the character looked at before may have been an advert-only one
        // that hid it; the test below hides it again where needed.
        ShowButton(CoinsUnlockButton, true);
        Show(UnlockCharacterButton, true);
        if (Contains(rewardedAdCharacters, c)) ShowButton(CoinsUnlockButton, false);
        const int needed = AdvertsNeeded(c);
        if (RewardedCount) {
            RewardedCount->SetActive(needed > 0);
            engine::Transform& t = RewardedCount->transform();
            // The number sits in the first child of the counter's first child; a counter built
            // otherwise is shown without its text being changed.
            if (needed > 0 && t.childCount() > 0 && t.GetChild(0)->childCount() > 0)
                if (auto* text = t.GetChild(0)->GetChild(0)->gameObject().GetComponent<engine::Text>())
                    text->text = std::to_string(needed);
        }
        Show(SelectedCharacterButton, false);
        if (priceText) priceText->text = FormatNumber(PriceAt(characterPrices, c));
    }
    HighlightOnly(CharacterSelectionButtons, c);
    LoadPreview(c);
    // An unlock can arrive while another panel is up, such as GetNow, and the model must not
    // appear over it.
    const bool onScreen = Ui() && Ui()->currentPanel == Panel::CharacterSelection;
    Show(CharactersContainer, onScreen);
    if (menu_CharacterPrefab)
        if (auto* animator = menu_CharacterPrefab->GetComponentInChildren<engine::Animator>())
            // Only a controller that picks a pose per character has the parameter.
            if (animator->controller() && animator->controller()->FindParameter("Character"))
                animator->SetInteger("Character", c);
}

// Follows the same course as CheckCharacterStatus, except that the pet models already stand in
// petsContainer, child i for pet i, and are switched on and off instead of being created.
void InventoryManager::CheckPetStatus(int pet) {
    if (pet < 0 || pet >= totalPets) {
        spdlog::warn("CheckPetStatus: no pet {}", pet);
        return;
    }
    Click();
    tempPet = pet;
    engine::GameObject* model = ChildAt(petsContainer, pet);
    // When this pet's model is already showing, nothing is cleared; otherwise the model shown
    // before has to go first, or two would stand in the same place.
    if (model && !model->activeSelf()) {
        HighlightOnly(petSelectionButtons, -1);
        HideAllChildren(petsContainer);
        Show(petsContainer, false);
    }
    if (IsPetOwned(pet)) {
        Show(unlockPetButton, false);
        Show(selectedPetButton, true);
        if (engine::GameObject* lock = Lock(petSelectionButtons, pet)) lock->SetActive(false);
        SetPet(pet);
    } else {
        ShowButton(petsUnlockByCoins, true);
        Show(unlockPetButton, true);
        Show(selectedPetButton, false);
        // An advert-only pet keeps the unlock panel but loses the coin button. UnlockCoinsPets
        // refuses such a pet as well.
        if (Contains(rewardedAdPets, pet)) ShowButton(petsUnlockByCoins, false);
        if (priceTextInPets) priceTextInPets->text = FormatNumber(PriceAt(petsPrices, pet));
    }
    HighlightOnly(petSelectionButtons, pet);
    if (model) model->SetActive(true);
    Show(petsContainer, Ui() && Ui()->currentPanel == Panel::PetsSelection);
}

// The throwable counterpart of CheckPetStatus: it remembers the item, then chooses it when owned
// or shows its price when locked.
void InventoryManager::CheckThrowableStatus(int throwable) {
    if (throwable < 0 || throwable >= totalThrowables) {
        spdlog::warn("CheckThrowableStatus: no throwable {}", throwable);
        return;
    }
    Click();
    tempThrowable = throwable;
    engine::GameObject* model = ChildAt(throwablesContainer, throwable);
    if (model && !model->activeSelf()) {
        HighlightOnly(throwableSelectionButtons, -1);
        HideAllChildren(throwablesContainer);
        Show(throwablesContainer, false);
    }
    if (IsThrowableOwned(throwable)) {
        Show(unlockThrowableButton, false);
        Show(selectedThrowableButton, true);
        if (engine::GameObject* lock = Lock(throwableSelectionButtons, throwable)) lock->SetActive(false);
        SetThrowable(throwable);
    } else {
        ShowButton(throwableUnlockByCoins, true);
        Show(unlockThrowableButton, true);
        Show(selectedThrowableButton, false);
        if (Contains(rewardedAdThrowable, throwable)) ShowButton(throwableUnlockByCoins, false);
        if (priceTextInShop) priceTextInShop->text = FormatNumber(PriceAt(throwablePrices, throwable));
    }
    HighlightOnly(throwableSelectionButtons, throwable);
    if (model) model->SetActive(true);
    // UnlockThrowable may call this from the GetNowItems panel; the models then stay hidden while
    // the choice is still made.
    Show(throwablesContainer, Ui() && Ui()->currentPanel == Panel::ThrowableSelection);
}

// Replaces the menu's preview with a fresh copy of the pooled template for this character. The old
// model goes first in any case, so an index without a name or a name without a template leaves the
// preview empty.
void InventoryManager::LoadPreview(int index) {
    if (menu_CharacterPrefab) {
        scene().Destroy(menu_CharacterPrefab.get());
        // Cleared at once, because the early returns below would otherwise leave a reference to
        // the destroyed model.
        menu_CharacterPrefab = nullptr;
    }
    if (!menu_PlyrParent || index < 0 || index >= static_cast<int>(menu_PlayerNames.size())) return;
    engine::GameObject* templ = scene().System<CharacterPool>().GetCharacter(menu_PlayerNames[static_cast<size_t>(index)]);
    if (!templ) {
        spdlog::info("nOT fOUND");
        return;
    }
    engine::GameObject* model = scene().Instantiate(*templ, &menu_PlyrParent->transform());
    // The copy is for display only, so its player, animation event and sphere collider components
    // are removed. The pool's template keeps its own.
    for (auto* info : model->GetComponentsInChildren<PlayerInfo>(true)) scene().Destroy(info);
    for (auto* receiver : model->GetComponentsInChildren<AnimationEventReceiver>(true)) scene().Destroy(receiver);
    for (auto* sphere : model->GetComponentsInChildren<engine::SphereCollider>(true)) scene().Destroy(sphere);
    if (menu_PlyrPos) {
        // Position, rotation and scale are copied from a marker object, as local values.
        model->transform().SetLocalPosition(menu_PlyrPos->transform().localPosition());
        model->transform().SetLocalRotation(menu_PlyrPos->transform().localRotation());
        model->transform().SetLocalScale(menu_PlyrPos->transform().localScale());
    }
    // Sets the layer on each object of the model, children included. It is a std::function because
    // the lambda has to call itself by name.
    std::function<void(engine::GameObject&)> layer = [&](engine::GameObject& go) {
        go.SetLayer(layers::UI);
        for (engine::Transform* child : go.transform().children()) layer(child->gameObject());
    };
    layer(*model);
    model->SetActive(true);
    menu_PlyrParent->SetActive(true);
    menu_CharacterPrefab = model;
}

// ---- choosing

void InventoryManager::SetCharacter(int characterNumber) {
    // Stored first: SetCharacters is given no number, and RefreshRow reads the choice back from
    // this key to mark the button.
    keys::CurrentCharacter.Set(characterNumber);
    AnalyticsAdsManager::Send("Characters:Character" + std::to_string(characterNumber) + ":Selected");
    if (Gm()) Gm()->SetCharacters();
    RefreshRow(kCharacters);
}

void InventoryManager::SetPet(int petNumber) {
    keys::CurrentPet.Set(petNumber);
    // Event names count pets from 1, so pet 0 is reported as Pet1.
    AnalyticsAdsManager::Send("Pets:Pet" + std::to_string(petNumber + 1) + ":Selected");
    if (Gm()) Gm()->SetPets();
    RefreshRow(kPets);
}

void InventoryManager::SetThrowable(int throwableNumber) {
    // Written before the pickups are shown again, since they are to come back as the new kind.
    keys::CurrentThrowable.Set(throwableNumber);
    if (GameManagerFixed* gm = Gm()) {
        // Each pickup is hidden and shown again, so that it takes the new kind.
        for (auto& pickup : gm->activeThrowables) {
            if (!pickup) continue;
            pickup->gameObject().SetActive(false);
            pickup->gameObject().SetActive(true);
        }
        gm->DiffuseMaterialManage();
    }
    RefreshRow(kThrowables);
}

// ---- buying with coins

namespace {
// The notice shows once at a time: while it is up a second press does nothing.
void NotEnoughCoins() {
    UIController* ui = Ui();
    // With the notice already up, or without a controller, the press has no effect.
    if (!ui || ui->notEnoughCoinsOverlyReady) return;
    ui->notEnoughCoinsOverlyReady = true;
    if (!ui->notEnoughCoins) return;
    engine::GameObject* notice = ui->notEnoughCoins.get();
    notice->SetActive(true);
    // Starts from nothing, so that the tween has a size to grow from; it reaches full scale in
    // half a second.
    notice->transform().SetLocalScale(engine::Vector3(0.0f));
    // The controller may be gone by the time the tween ends, so the callback holds a Ref and tests
    // it instead of keeping the bare pointer.
    engine::Ref<UIController> keep(ui);
    engine::Tween::Scale(notice->transform(), 1.0f, 0.5f).SetEase(engine::Ease::OutBack).SetTarget(notice).OnComplete([keep] {
        if (keep) keep->StartCoroutine(keep->ResetNotEnoughCoins(0.5f));
    });
}

// Takes the price and returns true only when the player has the coins; a price of 500 is passed on
// as -500. With too few coins it shows the notice, and without a game manager it just refuses. The
// caller gives out the item only on true.
bool Buy(int price, const char* itemId) {
    GameManagerFixed* gm = Gm();
    if (!gm) return false;
    if (!gm->HaveCoins(price)) {
        NotEnoughCoins();
        return false;
    }
    gm->CheckCoins(-price, itemId);
    return true;
}
}  // namespace

void InventoryManager::UnlockCoinsCharacter() {
    const int c = tempCharacter;
    // An owned or advert-only character is not sold for coins.
    if (IsCharacterOwned(c) || Contains(rewardedAdCharacters, c) || c < 0 || c >= totalCharacters) return;
    // Payment comes first and the unlock depends on it. A second press is stopped by the ownership
    // test above, so the character is not charged for twice.
    if (Buy(PriceAt(characterPrices, c), "UnlockCharacter")) UnlockCharacter(c);
}

void InventoryManager::UnlockCoinsPets() {
    const int p = tempPet;
    // Tested before Buy, so that no coins are taken for a pet that is owned, advert-only or out of
    // range.
    if (IsPetOwned(p) || Contains(rewardedAdPets, p) || p < 0 || p >= totalPets) return;
    if (Buy(PriceAt(petsPrices, p), "UnlockPet")) UnlockPet(p);
}

void InventoryManager::UnlockCoinsThrowable() {
    const int t = tempThrowable;
    if (IsThrowableOwned(t) || Contains(rewardedAdThrowable, t) || t < 0 || t >= totalThrowables) return;
    // The throwable is remembered by CheckThrowableStatus, which must have run for it before this
    // press.
    if (Buy(PriceAt(throwablePrices, t), "UnlockThrowable")) UnlockThrowable(t);
}

// ---- unlocking

void InventoryManager::UnlockCharacter(int index) {
    if (index < 0 || index >= totalCharacters) {
        spdlog::warn("UnlockCharacter: no character {}", index);
        return;
    }
    // Leaving here for an owned character keeps the running count right: without it a repeated
    // unlock would add to unlockCharacters again. Pets and throwables keep no such count in their
    // unlock methods and so need no test.
    if (IsCharacterOwned(index)) return;
    SaveCharactersRewardedAds(index);
    keys::MarkUnlocked(keys::Character, index);
    ++unlockCharacters;
    keys::UnlockCharacters.Set(unlockCharacters);
    // The event names the character unlocked (the saved big-prize character would name the same one every time).
    AnalyticsAdsManager::Send("Characters:Character" + std::to_string(index + 1) + ":CharacterUnlocked");
    UpgradeSound();
    PlayConfetti(unlockConfetti);
    // Must follow MarkUnlocked: it now finds the character owned and chooses it, whereas before
    // the mark it would show the price.
    CheckCharacterStatus(index);
    // When the unlock came from the GetNow offer, the progress slider's holder is hidden and the
    // game moves on to the Complete panel.
    if (Ui() && Ui()->currentPanel == Panel::GetNow && Gm()) {
        if (Gm()->characterUnlockSlider)
            if (engine::Transform* parent = Gm()->characterUnlockSlider->transform().parent())
                parent->gameObject().SetActive(false);
        Gm()->StartCoroutine(Gm()->ShowPanel(Panel::Complete, 1.5f, false, false));
    }
}

void InventoryManager::UnlockPet(int index) {
    if (index < 0 || index >= totalPets) {
        spdlog::warn("UnlockPet: no pet {}", index);
        return;
    }
    keys::MarkUnlocked(keys::Pet, index);
    AnalyticsAdsManager::Send("Pets:Pet" + std::to_string(index + 1) + ":PetUnlocked");
    // For a pet given as a reward the sound and confetti are left out; the unlock and the choice
    // below happen all the same.
    if (!Gm() || !Gm()->isPetRewarded) {
        UpgradeSound();
        PlayConfetti(unlockConfetti);
    }
    // Chooses the new pet, as it is marked owned by now.
    CheckPetStatus(index);
    if (Ui() && Ui()->currentPanel == Panel::GetNowPet && Gm()) {
        if (Gm()->PetUnlockSlider)
            if (engine::Transform* parent = Gm()->PetUnlockSlider->transform().parent())
                parent->gameObject().SetActive(false);
        Gm()->StartCoroutine(Gm()->ShowPanel(Panel::Complete, 1.5f, false, false));
    }
}

void InventoryManager::UnlockThrowable(int index) {
    if (index < 0 || index >= totalThrowables) {
        spdlog::warn("UnlockThrowable: no throwable {}", index);
        return;
    }
    keys::MarkUnlocked(keys::Throwable, index);
    UpgradeSound();
    PlayConfetti(unlockConfetti);
    CheckThrowableStatus(index);
    // From the item offer the way leads back to the main menu, not to the Complete panel as for
    // characters and pets. Both offer buttons are hidden before the change.
    if (Ui() && Ui()->currentPanel == Panel::GetNowItems && Gm()) {
        ShowButton(Ui()->getItemNowButton, false);
        ShowButton(Ui()->skipItemNowBtn, false);
        Gm()->StartCoroutine(Gm()->ShowPanel(Panel::MainMenu, 1.5f, false, false));
    }
}

// ---- adverts towards a character

void InventoryManager::UnlockCharacterCheck() {
    const int c = tempCharacter;
    AnalyticsAdsManager::Send("Gameplay:Characters" + std::to_string(c) + ":RewardedCharacterUnlockBtnClicked");
    // The advert call is given only a kind of reward, not a character, so the character is left
    // with the game manager before the advert is asked for.
    if (Gm()) Gm()->characterToUnlock = c;
    // The last advert needed asks for the unlock itself; with 3 still needed, the reward is only a
    // step of the count.
    const RewardsType reward = AdvertsNeeded(c) == 1 ? RewardsType::CharacterUnlock : RewardsType::UpdateCharacterRadCount;
    if (AdsManager::instance) AdsManager::instance->ShowRewardedAd(reward, "CharacterUnlock");
}

void InventoryManager::SaveCharactersRewardedAds(int index) {
    if (index < 0 || index >= static_cast<int>(charactersRewardedAds.size())) return;
    // A reference, so the count goes down in the list itself: 3 becomes 2, and 0 stays 0. The key
    // written at the end is what Inventory_Start loads next time.
    int& needed = charactersRewardedAds[static_cast<size_t>(index)];
    if (needed > 0) --needed;
    if (RewardedCount) {
        engine::Transform& t = RewardedCount->transform();
        if (t.childCount() > 0 && t.GetChild(0)->childCount() > 0)
            if (auto* text = t.GetChild(0)->GetChild(0)->gameObject().GetComponent<engine::Text>())
                text->text = std::to_string(needed);
    }
    keys::RewardedAdsCharacter.At(index).Set(needed);
}

void InventoryManager::UnlockAdCharacter() {
    if (IsCharacterOwned(tempCharacter)) return;
    if (Gm()) Gm()->characterToUnlock = tempCharacter;
    AnalyticsAdsManager::Send("Characters:Character" + std::to_string(tempCharacter + 1) + ":CharacterUnlocked");
}

// ---- unlock-all purchases

namespace {
// The purchase removes adverts for good.
void RemoveAdverts() {
    // The key covers later sessions; the manager's own field and the banner already on screen have
    // to be changed for the running one.
    keys::NoAds.Set(1);
    if (AdsManager* ads = AdsManager::instance) {
        ads->noAds = 1;
        ads->DestroyBannerAd();
    }
}

void MarkPurchased(const std::vector<engine::Ref<engine::Button>>& buttons) {
    for (const auto& b : buttons) {
        if (!b) continue;
        b->interactable = false;
        engine::Transform& t = b->transform();
        if (t.childCount() == 0) continue;
        // The caption is looked for in the first child of the button's last child. A button built
        // otherwise is still disabled but keeps its text.
        engine::Transform* last = t.GetChild(t.childCount() - 1);
        if (last->childCount() == 0) continue;
        if (auto* text = last->GetChild(0)->gameObject().GetComponent<engine::Text>()) text->text = "Purchased";
    }
}
}  // namespace

void InventoryManager::UnlockAllCharacters() {
    AnalyticsAdsManager::Send("MainMenu:UnlockAllCharacters:Purchased");
    RemoveAdverts();
    keys::AllCharacters.Set(1);
    for (int i = 1; i < totalCharacters; ++i) keys::MarkUnlocked(keys::Character, i);
    // Set to the total, not added to, because some of the characters may have been owned already.
    unlockCharacters = totalCharacters;
    keys::UnlockCharacters.Set(unlockCharacters);
    UpgradeSound();
    PlayConfetti(unlockConfetti);
    if (Ui()) MarkPurchased(Ui()->unlockCharactersBtn);
    RefreshRow(kCharacters);
}

void InventoryManager::UnlockAllThrowables() {
    // Runs over the price list, not totalThrowables, so a throwable without a price entry is not
    // unlocked here.
    for (int i = 1; i < static_cast<int>(throwablePrices.size()); ++i) keys::MarkUnlocked(keys::Throwable, i);
    UpgradeSound();
    PlayConfetti(unlockConfetti);
    RefreshRow(kThrowables);
}

void InventoryManager::UnlockAllPets() {
    // Starts at 0, as no pet is owned from the beginning.
    for (int i = 0; i < static_cast<int>(petsPrices.size()); ++i) keys::MarkUnlocked(keys::Pet, i);
    UpgradeSound();
    PlayConfetti(unlockConfetti);
    RefreshRow(kPets);
}

void InventoryManager::UnlockEverything() {
    AnalyticsAdsManager::Send("MainMenu:AllinOne:Purchased");
    RemoveAdverts();
    keys::AllinOne.Set(1);
    // This also stores the all-characters key and marks the character purchase buttons, so only
    // the unlock-everything buttons are left to mark below.
    UnlockAllCharacters();
    UnlockAllPets();
    UnlockAllThrowables();
    if (Ui()) MarkPurchased(Ui()->unlockEverythingBtn);
}

// ---- closing

void InventoryManager::CloseSelection() {
    Show(characterSelectionPanel, false);
    Show(CharactersContainer, false);
    // Reached with state 1 only when the screen is closed without a character having been looked
    // at, since CheckCharacterStatus moves the state to 2.
    if (keys::AccessoryTutorialStarted.Get() == 1) {
        AnalyticsAdsManager::Send("Tutorial:Step5:Completed");
        keys::AccessoryTutorialStarted.Set(2);
    }
    if (Ui()) Ui()->TogglePanel(Panel::MainMenu);
    Click();
}

void InventoryManager::ClosePet() {
    Show(petsSelectionPanel, false);
    Show(petsContainer, false);
    if (Ui()) Ui()->TogglePanel(Panel::MainMenu);
    Click();
}

void InventoryManager::CloseThrowable() {
    Show(throwableShopSelectionPanel, false);
    Show(throwablesContainer, false);
    if (Ui()) Ui()->TogglePanel(Panel::MainMenu);
    Click();
}

void InventoryManager::CharactersSelectionButtonClicked() {
    Show(RewardedCount, false);
    Show(UnlockCharacterButton, false);
    Show(SelectedCharacterButton, true);
    if (charactersSelectionBtn && charactersSelectionBtn->transform().childCount() > 0)
        if (auto* image = charactersSelectionBtn->transform().GetChild(0)->gameObject().GetComponent<engine::Image>())
            image->SetEnabled(true);
    Show(characters, true);
}

// ---- marks and icons

void InventoryManager::CheckNewItems() {
    if (keys::NewItemUnlocked.Get() == 1) Show(newItemMark, true);
}

void InventoryManager::CloseNewItems() {
    // Nothing is written or hidden unless a new item is waiting, so this can be called freely.
    if (keys::NewItemUnlocked.Get() != 1) return;
    keys::NewItemUnlocked.Set(0);
    Show(newItemMark, false);
}

void InventoryManager::NotificationIconShow(const std::vector<int>& skins, const std::vector<int>& items, int totalCoins) {
    // With either list empty both icons keep their present state, even if the other list has
    // prices.
    if (skins.empty() || items.empty()) return;
    const auto scan = [totalCoins](const std::vector<int>& prices, const engine::Ref<engine::GameObject>& icon) {
        if (prices.size() < 2) return;
        // Item 0 is skipped. With prices 0, 300 and 900 and 400 coins, the 300 lights the icon.
        for (size_t i = 1; i < prices.size(); ++i) {
            if (prices[i] < totalCoins) {
                Show(icon, true);
                // Stops at the first affordable price; going on would let a later, dearer item
                // hide the icon again.
                return;
            }
            Show(icon, false);
        }
    };
    scan(skins, notificationIconSkins);
    scan(items, notificationIconItems);
}

void InventoryManager::SetCharacterAccessory(int accessory) {
    // Stored before the player is looked for, so the choice is kept even when no player stands in
    // the scene yet.
    keys::CurrentCharacterAccessory.Set(accessory);
    GameManagerFixed* gm = Gm();
    // The accessory is applied to entry 1 of MainPlayers, so the list must hold at least two
    // entries and that one must exist.
    if (!gm || gm->MainPlayers.size() < 2 || !gm->MainPlayers[1]) return;
    if (auto* info = gm->MainPlayers[1]->GetComponentInChildren<AccessoriesInfo>()) info->DisableSelectedAccessory();
}

}  // namespace hideseek
