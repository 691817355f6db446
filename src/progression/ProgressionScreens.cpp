/*
 * Builds the menu and progression widgets in code and hands pointers to them to the objects that
 * run them: UIController, InventoryManager, DailyMission, KeyChestManager and RewardHandler. Build
 * copies the shop lists, fills the main menu, calls one helper per screen and ends with the
 * level-complete widgets and the shared coin sprite. Data goes in through public fields, and
 * clicks come back through listeners that capture those managers by reference, so the managers
 * must outlive the buttons. Position is the common key: an item's place in its content list is
 * repeated in names, buttons and previews. Each totals label is collected in Made in the order of
 * creation, and the menu's pair must come first because the coin flights aim at it.
 */
#include "progression/ProgressionScreens.h"

#include <string>
#include <utility>

#include "content/ContentLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRect.h"
#include "frontend/UIController.h"
#include "frontend/UiBuild.h"
#include "match/GameManagerFixed.h"
#include "progression/DailyMission.h"
#include "progression/DailyMissionUI.h"
#include "progression/InventoryManager.h"
#include "progression/KeyChestManager.h"
#include "progression/RewardHandler.h"
#include "progression/RewardTypesManager.h"

namespace hideseek {

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Scene;

constexpr int kChests = 9;  // three openings of three keys each
const engine::Vector3 kPreviewSpot{-7.0f, 0.0f, -2.0f};  // beside the menu window, in the menu camera's view

// The three aliases are plain function pointers. They work only while the UiBuild function has a
// single overload, and default arguments do not pass through them, so each call spells out every
// argument.
constexpr auto* Child = &UiBuild::Child;

constexpr auto* Label = &UiBuild::Label;

constexpr auto* MakeButton = &UiBuild::Button;

// Indexes Panels by the enum's value without a range check, so the panel objects must be in place
// before any builder here runs.
GameObject* PanelOf(UIController& ui, Panel p) { return ui.Panels[static_cast<size_t>(ToIndex(p))].get(); }

// An item button: its first child is the highlight, whose first child is the lock mark.
engine::Button* ItemButton(Scene& scene, const std::string& name, GameObject* row, const std::string& caption) {
    engine::Button* button = MakeButton(scene, name, row, caption);
    GameObject* highlight = Child(scene, "Highlight", &button->gameObject());
    // Only the Image component is switched off, not the object. Deactivating the object would hide
    // the Lock child along with it.
    highlight->AddComponent<engine::Image>()->SetEnabled(false);
    Child(scene, "Lock", highlight)->AddComponent<engine::Image>();
    return button;
}

// The totals of coins and tickets, standing on a screen.
void Totals(Scene& scene, GameObject* screen, ProgressionScreens::Made& made) {
    // Appends rather than replaces, so the order of the calls to Totals fixes which screen each
    // entry belongs to; entry k of both lists comes from the same screen.
    made.coinTexts.emplace_back(Label(scene, "TotalCoins", screen, "0"));
    made.ticketTexts.emplace_back(Label(scene, "TotalTickets", screen, "0"));
}

// The holder is created without a parent, so it stands in the world and not in a panel: hiding a
// selection screen does not hide its preview, which has to be switched separately. It starts
// inactive.
GameObject* PreviewHolder(Scene& scene, const std::string& name) {
    GameObject* holder = scene.CreateGameObject(name);
    holder->transform().SetPosition(kPreviewSpot);
    holder->SetActive(false);
    return holder;
}

// Makes one hidden preview mesh under a holder. The offset lifts the mesh by half its size, so a
// size of 0.6 is drawn 0.3 above the object's own position. Each shape starts inactive so that an
// opened holder does not show all items at once.
GameObject* Shape(Scene& scene, const std::string& name, GameObject* parent, engine::MeshRenderer::Shape shape,
                  const engine::Vector3& color, float size) {
    GameObject* go = Child(scene, name, parent);
    auto* mesh = go->AddComponent<engine::MeshRenderer>();
    mesh->shape = shape;
    mesh->scale = {size, size, size};
    mesh->offset = {0.0f, size * 0.5f, 0.0f};
    mesh->color = {color, 1.0f};
    go->SetActive(false);
    return go;
}

// Copies by iterator range, which also works where int32_t is not the same type as int. The braces
// still select the range constructor, because the iterators do not convert to int.
std::vector<int> Ints(const std::vector<int32_t>& v) { return {v.begin(), v.end()}; }

// What the character, pet and throwable screens share: the Back button, the totals, the unlock
// holder (hidden) with its coin button and price, the "Chosen" mark, the list and its row of item buttons.
// The objects are named after the item ("UnlockPetButton", "PetList", ...), the coin button as given.
struct ShopScreen {
    GameObject* screen = nullptr;
    GameObject* unlock = nullptr;
    engine::Button* buyWithCoins = nullptr;
    engine::Text* price = nullptr;
    GameObject* chosen = nullptr;
    // The list carries the UIRect and the row inside it holds the item buttons, so the two can be
    // addressed separately.
    GameObject* list = nullptr;
    GameObject* row = nullptr;
};

// Builds the common part and returns its pieces for the caller to store in the matching
// InventoryManager fields. Close is a template parameter so that each screen passes its own
// lambda, which is moved into the Back button's listener. The coin button comes back without a
// listener, since what a purchase calls differs per screen.
template <typename Close>
ShopScreen BuildShopScreen(Scene& scene, UIController& ui, Panel panel, const std::string& item,
                           const std::string& closeName, Close close, const std::string& buyName,
                           ProgressionScreens::Made& made) {
    ShopScreen s;
    s.screen = PanelOf(ui, panel);
    MakeButton(scene, closeName, s.screen, "Back")->onClick.AddListener(std::move(close));
    Totals(scene, s.screen, made);
    s.unlock = Child(scene, "Unlock" + item + "Button", s.screen);
    s.buyWithCoins = MakeButton(scene, buyName, s.unlock, "Buy with coins");
    // The price is a child of the coin button, so it shows and hides with it.
    s.price = Label(scene, "Price", &s.buyWithCoins->gameObject(), "0");
    // The mark is a text label, but its object is what is kept, because the mark is switched on
    // and off as a whole.
    s.chosen = &Label(scene, "Selected" + item + "Button", s.screen, "Chosen")->gameObject();
    s.list = Child(scene, item + "List", s.screen);
    s.list->AddComponent<engine::UIRect>();
    s.row = Child(scene, item + "SelectionButtons", s.list);
    // Hiding the holder hides everything below it, including what a caller adds to it afterwards,
    // such as the advert button of the character screen.
    s.unlock->SetActive(false);
    return s;
}

// Adds to the common shop screen what only characters have: unlocking by advert with a count, the
// accessory button, and a preview made of a model parent and a pose instead of ready-made shapes.
void BuildCharacterScreen(Scene& scene, const content::ContentLibrary& content, UIController& ui,
                          InventoryManager& inv, ProgressionScreens::Made& made) {
    const ShopScreen s = BuildShopScreen(scene, ui, Panel::CharacterSelection, "Character", "CloseCharacters",
                                         [&inv] { inv.CloseSelection(); }, "CoinsUnlockButton", made);
    inv.characterSelectionPanel = s.screen;
    inv.UnlockCharacterButton = s.unlock;
    inv.CoinsUnlockButton = s.buyWithCoins;
    inv.priceText = s.price;
    inv.RewardedUnlockButton = MakeButton(scene, "RewardedUnlockButton", s.unlock, "Unlock by advert");
    GameObject* count = Child(scene, "RewardedCount", s.unlock);
    Label(scene, "AdvertsLeft", Child(scene, "Count", count), "0");
    inv.RewardedCount = count;
    inv.SelectedCharacterButton = s.chosen;
    // The listener passes the fixed number 0, the value this button uses for no accessory.
    MakeButton(scene, "HideAccessory", s.screen, "Hide the accessory")->onClick.AddListener([&inv] {
        inv.SetCharacterAccessory(0);
    });
    inv.characters = s.list;
    inv.CharacterSelectionButtons = s.row;
    // Names are appended by position while the button passes c.index. The two agree only while the
    // roster lists its characters in index order from 0: the third entry lands at position 2 and
    // must have index 2.
    for (const auto& c : content.roster().characters) {
        inv.menu_PlayerNames.push_back(c.name);
        inv.itemNames[0].push_back(c.name);
        // A copy of the index is captured, so the listener keeps no reference to the roster entry.
        const int i = c.index;
        ItemButton(scene, "Character" + std::to_string(i), s.row, c.name)->onClick.AddListener([&inv, i] {
            inv.CheckCharacterStatus(i);
        });
    }
    GameObject* holder = PreviewHolder(scene, "CharacterPreview");
    inv.CharactersContainer = holder;
    inv.menu_PlyrParent = Child(scene, "Model", holder);
    // The pose is an empty object beside the model parent that carries only a transform: three
    // times the size and a half turn about the vertical axis. Changing the preview's size or
    // facing means changing it here.
    GameObject* pose = Child(scene, "PreviewPose", holder);
    pose->transform().SetLocalScale(engine::Vector3(3.0f));
    pose->transform().SetLocalRotation(engine::Quat::Euler({0.0f, 180.0f, 0.0f}));
    inv.menu_PlyrPos = pose;
}

// Pets have no index of their own in this loop: the position in the content list is the number
// passed to CheckPetStatus, the place in itemNames[1] and the order of the shapes under the
// holder. Reordering or skipping in one of them would pair a button with the wrong name or shape.
void BuildPetScreen(Scene& scene, const content::ContentLibrary& content, UIController& ui, InventoryManager& inv,
                    ProgressionScreens::Made& made) {
    const ShopScreen s = BuildShopScreen(scene, ui, Panel::PetsSelection, "Pet", "ClosePets",
                                         [&inv] { inv.ClosePet(); }, "PetsUnlockByCoins", made);
    inv.petsSelectionPanel = s.screen;
    inv.unlockPetButton = s.unlock;
    inv.petsUnlockByCoins = s.buyWithCoins;
    inv.priceTextInPets = s.price;
    inv.petsUnlockByCoins->onClick.AddListener([&inv] { inv.UnlockCoinsPets(); });
    s.chosen->SetActive(false);  // no pet is chosen until one is
    inv.selectedPetButton = s.chosen;
    inv.petBtnsContainer = s.list;
    inv.petSelectionButtons = s.row;
    GameObject* holder = PreviewHolder(scene, "PetPreview");
    inv.petsContainer = holder;
    const auto& pets = content.pets().pets;
    for (size_t k = 0; k < pets.size(); ++k) {
        const int i = static_cast<int>(k);
        inv.itemNames[1].push_back(pets[k].name);
        ItemButton(scene, "Pet" + std::to_string(i), s.row, pets[k].name)->onClick.AddListener([&inv, i] { inv.CheckPetStatus(i); });
        // Any body shape other than box is shown as a sphere, so a newly added shape gets a
        // preview without a change here.
        const auto shape = pets[k].look.body == content::BodyShape::box ? engine::MeshRenderer::Shape::Box
                                                                        : engine::MeshRenderer::Shape::Sphere;
        // The size is the pet's height times its scale, enlarged by half for the menu: height 0.4
        // at scale 1 gives 0.6.
        Shape(scene, "Pet " + pets[k].name, holder, shape, pets[k].look.bodyColor, pets[k].look.height * pets[k].look.scale * 1.5f);
    }
}

// Follows the pet screen, with the list position as the item's number and itemNames[2] for the
// names. The chosen mark is left active here, whereas the pet screen hides it.
void BuildThrowableScreen(Scene& scene, const content::ContentLibrary& content, UIController& ui,
                          InventoryManager& inv, ProgressionScreens::Made& made) {
    const ShopScreen s = BuildShopScreen(scene, ui, Panel::ThrowableSelection, "Throwable", "CloseThrowables",
                                         [&inv] { inv.CloseThrowable(); }, "ThrowableUnlockByCoins", made);
    inv.throwableShopSelectionPanel = s.screen;
    inv.unlockThrowableButton = s.unlock;
    inv.throwableUnlockByCoins = s.buyWithCoins;
    inv.priceTextInShop = s.price;
    inv.throwableUnlockByCoins->onClick.AddListener([&inv] { inv.UnlockCoinsThrowable(); });
    inv.selectedThrowableButton = s.chosen;
    inv.throwableBtnsContainer = s.list;
    inv.throwableSelectionButtons = s.row;
    GameObject* holder = PreviewHolder(scene, "ThrowablePreview");
    inv.throwablesContainer = holder;
    const auto& items = content.throwables().throwables;
    for (size_t k = 0; k < items.size(); ++k) {
        const int i = static_cast<int>(k);
        inv.itemNames[2].push_back(items[k].name);
        ItemButton(scene, "Throwable" + std::to_string(i), s.row, items[k].name)->onClick.AddListener([&inv, i] {
            inv.CheckThrowableStatus(i);
        });
        // The content gives only the name here: each throwable gets the same grey sphere of size
        // 0.6.
        Shape(scene, "Throwable " + items[k].name, holder, engine::MeshRenderer::Shape::Sphere, {0.55f, 0.55f, 0.6f}, 0.6f);
    }
}

// Fills the mission pools first, then builds three rows, the big prize and its claimed mark, and
// hides the finished panel. The rows are created blank, with placeholder texts, because the
// missions for them are not picked here.
void BuildMissionPanel(Scene& scene, const content::ContentLibrary& content, UIController& ui, GameObject* canvas,
                       DailyMission& missions) {
    // Converts one content entry. The day's flags keep their false defaults, and the reward's
    // sprite stays empty. The unit is cast to its number, which must keep to the meaning
    // RewardHandler::GetReward gives it: 0 pays coins and 1 pays tickets.
    const auto toMission = [](const content::MissionData& d) {
        Mission m;
        m.missionType = d.type;
        m.requiredAmount = d.requiredAmount;
        m.reward.unit = static_cast<int>(d.reward.unit);
        m.reward.reward = d.reward.amount;
        return m;
    };
    for (const auto& d : content.missions().easy) missions.EasyMissions.push_back(toMission(d));
    for (const auto& d : content.missions().medium) missions.MediumMissions.push_back(toMission(d));
    for (const auto& d : content.missions().hard) missions.HardMissions.push_back(toMission(d));
    // The task mission is a single definition, not a pool to pick from.
    missions.TaskMission = toMission(content.missions().task);

    GameObject* panel = Child(scene, "DailyMission", canvas);
    panel->AddComponent<engine::UIPanel>()->title = "Daily missions";
    missions.canvas = panel;
    ui.closeDailyMission = MakeButton(scene, "CloseMissions", panel, "Back");
    missions.textTimeDue = Label(scene, "NewMissionsIn", panel, "00:00:00");
    // The row number ties everything together: it ends the object names, is captured by value in
    // both listeners and is the slot in dailyMissionsUI. A click on the middle row therefore calls
    // CollectReward(1), and the array needs at least three slots.
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        GameObject* rowObject = Child(scene, "Mission" + n, panel);
        auto* row = rowObject->AddComponent<DailyMissionUI>();
        row->textDescription = Label(scene, "Description", rowObject, "");
        auto* bar = Child(scene, "Progress", rowObject)->AddComponent<engine::Slider>();
        // The slider serves as a progress bar, so the player must not be able to drag it.
        bar->interactable = false;
        row->progressBar = bar;
        row->progressBarText = Label(scene, "ProgressText", rowObject, "0/0");
        row->textReward = Label(scene, "Reward", rowObject, "");
        row->imageReward = Child(scene, "RewardPicture", rowObject)->AddComponent<engine::Image>();
        GameObject* ready = Child(scene, "Ready" + n, rowObject);
        ready->AddComponent<engine::Text>()->text = "Complete!";
        row->completionButton = ready;
        row->rewardCollectBtn = MakeButton(scene, "CollectMission" + n, rowObject, "Collect");
        row->rewardCollectBtn->onClick.AddListener([&missions, i] { missions.CollectReward(i); });
        row->rewardedSkipBtn = MakeButton(scene, "SkipMission" + n, rowObject, "Skip (watch advert)");
        row->rewardedSkipBtn->onClick.AddListener([&missions, i] { missions.ShowSkipMissionRewardedAd(i); });
        GameObject* check = Child(scene, "Collected" + n, rowObject);
        check->AddComponent<engine::Text>()->text = "Collected";
        row->completedCheck = check;
        row->taskContainer = Child(scene, "Task" + n, rowObject);
        row->taskContainer->AddComponent<engine::Text>()->text = "Done for today";
        // The row is stored only after its widgets are set, so whoever reads the slot finds the
        // whole row.
        missions.dailyMissionsUI[static_cast<size_t>(i)] = row;
    }
    GameObject* prize = Child(scene, "BigPrize", panel);
    GameObject* characters = Child(scene, "BigPrizeCharacters", prize);
    // One entry per character is made in advance and left hidden, so that showing a prize only
    // means activating the right one.
    for (const auto& c : content.roster().characters) {
        GameObject* shown = Child(scene, "BigPrize" + std::to_string(c.index), characters);
        // The amounts are written into the caption and are not read from the content, so a change
        // to what the big prize pays needs a change here too.
        shown->AddComponent<engine::Text>()->text = "Big prize: " + c.name + ", 1000 coins and 3 tickets";
        auto* picture = shown->AddComponent<engine::Image>();
        picture->sprite = c.name;
        picture->color = {c.look.bodyColor, 1.0f};
        shown->SetActive(false);
    }
    missions.characters = characters;
    missions.bigRewardClaim = MakeButton(scene, "ClaimBigPrize", prize, "Claim the big prize");
    missions.bigRewardClaim->gameObject().SetActive(false);
    GameObject* tick = UiBuild::HiddenLabel(scene, "BigPrizeClaimed", prize, "Big prize claimed");
    missions.bigPriceTick = tick;
    panel->SetActive(false);
}

