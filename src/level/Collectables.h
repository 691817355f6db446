#pragma once
// A pickup standing in the level, taken by walking through its trigger volume: a coin, a power-up
// or a throwable item (keys and loot tickets have components of their own).
// - Coins: the player's character takes the coin's value; a computer hider takes it for nobody; the
//   computer seeker leaves it. A taken coin shakes, shrinks and is gone for the level.
// - Power-ups: the player holds still on it for 0.7 s (the bar fills, the label counts 3-2-1) and
//   is granted it through the match driver; a computer character is given it on a coin flip, in
//   hider mode only.
// - Throwables: an unarmed, uncaught character takes the item and is armed; any touch brings back
//   the other pickups of its respawn group.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "shared/Enums.h"

namespace engine {
class Text;
class Collider;
class MeshRenderer;
}  // namespace engine

namespace hideseek {

class BasicMovementController;
class MovementController;
class ThrowablesRepeat;

class Collectables : public engine::Component {
public:
    static constexpr float kHoldSeconds = 0.7f;
    static constexpr int kBurstSlot = 2;           // coin collect burst
    static constexpr int kThrowableBurstSlot = 3;  // throwable pickup burst

    MyCollectables collectablesType = MyCollectables::coins;
    PowerUps currentPowerUp = PowerUps::none;
    int collectablesScore = 10;  // coins added by a coin
    engine::Ref<engine::GameObject> loadingObject;  // hold bar; its first child carries the fill image
    engine::Ref<engine::Text> TimerTxt;
    engine::Ref<engine::GameObject> detectedPlayer;
    engine::Ref<ThrowablesRepeat> throwableRepeat;
    engine::Tween loadingTween;
    int currentAllocatedPoint = -1;
    std::vector<engine::Ref<engine::GameObject>> throwables;  // display models by "CurrentThrowable"
    engine::Ref<MovementController> otherMovementController;
    float _shakeScaleDuration = 1.0f;   // s
    float _hideScaleDuration = 0.25f;   // s
    float animationSpeed = 90.0f;       // degrees per second about each axis
    engine::Ref<engine::GameObject> animatableMesh;
    // The hold bar's drawn strip, stretched with the fill (the window draws no world-space images).
    engine::Ref<engine::MeshRenderer> loadingStrip;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // A coin's spin is only seen: the turn of the frames since the last drawing is put on its mesh
    // before the next one, so a run that draws nothing turns no coin.
    void OnWillRender() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCloned(const engine::CloneMap& map) override;

    // role npc collects a coin for nobody; role mainPlayer pays the player.
    void Collect(role who);
    void SelectedPowerUp();
    void SelectedNpcPowerUp();

private:
    void StartHold();
    void StopHold(bool resetLabel);
    void SetFill(float amount);
    bool DetectedHasControl();
    bool taken_ = false;  // a coin on its way out
    float spinToShow_ = 0.0f;  // degrees about each axis the mesh has yet to turn
    // detectedPlayer's locomotion, looked up again when the player object changes.
    const engine::GameObject* locoOwner_ = nullptr;
    engine::Ref<BasicMovementController> loco_;
    engine::Tween countTween_;
};

}  // namespace hideseek
