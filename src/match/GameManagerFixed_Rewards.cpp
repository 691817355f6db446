// Currencies, rewards paid by adverts, power-ups, pets and the unlock bars.
#include <algorithm>

#include <spdlog/spdlog.h>

#include "characters/MovementController.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/SFXController.h"
#include "frontend/UIController.h"
#include "level/Collectables.h"
#include "level/ItemsPooler.h"
#include "match/VisualEffects.h"
#include "match/LoadPowerups.h"
#include "match/GameManagerFixed.h"
#include "match/PetsController.h"
#include "match/SmoothFollowPlayer.h"
#include "progression/DailyMission.h"
#include "progression/InventoryManager.h"
#include "progression/KeyChestManager.h"
#include "services/AdsManager.h"
#include "services/AnalyticsAdsManager.h"
#include "shared/GameLayers.h"
#include "shared/PrefKeys.h"
#include "shared/SaturatingAdd.h"

namespace hideseek {

namespace {
// The same 15 seconds drive the flag timer in TriggerPowerUp and the player's invisible and
// pass-wall looks, so what is seen and what is in force end together. Change them as one.
constexpr float kPowerUpSeconds = 15.0f;
constexpr float kMudSeconds = 3.0f;
constexpr int kXRayAuraSlot = 10;     // effect pool: the aura around the player's x-ray
constexpr int kPowerUpBurstSlot = 4;  // effect pool: the burst where a power-up starts
constexpr float kBarSeconds = 1.0f;
// Both the cap that KeyPicked tests and the count that KeysRewarded sets.
constexpr int kMaxKeys = 3;

// Writes the number at once, without typing it, which suits values just loaded. Empty references
// are skipped.
void WriteAll(const std::vector<engine::Ref<engine::Text>>& texts, int value) {
    for (auto& t : texts)
        if (t) t->text = std::to_string(value);
}

// Every text is cleared and types the new total over 1.5 s.
void TypeAll(const std::vector<engine::Ref<engine::Text>>& texts, int value) {
    // The running tween of each text is killed before a new one starts. Otherwise two quick
    // balance changes would leave two tweens writing to one text. The lambda holds a Ref and tests
    // it, because the text can be destroyed during the 1.5 s.
    for (auto& t : texts) {
        if (!t) continue;
        t->text.clear();
        engine::Ref<engine::Text> text = t;
        engine::Tween::KillAllOf(*t);
        engine::Tween::Text([text](std::string_view typed) {
            if (text) text->text = std::string(typed);
        }, std::to_string(value), 1.5f).SetTarget(t.get());
    }
}

UIController* Ui() { return UIController::instance; }

constexpr int kFlyingCoins = 10;
constexpr float kCoinSpawnGap = 0.075f;  // real seconds between two flying coins
constexpr float kCoinFlight = 1.5f;
constexpr float kCoinShrink = 2.5f;

// Whole number with thousands separators: 12345 -> "12,345".
std::string GroupedNumber(long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    // Commas go in from the right, so an insertion never shifts a position still to be visited.
    // For 1234567 the loop inserts at 4, giving "1234,567", then at 1, giving "1,234,567". The
    // test i > 0 keeps a three-digit number free of a leading comma.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), ",");
    return value < 0 ? "-" + digits : digits;
}
}  // namespace

// ---- currencies

bool GameManagerFixed::HaveCoins(int amount) const { return totalCoins >= amount; }

bool GameManagerFixed::HaveTickets() const { return totalTickets > 0; }

// Replaces the balance in memory with the saved one, so a change has to be saved before this runs
// again.
void GameManagerFixed::LoadCoins() {
    totalCoins = keys::GameCoins.Get();
    WriteAll(totalCoinsTexts, totalCoins);
}

void GameManagerFixed::LoadTickets() {
    totalTickets = keys::Tickets.Get();
    WriteAll(totalTicketsTexts, totalTickets);
}

void GameManagerFixed::LoadKeys() { keyCount = keys::Keys.Get(); }

// Despite its name this applies a signed change to the balance, shows it and saves it. An empty
// itemId means the change is not reported to analytics, which is how AddCollectableScore uses it.
void GameManagerFixed::CheckCoins(int change, const std::string& itemId) {
    if (!itemId.empty() && AnalyticsAdsManager::instance)
        AnalyticsAdsManager::instance->SendResouceEvent("Coin", change, "CurrencyType1", itemId);
    totalCoins = SaturatingAdd(totalCoins, change);
    // The texts take 1.5 s to reach the total, but the balance is already final and is saved on
    // the next line. Cutting the animation short therefore loses nothing.
    TypeAll(totalCoinsTexts, totalCoins);
    SaveCoins();
    // The inventory assigned to this object wins over the global instance. The pet and reward
    // methods make the same choice, so they all work on one inventory.
    InventoryManager* inv = gameInventoryController ? gameInventoryController.get() : InventoryManager::instance;
    if (inv && inv->notificationIconSkins && inv->notificationIconItems)
        inv->NotificationIconShow(inv->characterPrices, inv->throwablePrices, totalCoins);
}

// The ticket counterpart of CheckCoins, without the shop icon update, since those icons depend on
// the coin total.
void GameManagerFixed::CheckTickets(int change, const std::string& itemId) {
    if (!itemId.empty() && AnalyticsAdsManager::instance)
        AnalyticsAdsManager::instance->SendResouceEvent("Ticket", change, "CurrencyType2", itemId);
    totalTickets = SaturatingAdd(totalTickets, change);
    TypeAll(totalTicketsTexts, totalTickets);
    SaveTickets();
}

void GameManagerFixed::SaveCoins() { keys::GameCoins.Set(totalCoins); }

void GameManagerFixed::SaveTickets() { keys::Tickets.Set(totalTickets); }

// Sets the count to the maximum instead of adding to it: a player with 2 keys ends with 3, not 5.
// SaveKeys follows, so the new count is stored and picking is unlocked again.
void GameManagerFixed::KeysRewarded() {
    AnalyticsAdsManager::Send("Rewards:EarnedReward:Keys");
    if (keyChest) keyChest->ResetForRewardedKeys();
    keyCount = kMaxKeys;
    SaveKeys();
    keyRewardGranted = true;
}

// Storing the count also clears keyTaken, the lock KeyPicked sets. At most one key can be picked
// up between two calls of this method.
void GameManagerFixed::SaveKeys() {
    keys::Keys.Set(keyCount);
    keyTaken = false;
}

void GameManagerFixed::AddCollectableScore(int amount) { CheckCoins(amount, ""); }

void GameManagerFixed::PlayCoinParticle() {
    // The previous count-up is stopped first, so two tweens never write different numbers to the
    // same label.
    coinTween.Kill();
    fromValue = 0.0f;
    engine::Ref<engine::Text> text = levelCoins;
    if (text) text->text = "0";
    coinTween = engine::Tween::Virtual(fromValue, static_cast<float>(collectablesScore), duration, [this, text](float v) {
                    fromValue = v;
                    // Adding 0.5 before the cut to a whole number rounds to the nearest: 12.4
                    // shows as 12 and 12.6 as 13.
                    if (text) text->text = GroupedNumber(static_cast<long>(v + 0.5f));
                }).SetTarget(&gameObject());
    StartCoroutine(PlayParticles());
}

engine::Coroutine GameManagerFixed::PlayParticles() {
    if (!coinParticle || !coinParticleParent || !levelCoins) co_return;
    // The goal is the label's parent when it has one, otherwise the label itself. Its position is
    // read once, so coins spawned later still fly to where it stood at the start.
    engine::Transform* goal = levelCoins->transform().parent();
    const engine::Vector3 to = goal ? goal->position() : levelCoins->transform().position();
    for (int i = 0; i < kFlyingCoins; ++i) {
        // Tested again on every pass, because the prefab or its parent may have been destroyed
        // while the coroutine was waiting.
        if (!coinParticle || !coinParticleParent) co_return;
        engine::GameObject* coin = scene().Instantiate(*coinParticle, &coinParticleParent->transform());
        coin->SetActive(true);
        engine::Tween::Move(coin->transform(), to, kCoinFlight).SetEase(engine::Ease::Linear).SetTarget(coin);
        engine::Ref<engine::GameObject> made(coin);
        // The end of the shrink owns the coin's removal, as it outlasts the flight. The Ref guards
        // against a coin that something else destroyed earlier.
        engine::Tween::Scale(coin->transform(), 0.0f, kCoinShrink).SetTarget(coin).OnComplete([made] {
            if (made) made->scene().Destroy(made.get());
        });
        co_await engine::WaitForSecondsRealtime{kCoinSpawnGap};
    }
}

// Returns true when the key counts, and false with nothing changed when one is already pending or
// the player holds three. The new count lives in memory until SaveKeys runs; LoadKeys before that
// would drop it.
bool GameManagerFixed::KeyPicked() {
    if (keyTaken || keyCount >= kMaxKeys) return false;
    keyTaken = true;
    ++keyCount;
    SFXController::Play(SoundClip::unlock, 0.5f, engine::HapticPreset::LightImpact);
    AnalyticsAdsManager::Send("GamePlay:Key:Collected");
    return true;
}

// Only asks for the advert. The effect of this reward is applied in GiveReward, under the same
// reward type.
void GameManagerFixed::YesHideAds() {
    if (AdsManager::instance) AdsManager::instance->ShowRewardedAd(RewardsType::SkipAdForSomeTime, "SkipAdsForSomeTime");
}

// Applies the effect of an earned reward. Several cases read a choice stored beforehand, such as
// gamePowerUp, characterToUnlock or petToUnlock, so that member must be set before the reward
// arrives. A type without a case is reported to analytics and does nothing more.
void GameManagerFixed::GiveReward(RewardsType reward) {
    AnalyticsAdsManager::Send("Rewards:EarnedReward:" + std::string(NameOf(reward)));
    InventoryManager* inv = gameInventoryController ? gameInventoryController.get() : InventoryManager::instance;
    // Cases that want the plain click sound set this, and it plays once after the switch.
    bool click = false;
    switch (reward) {
    case RewardsType::RewardMultiplier:
        noAdPlease = true;
        // The count-up is stopped and the full score written before the multiplier starts. A tween
        // still running would overwrite the label with a lower number.
        coinTween.Kill();
        if (levelCoins) levelCoins->text = GroupedNumber(collectablesScore);
        if (Ui()) Ui()->RewardMultiplier();
        break;
    case RewardsType::PowerUp:
        // InGamePowerUp stored this kind before showing the advert. It is cleared after use, so a
        // second reward without a new choice reaches TriggerPowerUp with none and has no effect.
        TriggerPowerUp(gamePowerUp);
        gamePowerUp = PowerUps::none;
        break;
    case RewardsType::Revive:
        // The controls, the drag hint and the touch flag are set before RevivePlayer is called.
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
        // The advert's starting power-up is fixed to the speed booster; no stored choice is read.
        StartPowerUp(PowerUps::speedbooster);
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
        // Saved as soon as the reward is given, before the players are enabled, so it does not
        // depend on how the boss match ends.
        keys::BossAlreadyPlay.Set(1);
        isAuto_Selection = true;
        StartCoroutine(EnablePlayers());
        OnBtnHideClicked(false);
        if (Ui() && Ui()->bossPlay) Ui()->bossPlay->gameObject().SetActive(false);
        click = true;
        break;
    case RewardsType::SkipDailyMission:
        if (DailyMission::instance) DailyMission::instance->RewardedTaskCompleted(rewardedSkipMission);
        click = true;
        break;
    case RewardsType::RewardedKeys:
        KeysRewarded();
        break;
    case RewardsType::PetUnlock:
        if (inv) inv->UnlockPet(petToUnlock);
        break;
    case RewardsType::SkipAdForSomeTime:
        // This flag is set in memory and nothing is saved here. The rest of the case removes what
        // is already on screen: the banner, its background image and the first child of the menu's
        // button.
        isFreeAdRemovePurchased = true;
        if (AnalyticsAdsManager::instance) AnalyticsAdsManager::instance->hideBannerCheck = true;
        if (AdsManager::instance) AdsManager::instance->HideBannerAd();
        if (bannerImage) bannerImage->SetActive(false);
        if (Ui() && Ui()->mainMenuNoAdBtn && Ui()->mainMenuNoAdBtn->transform().childCount() > 0)
            Ui()->mainMenuNoAdBtn->transform().GetChild(0)->gameObject().SetActive(false);
        break;
    default:
        break;
    }
    if (click) SFXController::Play(SoundClip::click, 0.7f);
}

// ---- power-ups

void GameManagerFixed::StartPowerUp(PowerUps powerUp) {
    AnalyticsAdsManager::Send("Gameplay:Level" + std::to_string(currentLevel) + ":StartPowerUp" +
                              std::string(NameOf(powerUp)));
    SFXController::Play(SoundClip::unlock, 0.75f);
    // Only the choice is remembered here; the power-up is not triggered. Hiding the button below
    // keeps it from being chosen again.
    startingPowerUp = powerUp;
    if (startPowerUpButton) startPowerUpButton->SetActive(false);
}

// From level 1 on, the power-up has to be earned: the kind is stored, an advert is requested and
// GiveReward triggers it later. At level 0 it starts at once without an advert.
void GameManagerFixed::InGamePowerUp(PowerUps powerUp) {
    // Must be stored before the advert is requested, because GiveReward reads it from here.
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

// Starts a power-up in three steps: set its flag and its effect on the player, hide the pickups of
// that kind, then run a 15-second tween whose completion undoes it all. A missing player, pool or
// widget is tolerated; the flag and the timer still work.
void GameManagerFixed::TriggerPowerUp(PowerUps powerUp) {
    MovementController* player = PlayerCharacter();
    // Points at the member to clear when time runs out. It stays null for the speed booster, which
    // has no flag in this class.
    bool* flag = nullptr;
    switch (powerUp) {
    case PowerUps::xray:
        if (ItemsPooler* pool = ItemsPooler::Instance; pool && player) {
            if (engine::GameObject* aura = pool->AvailableItem(kXRayAuraSlot)) {
                const engine::Vector3 at = player->transform().position();
                // The aura takes the player's x and z but a fixed height of 1. Passing true when
                // parenting keeps that world position, so it must be placed first.
                aura->transform().SetPosition({at.x, 1.0f, at.z});
                aura->transform().SetParent(&player->transform(), true);
                aura->SetActive(true);
                xRayParticle = aura;
            }
        }
        isXray = true;
        flag = &isXray;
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
            // The argument is a layer mask, not a layer number: one bit shifted to the victim
            // layer.
            player->PassingWall(1u << layers::Victim);
        }
        break;
    default:
        // An unlisted kind, none included, leaves before anything is recorded, hidden or timed.
        return;
    }
    playerPowerUps.push_back(powerUp);
    // Pickups of the running kind hide until it ends, so the same power-up is not taken twice;
    // x-ray pickups move to a fresh slot at once, the others when it ends.
    std::vector<engine::Ref<Collectables>> sameKind;
    for (auto& c : activePowerUps)
        if (c && c->currentPowerUp == powerUp) {
            // The hidden pickups are remembered, so the end shows exactly these again and leaves
            // ones hidden for other reasons alone.
            sameKind.push_back(c);
            if (powerUp == PowerUps::xray && LoadPowerups::instance)
                LoadPowerups::instance->PoweupsAllocation(&c->gameObject());
            c->gameObject().SetActive(false);
        }
    if (powerUp == PowerUps::xray) {
        ItemsPooler::ShowEffect(kPowerUpBurstSlot, transform().position());
        if (vsf) vsf->ShaderEnable();
    }
    UIController* ui = Ui();
    engine::GameObject* widget = nullptr;
    const auto index = static_cast<size_t>(ToIndex(powerUp));
    // The index is checked against the list, so a kind without a timer widget runs with no visible
    // countdown.
    if (ui && index < ui->powerUpsTimer.size()) widget = ui->powerUpsTimer[index].get();
    engine::Ref<engine::GameObject> shown(widget);
    engine::Ref<engine::Image> fill(widget ? widget->GetComponent<engine::Image>() : nullptr);
    if (widget) widget->SetActive(true);
    engine::Ref<GameManagerFixed> self(this);
    // The number of the match in which this power-up began. The end compares it with the current
    // one to tell whether the match has been reset since.
    const int serial = matchSerial_;
    // The end runs when the widget's fill has run from its current value to 0.
    auto end = [self, shown, fill, flag, sameKind, powerUp, serial] {
        // The widget and the pickups are restored before the checks on the manager, so they come
        // back even if it is gone or the match has changed.
        if (shown) shown->SetActive(false);
        if (fill) fill->SetFillAmount(1.0f);
        for (auto& c : sameKind) {
            if (!c) continue;
            if (powerUp != PowerUps::xray && LoadPowerups::instance)
                LoadPowerups::instance->PoweupsAllocation(&c->gameObject());
            c->gameObject().SetActive(true);
        }
        // This check has to come before the flag is written: the flag pointer leads into the
        // manager itself and dangles once the manager is destroyed.
        if (!self) return;
        // A reset in between has cleared the flag and put the aura away already.
        if (self->matchSerial_ != serial) return;
        if (flag) *flag = false;
        if (powerUp == PowerUps::xray && self->xRayParticle) {
            // The aura is hidden, handed back to its pool slot and then forgotten, so that a later
            // end or reset does not return it twice.
            self->xRayParticle->SetActive(false);
            if (ItemsPooler::Instance) ItemsPooler::Instance->ReturnToPool(kXRayAuraSlot, self->xRayParticle.get());
            self->xRayParticle = nullptr;
        }
    };
    engine::Ref<engine::Image> bar = fill;
    // The tween is both the bar and the clock. Starting full with linear easing, the fill is 0.6
    // after 6 of the 15 seconds. Without a widget it still runs, from 1 to 0 and tied to this
    // object, so the power-up ends on time.
    engine::Tween::Virtual(fill ? fill->fillAmount() : 1.0f, 0.0f, kPowerUpSeconds, [bar](float v) {
        if (bar) bar->SetFillAmount(v);
    // Held by its widget, so the display's reset between levels can stop it.
    }).SetEase(engine::Ease::Linear).SetTarget(widget ? static_cast<const engine::Object*>(widget) : &gameObject())
        .OnComplete(end);
}

// Shows the mud marks for 3 seconds. Boss mode takes precedence over the role; outside it, an npc
// gets one mark and any other role gets both the seeker's and the hider's.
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
    // The manager is passed as a parameter, not captured. Parameters are copied into the
    // coroutine's frame, while captures live in the temporary lambda, which is gone by the time
    // the wait ends.
    StartCoroutine([](GameManagerFixed* self) -> engine::Coroutine {
        co_await engine::WaitForSeconds{kMudSeconds};
        const auto hide = [](const engine::Ref<engine::MeshRenderer>& m) {
            if (m) m->gameObject().SetActive(false);
        };
        if (self->bossMode) {
            hide(self->npcBossSeekerProjector);
        } else {
            // All three are hidden whichever was shown, so the role need not be remembered across
            // the wait.
            hide(self->npcSeekerProjector);
            hide(self->SeekerProjector);
            hide(self->hiderProjector);
        }
    }(this));
}

