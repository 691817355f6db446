#include "level/Collectables.h"

#include <spdlog/spdlog.h>

#include "characters/MovementController.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "frontend/SFXController.h"
#include "match/GameManagerFixed.h"
#include "progression/DailyMission.h"
#include "services/AnalyticsAdsManager.h"
#include "shared/PrefKeys.h"
#include "shared/SaturatingAdd.h"

namespace hideseek {

void Collectables::Awake() {
    if (kind == Kind::Key && keys::LevelKey.Get() == 1) gameObject().SetActive(false);
}

void Collectables::OnEnable() {
    GameManagerFixed* gm = GameManagerFixed::instance;
    if (kind == Kind::Key && gm && gm->keyTaken) gameObject().SetActive(false);
}

void Collectables::OnTriggerEnter(engine::Collider& other) {
    if (collected) return;
    MovementController* who = other.gameObject().GetComponentInParent<MovementController>();
    if (!who || !who->CheckPlayerAlive()) return;
    GameManagerFixed* gm = GameManagerFixed::instance;
    if (kind == Kind::Coin) {
        if (who->myRole == role::mainPlayer) Collect(role::mainPlayer);
        else if (who->myBehavior == behavior::hider) Collect(role::npc);
        return;
    }
    if (kind == Kind::Key) {
        if (who->myRole != role::mainPlayer || !gm) return;
        gm->KeyPicked();
        collected = true;
        gameObject().SetActive(false);
    }
    // Power-up and throwable pickups come with the level-objects issue.
}

void Collectables::Collect(role who) {
    collected = true;
    gameObject().SetActive(false);
    if (who != role::mainPlayer) return;
    GameManagerFixed* gm = GameManagerFixed::instance;
    if (!gm) return;
    SFXController::Play(SoundClip::unlock, 0.5f, engine::HapticPreset::LightImpact);
    gm->collectablesScore = SaturatingAdd(gm->collectablesScore, collectablesScore);
    DailyMission::Report(MissionTypes::Coins, collectablesScore);
    if (gm->collectablesScoreText) gm->collectablesScoreText->text = std::to_string(gm->collectablesScore);
}

}  // namespace hideseek
