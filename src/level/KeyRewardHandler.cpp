/*
 * Hides the key when it is already taken, and otherwise gives it to the player's character on
 * touch, with an effect at that spot. Other characters and trigger colliders pass through it
 * without result.
 */
#include "level/KeyRewardHandler.h"

#include "characters/MovementController.h"
#include "engine/core/CloneMap.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "frontend/UIController.h"
#include "match/GameManagerFixed.h"
#include "shared/PrefKeys.h"

namespace hideseek {

void KeyRewardHandler::OnCloned(const engine::CloneMap& map) {
    map.RemapInPlace(keyParticle);
    map.RemapInPlace(parent);
}

void KeyRewardHandler::Awake() {
    if (keys::LevelKey.Get() == 1) Root()->SetActive(false);
}

void KeyRewardHandler::OnEnable() {
    GameManagerFixed* gm = GameManagerFixed::instance;
    if (gm && gm->keyTaken) Root()->SetActive(false);
}

void KeyRewardHandler::OnTriggerEnter(engine::Collider& other) {
    if (other.isTrigger()) return;
    auto* who = other.gameObject().GetComponent<MovementController>();
    if (!who || who->myRole != role::mainPlayer) return;
    if (keyParticle) {
        engine::GameObject* effect = scene().Instantiate(*keyParticle, nullptr);
        effect->transform().SetPosition(who->transform().position());
        effect->SetActive(true);
        // The effect was made without a parent, so hiding the key below does not cut it short;
        // this delayed destroy is what removes it.
        scene().Destroy(effect, kParticleSeconds);
    }
    GameManagerFixed* gm = GameManagerFixed::instance;
    // The key display is refreshed only when KeyPicked accepts the key.
    if (gm && gm->KeyPicked())
        if (UIController* ui = UIController::instance) ui->CollectableCoinDuraingGamePlay(gm->keyCount);
    Root()->SetActive(false);
}

}  // namespace hideseek
