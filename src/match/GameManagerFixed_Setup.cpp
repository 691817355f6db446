// Creation, level load, skins and placement of the characters.
#include <algorithm>

#include <spdlog/spdlog.h>

#include "characters/MovementController.h"
#include "characters/ai/NpcController.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "frontend/UIController.h"
#include "level/Collectables.h"
#include "match/ArrowSelection.h"
#include "match/BossSpawnManager.h"
#include "match/CameraFollowerFixed.h"
#include "match/GameManagerFixed.h"
#include "match/SmoothFollowPlayer.h"
#include "progression/KeyChestManager.h"
#include "services/AdsManager.h"
#include "shared/PrefKeys.h"

namespace hideseek {

GameManagerFixed* GameManagerFixed::instance = nullptr;
int GameManagerFixed::npcCount = -1;
bool GameManagerFixed::isFreeAdRemovePurchased = false;

namespace {
// Skins for the computer hiders are drawn from the roster's first 53 characters.
constexpr int kSkinCount = 53;
// The villain model; computer hider 4 always wears it.
constexpr int kVillainSkin = 1;

void PlaceAt(engine::GameObject* object, const engine::GameObject* point, bool withRotation) {
    if (!object || !point) return;
    object->transform().SetPosition(point->transform().position());
    if (withRotation) object->transform().SetRotation(point->transform().rotation());
}
}  // namespace

void GameManagerFixed::Awake() {
    instance = this;
    engine::Time::SetTimeScale(1.0f);
    LoadUsername();
    LoadCoins();
    LoadTickets();
    LoadKeys();
    GameInitilizer();
    if (playerPet) tempPetRotation = playerPet->transform().rotation();
    npcSeekerBackUp = npcSeeker;
}

void GameManagerFixed::GameInitilizer() {
    npcCount = -1;
    if (keys::AllLevelsCompleted.Get() > 0) AllLevelsCompleted = true;
    LoadLevel();
    AwakeFunctions();
    StartCoroutine([](GameManagerFixed* self) -> engine::Coroutine {
        co_await engine::WaitForSeconds{5.0f};
        self->DeActiveRemovable();
    }(this));
}

void GameManagerFixed::OnEnable() {
    DiffuseMaterialManage();
    // The event outlives scenes: a driver that is gone without being disabled is skipped.
    engine::Ref<GameManagerFixed> self(this);
    arrowListener_ = ArrowSelection::OnCallbackArrowCycleEnd.AddListener([self] {
        if (self) self->SeekerSelected();
    });
}

void GameManagerFixed::OnDisable() {
    ArrowSelection::OnCallbackArrowCycleEnd.RemoveListener(arrowListener_);
    arrowListener_ = 0;
}

void GameManagerFixed::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameManagerFixed::Start() {
    timerInitValue = TimeLeft;
    if (!uIController) uIController = UIController::instance;
    if (bannerImage)
        bannerImage->SetActive(AdsManager::instance && AdsManager::instance->bannerDisplayed && keys::NoAds.Get() == 0);
}

void GameManagerFixed::Update() {
    startingPreTimer();
    GameTimer();
    LockedPetCheck();
}

void GameManagerFixed::LoadLevel() {
    InitializeLevel();
    // The new level's mesh at once: characters placed on it before the rebuild below would
    // otherwise meet the previous level's mesh, wait off it and drop their destinations.
    if (surface) surface->BuildNavMesh();
    StartCoroutine([](GameManagerFixed* self) -> engine::Coroutine {
        co_await engine::WaitForSeconds{0.5f};
        if (!self->surface) {
            spdlog::warn("LoadLevel: no navigation surface to rebuild");
            co_return;
        }
        self->surface->RemoveData();
        self->surface->BuildNavMesh();
    }(this));
}

const LevelDescription* GameManagerFixed::DescriptionAt(int index) const {
    if (LevelInfo.empty()) return nullptr;
    if (index < 0 || index >= static_cast<int>(LevelInfo.size())) {
        spdlog::info("Level index {} outside the {} descriptions; description 0 is used", index, LevelInfo.size());
        index = 0;
    }
    return &LevelInfo[static_cast<size_t>(index)];
}

const LevelDescription* GameManagerFixed::PlayedDescription() const {
    return DescriptionAt(AllLevelsCompleted ? randomLevel : currentLevel);
}

void GameManagerFixed::InitializeLevel() {
    collectablesScore = 0;
    if (currentLevelObject) {
        // Destroyed only at the end of the frame: put away now, so that nothing (the navmesh build
        // above all) sees two levels at once.
        currentLevelObject->SetActive(false);
        scene().Destroy(currentLevelObject.get());
    }
    currentLevelObject = nullptr;
    currentLevel = keys::CurrentLevel.Get();
    bonusArenaLoaded_ = false;
    engine::Transform* parent = levelParent ? &levelParent->transform() : nullptr;

    const auto instantiate = [&](engine::GameObject* templ) {
        if (!templ) {
            spdlog::warn("InitializeLevel: level template missing");
            return;
        }
        engine::GameObject* made = scene().Instantiate(*templ, parent);
        made->SetActive(true);
        currentLevelObject = made;
    };

    // A level number that is a multiple of 8 belongs to the bonus alone, even when it is a multiple
    // of 6 too: once its bonus was offered it is a normal level. Letting it fall through to the
    // boss rule would load a boss arena the menu never offers, and since a boss level never
    // advances "CurrentLevel", that index would load the boss again after every match.
    // The level number in 64 bits: a corrupted save may hold the largest int.
    const long long number = static_cast<long long>(currentLevel) + 1;
    const bool bonusIndex = currentLevel > 0 && number % 8 == 0;
    if (bonusIndex && keys::BonusLevelCheck.Get() != currentLevel) {
        if (UIController::instance) UIController::instance->TogglePanel(Panel::BonusLevel);
        currentMode = mode::bonus;
        instantiate(bonusLevel.get());
        TimeLeft = bonusMatchClock;
        bonusArenaLoaded_ = true;
        for (auto& npc : npcPlayers)
            if (npc) npc->SetActive(false);
        for (auto& body : MainPlayers)
            if (body) body->SetActive(false);
        currentPlayerIndex = 0;
        if (!MainPlayers.empty() && MainPlayers[0]) {
            MainPlayers[0]->SetActive(true);
            if (auto* mc = MainPlayers[0]->GetComponent<MovementController>()) mc->BiggerCharacter();
        }
        return;
    }
    if (!bonusIndex && currentLevel > 0 && number % 6 == 0 && keys::BossLevelCheck.Get() != currentLevel) {
        bossMode = true;
        for (auto& body : MainPlayers)
            if (body) body->SetActive(false);
        currentPlayerIndex = 0;
        if (!MainPlayers.empty() && MainPlayers[0]) MainPlayers[0]->SetActive(true);
        instantiate(bossLevel.get());
        TimeLeft = bossMatchClock;
        return;
    }
    int index = currentLevel;
    if (AllLevelsCompleted && !LevelInfo.empty()) {
        randomLevel = engine::Random::Range(0, static_cast<int>(LevelInfo.size()));
        index = randomLevel;
    }
    const LevelDescription* d = DescriptionAt(index);
    if (!d) {
        spdlog::error("InitializeLevel: no level descriptions");
        return;
    }
    instantiate(d->level.get());
    TimeLeft = d->matchClock;
    // The level's hard mode for the computer seeker (the boss carries the boss arena's own).
    for (engine::GameObject* seeker : {npcSeeker.get(), npcSeekerBackUp.get()})
        if (seeker && seeker != npcSeekerBoss.get())
            if (auto* mc = seeker->GetComponent<MovementController>()) mc->hardMode = d->hardMode;
}

void GameManagerFixed::AwakeFunctions() {
    CharacterIndexSaver();
    SetCharacters();
    SetPets();
    GetTotalObjectives();
    RepositionPlayers();
    if (UIController* ui = UIController::instance) ui->Initialization();
    GetActiveThrowables();
    LoadSliderValue();
    if (keyChest) keyChest->KeysResultShow();
}

void GameManagerFixed::CharacterIndexSaver() {
    charactersIndex.clear();
    tempCharacterValue.clear();
    for (int i = 0; i < kSkinCount; ++i) charactersIndex.push_back(i);
    const int current = keys::CurrentCharacter.Get();
    std::erase(charactersIndex, current);
    // The bound is the list's length at each step, so the loop ends after about half the list.
    for (size_t i = 0; i < charactersIndex.size(); ++i) {
        const int v = engine::Random::Range(2, static_cast<int>(charactersIndex.size()));
        auto it = std::find(charactersIndex.begin(), charactersIndex.end(), v);
        if (it != charactersIndex.end()) charactersIndex.erase(it);
        tempCharacterValue.push_back(v);
    }
    auto it = std::find(tempCharacterValue.begin(), tempCharacterValue.end(), current);
    if (it != tempCharacterValue.end()) tempCharacterValue.erase(it);
    if (tempCharacterValue.size() > 4) tempCharacterValue[4] = kVillainSkin;
}

void GameManagerFixed::SetCharacters() {
    const int current = keys::CurrentCharacter.Get();
    for (auto& body : MainPlayers)
        if (body)
            if (auto* mc = body->GetComponent<MovementController>()) mc->RefreshCharacter(current);
    for (engine::GameObject* seeker : {npcSeeker.get(), npcSeekerBoss.get()})
        if (seeker)
            if (auto* npc = seeker->GetComponent<NpcController>()) npc->InitializeSeekerDifficulty();
    // The standing seeker the arrow can point at wears its skin, which the computer seeker copies.
    if (grendla_npc) grendla_npc->RefreshCharacter(grendla_npc->currentSkin);
    for (size_t k = 0; k < npcPlayers.size(); ++k) {
        if (!npcPlayers[k]) continue;
        auto* npc = npcPlayers[k]->GetComponent<NpcController>();
        if (!npc) continue;
        npc->InitializeHiderDifficulty();
        if (k < tempCharacterValue.size()) npc->RefreshCharacter(tempCharacterValue[k]);
    }
}

void GameManagerFixed::GetTotalObjectives() {
    levelObjectives = NpcPlayers;
    totalObjectives = static_cast<int>(levelObjectives.size());
}

void GameManagerFixed::RepositionPlayers() {
    int index = currentLevel;
    if (AllLevelsCompleted) index = randomLevel;
    else if (isAuto_Selection) index = static_cast<int>(LevelInfo.size()) - 1;
    const LevelDescription* d = DescriptionAt(index);
    if (d) {
        for (auto& body : MainPlayers) PlaceAt(body.get(), d->seekerPosition.get(), true);
        // The computer seeker takes grendla's place when the player hides; unplaced, it stood
        // wherever grendla was made (the origin, inside a centre obstacle on some arenas).
        if (grendla_npc) PlaceAt(&grendla_npc->gameObject(), d->grendlaPosition.get(), true);
        for (size_t i = 0; i < levelObjectives.size() && i < d->HiderPositions.size(); ++i)
            if (levelObjectives[i]) PlaceAt(&levelObjectives[i]->gameObject(), d->HiderPositions[i].get(), true);
        if (!AllLevelsCompleted) PlaceAt(arrow_Rotator.get(), d->arrow.get(), false);
    }
    // The bonus arena has its own start point; the normal description's would stand anywhere on it.
    if (bonusArenaLoaded_ && bonusPlayerStart && !MainPlayers.empty())
        PlaceAt(MainPlayers[0].get(), bonusPlayerStart.get(), true);
    if (!bossMode) return;
    npcSeeker = npcSeekerBoss;
    if (bossHiderLevelObjectives.size() < 5) {
        spdlog::error("RepositionPlayers: boss level needs 5 placements, has {}", bossHiderLevelObjectives.size());
        return;
    }
    PlaceAt(npcSeeker.get(), bossHiderLevelObjectives[4].get(), true);
    // The boss takes grendla's place at the match start: grendla stands at the boss's own point.
    if (grendla_npc) PlaceAt(&grendla_npc->gameObject(), bossHiderLevelObjectives[4].get(), true);
    for (size_t i = 0; i < levelObjectives.size() && i < bossHiderLevelObjectives.size(); ++i)
        if (levelObjectives[i]) PlaceAt(&levelObjectives[i]->gameObject(), bossHiderLevelObjectives[i].get(), true);
    if (currentPlayerIndex >= 0 && currentPlayerIndex < static_cast<int>(MainPlayers.size()))
        PlaceAt(MainPlayers[static_cast<size_t>(currentPlayerIndex)].get(), bossSeekerLevelObjective.get(), true);
    if (npcSeeker) {
        npcSeeker->SetActive(true);
        if (auto* boss = npcSeeker->GetComponent<BossSpawnManager>()) boss->BossLevelEnable();
    }
    if (levelObjectives.size() > 4 && levelObjectives[4]) levelObjectives[4]->gameObject().SetActive(false);
}

void GameManagerFixed::GetActiveThrowables() {
    for (Collectables* c : scene().FindObjectsOfType<Collectables>())
        if (c->collectablesType == MyCollectables::throwables && c->gameObject().activeInHierarchy())
            activeThrowables.emplace_back(c);
}

void GameManagerFixed::DeActiveRemovable() {
    if (!activeThrowables.empty() && !activeThrowables.back()) spdlog::info("LastIndexIsNull");
    std::erase_if(activeThrowables, [](const engine::Ref<Collectables>& c) { return !c; });
}

void GameManagerFixed::DiffuseMaterialManage() {
    const int i = keys::CurrentThrowable.Get();
    if (i < 0 || i >= static_cast<int>(rgb.size())) {
        if (!rgb.empty()) spdlog::info("DiffuseMaterialManage: throwable {} has no marker colour", i);
        return;
    }
    const engine::Vector4& colour = rgb[static_cast<size_t>(i)];
    if (diffuseSeeker) {
        diffuseSeeker->color = engine::Vector4(engine::Vector3(colour), diffuseSeeker->color.a);
        for (auto& marker : seekerMarkers)
            if (marker) diffuseSeeker->ApplyTo(*marker);
    }
    const CharacterMaterialPtr floor = i < static_cast<int>(diffuseHider.size()) ? diffuseHider[static_cast<size_t>(i)] : nullptr;
    for (engine::MeshRenderer* marker :
         {npcSeekerProjector.get(), SeekerProjector.get(), hiderProjector.get(), npcBossSeekerProjector.get()}) {
        if (!marker) continue;
        if (floor) floor->ApplyTo(*marker);
        else marker->color = colour;
    }
}

std::vector<engine::Ref<engine::GameObject>> GameManagerFixed::shuffleGOList(
    const std::vector<engine::Ref<engine::GameObject>>& list) {
    if (bossMode) return list;
    auto copy = list;
    for (size_t i = 0; i < copy.size(); ++i) {
        const int j = engine::Random::Range(static_cast<int>(i), static_cast<int>(copy.size()));
        std::swap(copy[i], copy[static_cast<size_t>(j)]);
    }
    return copy;
}

void GameManagerFixed::LoadUsername() {
    if (userName) userName->SetTextWithoutNotify(keys::Username.Get());
}

void GameManagerFixed::SetUsername() {
    if (!userName) return;
    keys::Username.Set(userName->text());
    for (auto& body : MainPlayers)
        if (auto* mover = body ? body->GetComponent<MovementController>() : nullptr) mover->ShowPlayerName();
}

void GameManagerFixed::UnlockerLevels() {
    keys::AllLevelsCompleted.Set(1);
    AllLevelsCompleted = true;
}

void GameManagerFixed::SetDesiredLevel() { keys::CurrentLevel.Set(DesiredLevel); }

void GameManagerFixed::SwitchPlayer(int index) {
    if (index < 0 || index >= static_cast<int>(MainPlayers.size())) {
        spdlog::warn("SwitchPlayer: no body {}", index);
        return;
    }
    for (auto& body : MainPlayers)
        if (body) body->SetActive(false);
    currentPlayerIndex = index;
    mainPlayer = MainPlayers[static_cast<size_t>(index)];
    if (mainPlayer) mainPlayer->SetActive(true);
}

void GameManagerFixed::RateUs() {
    keys::RateUs.Set(1);
    spdlog::info("RateUs: store page {}", gameUrl);
}

MovementController* GameManagerFixed::PlayerCharacter() const {
    const engine::GameObject* body = mainPlayer.get();
    if (!body) return nullptr;
    // The first of the body's characters not being destroyed stays the first while it lasts:
    // components are only ever added behind it.
    MovementController* known = playerCharacter_.get();
    if (body != playerOwner_ || !known || known->IsDestroyPending()) {
        playerOwner_ = body;
        playerCharacter_ = known = body->GetComponent<MovementController>();
    }
    return known;
}

}  // namespace hideseek
