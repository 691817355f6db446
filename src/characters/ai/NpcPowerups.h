#pragma once
// The power-ups a computer character picks up: speed boost, passing through walls,
// invisibility (hiders) and x-ray sight (the seeker), 15 s each. A caught or inactive character
// ignores them.
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace hideseek {

class MovementController;
class NpcController;

class NpcPowerups : public engine::Component {
public:
    static constexpr float kDuration = 15.0f;  // s each power-up lasts
    static constexpr float kBoostFactor = 1.5f;
    static constexpr int kBoosterSlot = 9;     // effect pool: the boost's trail
    static constexpr int kXrayEffectSlot = 4;  // effect pool: the burst where the seeker takes x-ray

    engine::Ref<MovementController> affectedController;
    engine::Ref<engine::GameObject> boosterParticle;

    void Awake() override;

    void SpeedBooster();
    void SpeedReset();
    void PassingWall();
    void Invisible();
    void Xray();

private:
    bool Ready() const;
    NpcController* Npc() const;
    engine::Coroutine SpeedBoostEnd();
    // Hides the boost's effect and gives it back to its pool slot.
    void PutBoosterAway();
};

}  // namespace hideseek
