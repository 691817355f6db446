/*
 * Credits mission pay through GameManagerFixed and runs the coin animations as coroutines.
 * GetReward books the amount before it starts PlayCoinParticle, so the payment does not depend on
 * the animation. PlayParticles passes coinTarget on to Fly, and both animation loops create
 * sprites with Copy and leave their removal to DestroyWhenShrunk.
 */
#include "progression/RewardHandler.h"

#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "match/GameManagerFixed.h"

namespace hideseek {

RewardHandler* RewardHandler::instance = nullptr;

namespace {
constexpr int kRewardCoins = 10;
constexpr float kRewardCoinGap = 0.03f;   // real seconds
constexpr float kRewardCoinShrink = 1.0f;
constexpr float kLootGap = 0.075f;        // real seconds
constexpr float kLootFlight = 0.5f;
constexpr float kLootShrink = 2.5f;

// Activates the copy because the template itself is kept hidden. A null parent is passed on as no
// transform.
engine::GameObject* Copy(engine::GameObject& templ, engine::GameObject* parent) {
    engine::Scene& scene = templ.scene();
    engine::GameObject* copy = scene.Instantiate(templ, parent ? &parent->transform() : nullptr);
    copy->SetActive(true);
    return copy;
}

// The callback holds a Ref, not a raw pointer, so a copy that was destroyed before the tween ends
// is not destroyed again.
void DestroyWhenShrunk(engine::GameObject* copy, float seconds, bool unscaled) {
    engine::Ref<engine::GameObject> made(copy);
    engine::Tween::Scale(copy->transform(), 0.0f, seconds).SetUpdate(unscaled).SetTarget(copy).OnComplete([made] {
        if (made) made->scene().Destroy(made.get());
    });
}
}  // namespace

// The first handler to wake keeps the slot, and only that one clears it on destruction.
void RewardHandler::Awake() {
    if (!instance) instance = this;
}

void RewardHandler::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Without a game manager nothing is paid and no flag changes. tempCoins holds the last coin
// payment, not a sum.
void RewardHandler::GetReward(const MissionReward& reward) {
    GameManagerFixed* gm = GameManagerFixed::instance;
    if (!gm) return;
    if (reward.unit == 1) {
        gm->CheckTickets(reward.reward, "DailyMissionTicketReward");
    } else if (reward.unit == 0) {
        gm->CheckCoins(reward.reward, "DailyMissonCoinsReward");
        tempCoins = reward.reward;
        coinsRewarded = true;
        playParticle = true;
        StartCoroutine(PlayCoinParticle());
    }
}

engine::Coroutine RewardHandler::PlayCoinParticle() {
    playParticle = false;
    for (int i = 0; i < kRewardCoins; ++i) {
        // Checked on every turn, since the template may be destroyed during a wait.
        if (!coinParticle) co_return;
        engine::GameObject* coin = Copy(*coinParticle, &gameObject());
        DestroyWhenShrunk(coin, kRewardCoinShrink, true);
        co_await engine::WaitForSecondsRealtime{kRewardCoinGap};
    }
}

engine::Coroutine RewardHandler::PlayParticles(engine::Ref<engine::GameObject> loot,
                                               engine::Ref<engine::GameObject> lootParent, int amount) {
    co_await Fly(loot, lootParent, amount, coinTarget);
}

engine::Coroutine RewardHandler::Fly(engine::Ref<engine::GameObject> loot, engine::Ref<engine::GameObject> lootParent,
                                     int amount, engine::Ref<engine::GameObject> target) {
    // An amount of 3 makes copies at about 0, 0.075 and 0.15 s; zero or less makes none. Without a
    // target the copies shrink where they are.
    for (int i = 0; i < amount; ++i) {
        if (!loot) co_return;
        engine::GameObject* copy = Copy(*loot, lootParent.get());
        if (target) engine::Tween::Move(copy->transform(), target->transform().position(), kLootFlight)
                        .SetEase(engine::Ease::Linear)
                        .SetUpdate(true)
                        .SetTarget(copy);
        DestroyWhenShrunk(copy, kLootShrink, false);
        co_await engine::WaitForSecondsRealtime{kLootGap};
    }
}

}  // namespace hideseek