// True when passing walls and invisibility overlap; a running x-ray rules it out.
bool GameManagerFixed::isMixedShader() const { return isPassThroguh && isInvisible && !isXray; }

// ---- pets

void GameManagerFixed::SetPets() {
    // Old pets go first, so calling this again does not stack a second set. It also switches the
    // computer players' followers back on.
    RemovePets();
    if (allPets.empty()) return;
    int current = keys::CurrentPet.Get();
    // An index outside the list falls back to pet 0 for this call; the saved value is left as it
    // is. Pet 0 must still be owned to appear.
    if (current < 0 || current >= static_cast<int>(allPets.size())) {
        spdlog::info("SetPets: saved pet {} outside the {} pets; pet 0 is used", current, allPets.size());
        current = 0;
    }
    InventoryManager* inv = gameInventoryController ? gameInventoryController.get() : InventoryManager::instance;
    const bool owned = inv && inv->IsPetOwned(current);
    if (playerPet && owned && allPets[static_cast<size_t>(current)]) {
        engine::GameObject* pet = scene().Instantiate(*allPets[static_cast<size_t>(current)], &playerPet->transform());
        pet->transform().SetLocalPosition(engine::Vec3::zero);
        pet->SetActive(true);
        playerOwnPet = pet;
    }
    // Some computer hiders bring a pet of their own: petsProbability percent of them.
    for (size_t k = 0; k < npcPetParents.size() && k < npcPlayers.size(); ++k) {
        SmoothFollowPlayer* follower = npcPetParents[k].get();
        if (!follower) continue;
        // The follower gets its target before the draw, so it is set even when no pet is created
        // for it.
        follower->SetTarget(npcPlayers[k].get());
        // The draw runs from 0 to 99. With petsProbability at 30, the values 0 to 29 bring a pet
        // and 30 to 99 skip it.
        if (engine::Random::Range(0, 100) >= petsProbability) continue;
        const int pick = engine::Random::Range(0, static_cast<int>(allPets.size()));
        if (!allPets[static_cast<size_t>(pick)]) continue;
        engine::GameObject* pet = scene().Instantiate(*allPets[static_cast<size_t>(pick)], &follower->transform());
        pet->transform().SetLocalPosition(engine::Vec3::zero);
        pet->SetActive(true);
        // Kept in this list so that RemovePets can destroy it later.
        randomPets.emplace_back(pet);
        if (auto* mc = npcPlayers[k] ? npcPlayers[k]->GetComponent<MovementController>() : nullptr) {
            mc->currentPetParent = follower;
            mc->currentPetObject = pet->GetComponent<PetsController>();
            mc->currentPetGameObject = pet;
        }
    }
}

