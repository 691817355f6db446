#pragma once
// The player's character when the player plays the seeker: the cone and radar catch computer
// hiders; a special throwable stuns it and blinds the radar for 3 s; looks while passing walls or
// under x-ray.
#include "characters/MovementController.h"

namespace hideseek {

class SeekerController : public MovementController {
public:
    CharacterMaterialPtr mixedShader;
    engine::Ref<engine::GameObject> circularRadar;  // shown while passing walls; built when the scene gives none
    static constexpr float kDefaultRadarRadius = 2.0f;  // m, without a radar to measure
    static constexpr float kStunSeconds = 3.0f;
    static constexpr float kThrowablePush = 1.5f * 1500.0f;

    void Initialize() override;
    void ReviveMe() override;
    void SwapMaterials(int index) override;
    void SwapMaterials(int index, float duration) override;
    void ThrowableHit(engine::GameObject* hitObject, bool getCoins) override;
    // Called by the moving obstacle when the knocked-over seeker may get up (isHitted set).
    void RecoverFromHit();
    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;

    void ResetSeekerPlayer();
    bool CheckIsPassThrough();
    void DefaultMaterial();
    void XRayMaterial();
    void MovementStart();

private:
    engine::Coroutine RestoreLookAfter(float duration);
    engine::Coroutine MovementStartAfter(float seconds);
};

}  // namespace hideseek
