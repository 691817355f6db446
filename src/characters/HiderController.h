#pragma once
// The player's character when the player plays a hider: being caught ends the match, a rescue
// frees it with three seconds of invisibility, and its looks follow the power-ups and the
// seeker's x-ray.
#include "characters/MovementController.h"

namespace hideseek {

class HiderController : public MovementController {
public:
    bool isBusted = false;
    engine::Ref<engine::GameObject> invisibleEffect;  // shown around the invisible hider
    // Scene looks; when unset the model's own invisible look (entry 4 of its looks) stands in,
    // and for the mixed look its passing-walls look at the invisible look's transparency.
    CharacterMaterialPtr invisibleMaterial;
    CharacterMaterialPtr mixedShader;  // shown while the match's isMixedShader() holds
    engine::Ref<PlayerInfo> playerModel_PlayerInfo;
    static constexpr float kReviveInvisibleSeconds = 3.0f;
    static constexpr float kGameOverDelay = 0.25f;
    static constexpr float kThrowablePush = 1.5f * 1500.0f;

    void Initialize() override;
    bool CheckPlayerAlive() override { return !isBusted; }
    void ReviveMe() override;
    void SwapMaterials(int index) override;
    void SwapMaterials(int index, float duration) override;
    void Invisible(float duration) override;
    void StopAgent() override;
    void ThrowableHit(engine::GameObject* hitObject, bool getCoins) override;
    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;

    void ResetHiderPlayer();
    void XRayMaterial();
    void ConvertingFromXrays();
    bool CheckIsPassThrough();
    bool CheckIsInvisible();
    bool CheckIsMixed();
    void CheckXRay();
    void DisableMainPlayerName();

private:
    engine::Coroutine ResetInvisibility(float duration);
    engine::Coroutine RestoreLookAfter(float duration);
    void ApplyInvisibleLook();
    void ApplyMixedLook();
    void ApplyToEffect(const CharacterMaterialPtr& material);
    void RestoreAfterTimedLook();
};

}  // namespace hideseek