void GameManagerFixed::PetGamePlayActivationSaver() {
    // The follower is switched on only when SetPets gave the player a pet, so this belongs after
    // it.
    if (playerPet) playerPet->gameObject().SetActive(static_cast<bool>(playerOwnPet));
}

void GameManagerFixed::SetPetPlayerTarget() {
    if (!playerPet) return;
    // The player's body is entry 1 in seeker mode and entry 0 in every other mode. The follower
    // and the movement controller must refer to the same body.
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
    // Cleared before any test, so an early return leaves no pet of an earlier level for
    // LockedPetCheck to free.
    lockedGamePlayPet = {};
    isPetRewarded = false;
    // Only a running match of a normal level shows the cage: the bonus and boss arenas have no
    // place for it in their descriptions.
    if (!isGameStarted || GameOverCheck || bossMode || currentMode == mode::bonus || !currentLevelObject) return;
    InventoryManager* inv = gameInventoryController ? gameInventoryController.get() : InventoryManager::instance;
    if (!inv) return;
    int index = -1;
    for (int i = 0; i < static_cast<int>(allPets.size()); ++i) {
        // Takes the first unowned pet in list order. Empty entries are passed over, because the
        // prefab is dereferenced below.
        if (allPets[static_cast<size_t>(i)] && !inv->IsPetOwned(i)) {
            index = i;
            break;
        }
    }
    if (index < 0) return;  // every pet is owned
    // The cage stands on the arena's power-up slot farthest from the player, so that freeing the
    // pet takes a walk across the level.
    MovementController* player = PlayerCharacter();
    const engine::Vector3 from = player ? player->transform().position() : engine::Vec3::zero;
    const engine::Transform* spot = nullptr;
    if (const engine::Transform* slots = currentLevelObject->transform().Find("Points/PowerUpSlots")) {
        // Starting below zero lets the first slot win even at distance 0. On a tie the earlier
        // slot stays: with distances 4, 9 and 9 the second is chosen.
        float best = -1.0f;
        for (engine::Transform* slot : slots->children()) {
            const float d = glm::distance(slot->position(), from);
            if (d > best) {
                best = d;
                spot = slot;
            }
        }
    }
    if (!spot) {
        spdlog::info("EnablePlayerPetInGameplay: the level has no place for the pet cage");
        return;
    }
    // Created under the level object, so the locked pet belongs to the level and not to the
    // player.
    engine::GameObject* pet = scene().Instantiate(*allPets[static_cast<size_t>(index)], &currentLevelObject->transform());
    pet->name = "LockedPet";
    pet->transform().SetPosition(spot->position());
    pet->SetActive(true);
    // LockedPetCheck finds the cage by this name when it removes it, so both places must use the
    // same text.
    engine::GameObject* cage = scene().CreateGameObject("Cage", &pet->transform());
    auto* bars = cage->AddComponent<engine::MeshRenderer>();
    bars->shape = engine::MeshRenderer::Shape::Box;
    bars->scale = {1.0f, 1.2f, 1.0f};
    bars->offset = {0.0f, 0.6f, 0.0f};
    bars->color = {0.55f, 0.55f, 0.6f, 0.45f};
    lockedGamePlayPet.index = index;
    lockedGamePlayPet.hasLockedPet = true;
    lockedGamePlayPet.petPlayerGamePlay = pet;
}