// Copies the prize table, then lays out the key marks, the chests, the offer of more keys and the
// mark for a won character. UIController gets the buttons, and KeyChestManager gets the table and
// the objects to show or hide.
void BuildKeyChests(Scene& scene, const content::ContentLibrary& content, UIController& ui, KeyChestManager& chests) {
    // The braces fill KeyRewardData in the order of its members, kind first and amount second;
    // swapping those members would break this line.
    for (const auto& p : content.keyChest().prizes) chests.allKeyRewards.push_back({p.kind, p.amount});
    GameObject* panel = PanelOf(ui, Panel::KeyRewardPanel);
    GameObject* keyRow = Child(scene, "KeysHeld", panel);
    keyRow->AddComponent<engine::Text>()->text = "Open a chest with each key";
    chests.keysContainer = keyRow;
    for (int i = 0; i < 3; ++i) {
        GameObject* used = UiBuild::HiddenLabel(scene, "UsedKey" + std::to_string(i), keyRow, "Key used");
        chests.keys.emplace_back(used);
    }
    GameObject* row = Child(scene, "Chests", panel);
    // The number is zero-based in the object's name and in the click, but one-based in the
    // caption: Chest0 reads "Chest 1" and calls KeyRewardedFunction(0). The last is Chest8,
    // labelled "Chest 9".
    for (int i = 0; i < kChests; ++i) {
        engine::Button* chest = MakeButton(scene, "Chest" + std::to_string(i), row, "Chest " + std::to_string(i + 1));
        chest->gameObject().AddComponent<engine::Image>();
        auto* prizes = chest->gameObject().AddComponent<RewardTypesManager>();
        // ShowPrize uses the kind's index as the position in allRewardsType, so one entry is
        // pushed for each kind, in the order of AllValues. That order must match ToIndex, without
        // gaps, or a chest would show another kind's prize.
        for (KeyReward kind : AllValues<KeyReward>()) {
            Rewards r;
            GameObject* shown = Child(scene, std::string(NameOf(kind)), &chest->gameObject());
            r.reward = shown;
            r.rewardedText = shown->AddComponent<engine::Text>();
            shown->SetActive(false);
            prizes->allRewardsType.push_back(r);
        }
        chest->onClick.AddListener([&ui, i] { ui.KeyRewardedFunction(i); });
        ui.keyRewardedButtons.emplace_back(chest);
    }
    // The button sits in a holder of its own, and it is the holder that is hidden and handed to
    // the chests.
    GameObject* more = Child(scene, "MoreKeys", panel);
    ui.RewardedKeys = MakeButton(scene, "RewardedKeys", more, "3 more keys (watch advert)");
    more->SetActive(false);
    chests.rewardedAdKeysContainer = more;
    GameObject* avatar = Child(scene, "WonCharacter", panel);
    avatar->AddComponent<engine::Text>()->text = "New character!";
    avatar->AddComponent<engine::Image>();
    avatar->SetActive(false);
    chests.characterUnlockAvatar = avatar;
}

}  // namespace

