#pragma once
// The rescue component of a caught hider's cage: a free hider walking into the cage's trigger frees
// the caged team-mate at once; when the player plays a hider every rescue also pays 50 coins and a
// step of the freeing mission. A cage may instead open by itself after 3.2 s (TimerOn, a scene
// setting), at most once.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
class CloneMap;
}  // namespace engine

namespace hideseek {

class MovementController;

class EscapeHider : public engine::Component {
public:
    static constexpr int kReleaseEffectSlot = 6;
    static constexpr int kCoinRewardSlot = 8;
    static constexpr int kRescueCoins = 50;
    static constexpr float kSelfReleaseSeconds = 3.2f;

    engine::Ref<MovementController> npcAgent;  // the caged character, found when the cage first shows
    float TimeLeft = 0.0f;
    bool TimerOn = false;
    engine::Ref<engine::Text> TimerTxt;
    engine::Ref<engine::GameObject> loadingBar;  // its first child carries the fill image
    int time = 0;
    engine::Ref<engine::GameObject> tempBusted;
    engine::Tween loadingTween;

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCloned(const engine::CloneMap& map) override;

    void FreeCaughtPlayer();

private:
    void ReviveTime();
    // The caged character out, the release burst, and the player's reward when the player hides (a
    // rescue by touch also counts for the freeing mission; the timed self-release does not).
    void Release(bool countsForMission);
    void SetBar(bool shown, float fill);
    // The rescue reward, when the player plays a hider: coins, their label and a burst above the player.
    static void PayPlayer();
    bool found_ = false;
};

}  // namespace hideseek