// Frees the caged pet once the player comes within petFreeRadius. It is cheap to call repeatedly:
// without a locked pet, after the freeing or outside a running match it returns at once.
void GameManagerFixed::LockedPetCheck() {
    if (!lockedGamePlayPet.hasLockedPet || isPetRewarded || !isGameStarted || GameOverCheck) return;
    engine::GameObject* pet = lockedGamePlayPet.petPlayerGamePlay.get();
    MovementController* player = PlayerCharacter();
    if (!pet || !player) return;
    engine::Vector3 gap = player->transform().position() - pet->transform().position();
    // Height is ignored. A gap of (3, 2, 4) counts as 5, so a pet standing higher or lower than
    // the player can still be reached.
    gap.y = 0.0f;
    if (glm::length(gap) > petFreeRadius) return;
    // Set before the pet is changed, so the freeing happens once and later calls stop at the first
    // test.
    isPetRewarded = true;
    if (engine::Transform* cage = pet->transform().Find("Cage")) scene().Destroy(&cage->gameObject());
    // An existing follow component is reused, since a second one would also move the pet.
    auto* follow = pet->GetComponent<SmoothFollowPlayer>();
    if (!follow) follow = pet->AddComponent<SmoothFollowPlayer>();
    // The player's own pet walks on the right; the freed one takes the left.
    follow->sideOffset = -0.8f;
    follow->target = &player->gameObject();
    SFXController::Play(SoundClip::unlock, 0.5f, engine::HapticPreset::Success);
    spdlog::info("Locked pet {} freed", lockedGamePlayPet.index);
}