// Order matters in two places: the menu's totals are made before those of any other screen, and
// the coin targets are set once the totals exist. The result holds six coin and six ticket labels:
// menu, characters, pets, throwables, level complete and fail.
ProgressionScreens::Made ProgressionScreens::Build(Scene& scene, const content::ContentLibrary& content,
                                                   UIController& ui, GameObject* canvas, InventoryManager& inv,
                                                   DailyMission& missions, KeyChestManager& chests,
                                                   RewardHandler& rewards) {
    Made made;
    const content::ShopData& shop = content.shop();
    // Each list is copied into the inventory, so later changes to the inventory's lists leave the
    // loaded content as it was.
    inv.characterPrices = Ints(shop.characterPrices);
    inv.petsPrices = Ints(shop.petsPrices);
    inv.throwablePrices = Ints(shop.throwablePrices);
    inv.rewardedAdCharacters = Ints(shop.rewardedAdCharacters);
    inv.rewardedAdPets = Ints(shop.rewardedAdPets);
    inv.rewardedAdThrowable = Ints(shop.rewardedAdThrowable);
    inv.charactersRewardedAds = Ints(shop.charactersRewardedAds);
    // The count comes from the content's list, the same list that the throwable buttons are made
    // from, so it follows when an item is added.
    inv.totalThrowables = static_cast<int>(content.throwables().throwables.size());
    // Missions and chests share the one inventory with the shop screens, so all of them work on
    // the same object.
    missions.gameInventory = &inv;
    chests.gameInventory = &inv;

    // The main menu: the shop screens, the missions and the totals.
    GameObject* menu = PanelOf(ui, Panel::MainMenu);
    // Must stay the first call to Totals: the flight targets below take the front entries of both
    // lists.
    Totals(scene, menu, made);
    MakeButton(scene, "Characters", menu, "Characters")->onClick.AddListener([&inv] { inv.OpenCharacterSelection(); });
    MakeButton(scene, "Pets", menu, "Pets")->onClick.AddListener([&inv] { inv.OpenPetsSelection(); });
    MakeButton(scene, "Throwables", menu, "Throwables")->onClick.AddListener([&inv] { inv.OpenThrowableSelection(); });
    MakeButton(scene, "DailyMissions", menu, "Daily missions")->onClick.AddListener([&missions] { missions.ShowPanel(); });
    // The badges on the menu are made hidden and handed to the object concerned, the inventory or
    // the missions.
    GameObject* affordable = UiBuild::HiddenLabel(scene, "CharacterAffordable", menu, "A character is within reach");
    inv.notificationIconSkins = affordable;
    GameObject* affordableItem = UiBuild::HiddenLabel(scene, "ThrowableAffordable", menu, "A throwable is within reach");
    inv.notificationIconItems = affordableItem;
    GameObject* fresh = UiBuild::HiddenLabel(scene, "NewMissions", menu, "New missions");
    missions.indicator = fresh;
    GameObject* waiting = UiBuild::HiddenLabel(scene, "MissionReward", menu, "A mission reward waits");
    missions.dailyMissionMark = waiting;
    GameObject* newItem = UiBuild::HiddenLabel(scene, "NewItem", menu, "New item");
    inv.newItemMark = newItem;
    GameObject* noAds = Child(scene, "NoAdsOffer", menu);
    // The game manager is looked up at the click and not captured, because Build is not given one.
    // Without an instance the click does nothing.
    MakeButton(scene, "HideAds", noAds, "Hide adverts (watch advert)")->onClick.AddListener([] {
        if (GameManagerFixed* gm = GameManagerFixed::instance) gm->YesHideAds();
    });
    ui.mainMenuNoAdBtn = noAds;

    // The notice hangs on the canvas and not on a screen, so it is not hidden together with any
    // one of the selection panels.
    GameObject* notice = UiBuild::HiddenLabel(scene, "NotEnoughCoins", canvas, "Not enough coins");
    ui.notEnoughCoins = notice;

    BuildCharacterScreen(scene, content, ui, inv, made);
    BuildPetScreen(scene, content, ui, inv, made);
    BuildThrowableScreen(scene, content, ui, inv, made);
    BuildMissionPanel(scene, content, ui, canvas, missions);
    BuildKeyChests(scene, content, ui, chests);

    // The level-complete screen: totals and the reward multiplier.
    GameObject* complete = PanelOf(ui, Panel::Complete);
    Totals(scene, complete, made);
    ui.RewardedMultiplierBtn = MakeButton(scene, "RewardedMultiplierBtn", complete, "Multiply coins (watch advert)");
    auto* spinner = Child(scene, "Spinner", complete)->AddComponent<engine::Slider>();
    // The spinner is moved by code only; a draggable one would let the player set it by hand.
    spinner->interactable = false;
    ui.spinner = spinner;
    ui.multiplierText = Label(scene, "Multiplier", complete, "x2");
    Totals(scene, PanelOf(ui, Panel::Fail), made);
    // The copies live under the level-complete screen and so disappear from view when it is
    // hidden.
    made.coinParticleParent = Child(scene, "FlyingCoins", complete);
    made.coinParticleParent->AddComponent<engine::UIRect>();

    // Coins paid by missions fly to the menu's coin total.
    GameObject* coin = Child(scene, "CoinSprite", &rewards.gameObject());
    // No picture in this build: the window draws the flights as nothing rather than as swatches.
    coin->AddComponent<engine::Image>();
    // The sprite is only a template, so it stays hidden itself; RewardHandler's Copy activates
    // each copy it makes.
    coin->SetActive(false);
    // One template serves mission rewards, the result screen and both kinds of chest loot, so a
    // change to its look or size shows in all of them.
    rewards.coinParticle = coin;
    made.coinParticle = coin;
    // The front entry is the main menu's coin total. It exists because Totals has run; front() on
    // an empty list would be undefined.
    rewards.coinTarget = &made.coinTexts.front()->gameObject();
    chests.coinLoot = coin;
    chests.ticketLoot = coin;
    chests.coinTarget = &made.coinTexts.front()->gameObject();
    chests.ticketTarget = &made.ticketTexts.front()->gameObject();
    return made;
}

}  // namespace hideseek