// Hides the followers without destroying their pets. RemovePets switches the computer players'
// followers on again; the player's comes back through PetGamePlayActivationSaver.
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
    // The player's follower outlives its pet, so it is turned back to the stored rotation for the
    // next one.
    if (playerPet) playerPet->transform().SetRotation(tempPetRotation);
}

// ---- unlock bars

void GameManagerFixed::LoadSliderValue() {
    startSliderValue = keys::StartSliderValue.Get();
    endSliderValue = keys::EndSliderValue.Get();
    startPetSliderValue = keys::StartPetSliderValue.Get();
    endPetSliderValue = keys::EndPetSliderValue.Get();
    // Each bar is set to its start value, so the later fill animation begins where the bar already
    // stands.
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
        // A full bar offers the next character at once, while the result screen still stands.
        engine::Tween::Virtual(startSliderValue, to, kBarSeconds, [bar](float v) {
            if (bar) bar->SetFillAmount(v);
        }).SetTarget(bar.get()).OnComplete([full = to >= 1.0f] {
            // Whether the bar is full is fixed when the animation starts, but the panel is tested
            // when it ends, because the player may have left the result screen within that second.
            if (UIController* u = UIController::instance; full && u && u->currentPanel == Panel::Complete) u->OfferCharacterNow();
        });
    }
    // Saved at once rather than when the animation ends, so leaving early does not lose the step.
    // A fill from 0.2 to 0.4 saves 0.4 and 0.6 for next time; a full bar saves 0 and 0.2. The
    // members keep their old values until LoadSliderValue runs.
    keys::StartSliderValue.Set(to >= 1.0f ? 0.0f : to);
    keys::EndSliderValue.Set(to >= 1.0f ? 0.2f : to + 0.2f);
    // 0 records that the character bar ran last; the pet bar writes 1.
    keys::BarOrder.Set(0);
}

// Works like the character bar but with its own saved pair, so each advances only when its own
// method is called.
void GameManagerFixed::StartPetUnlockBar() {
    UIController* ui = Ui();
    if (ui && ui->petsBar) ui->petsBar->SetActive(true);
    const float to = std::min(endPetSliderValue, 1.0f);
    if (PetUnlockSlider) {
        engine::Ref<engine::Image> bar = PetUnlockSlider;
        engine::Tween::Virtual(startPetSliderValue, to, kBarSeconds, [bar](float v) {
            if (bar) bar->SetFillAmount(v);
        }).SetTarget(bar.get()).OnComplete([full = to >= 1.0f] {
            if (UIController* u = UIController::instance; full && u && u->currentPanel == Panel::Complete) u->OfferPetNow();
        });
    }
    keys::StartPetSliderValue.Set(to >= 1.0f ? 0.0f : to);
    keys::EndPetSliderValue.Set(to >= 1.0f ? 0.2f : to + 0.2f);
    keys::BarOrder.Set(1);
}

}  // namespace hideseek
