#pragma once
// The x-ray sight of a seeker: a sweep that grows from the seeker to `timeForVisualShaderStarts`
// metres at `visualExpandTime` m/s and shrinks back. Every character the growing sphere touches
// wears its x-ray look; one the shrinking sphere leaves goes back to its usual look at once. A
// ring at the seeker's feet shows blue while the sight runs, red otherwise.
#include <vector>

#include "characters/CharacterMaterial.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Event.h"

namespace engine {
class Collider;
class MeshRenderer;
}  // namespace engine

namespace hideseek {

class GameManagerFixed;

class VisualEffects : public engine::Component {
public:
    static VisualEffects* instance;

    bool isPlayer = false;  // on the player's seeker rather than the computer seeker
    // The scan effect: a disc around the seeker whose radius is the sweep's.
    engine::Ref<engine::MeshRenderer> cameraEffect;
    engine::Ref<engine::GameObject> drmEffect;  // the radial mask, scaled with the sweep
    std::vector<engine::Ref<engine::GameObject>> pool;  // radial masks in use
    engine::Ref<engine::GameObject> seeker;
    float timeForVisualShaderStarts = 10.0f;  // m: largest radius
    float visualExpandTime = 2.0f;            // m per second
    uint32_t layer = 0;                       // layers searched for characters
    engine::Ref<engine::MeshRenderer> circular, radial;
    CharacterMaterialPtr circularBlue, circularRed, radialBlue, radialRed;

    float tempVisual = 0.0f;
    bool isShaderEffect = false;
    bool shaderRevive = false;
    bool isXRayStarts = false;
    bool isXrayEffectNPCSeekerStarted = false;
    std::vector<engine::Collider*> collider;     // the last search
    std::vector<engine::Collider*> colliderOut;  // scratch
    std::vector<engine::Ref<engine::Collider>> collided;
    GameManagerFixed* gmf = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnCloned(const engine::CloneMap& map) override;

    void SetCameraEffect();
    void ShaderEnable();
    void DisableXRayEffects();

private:
    void Grow();
    void Shrink();
    void Search(std::vector<engine::Collider*>& out) const;
    void SetRing(bool blue);
    void ShowXRayObjects(bool shown);
    void ApplyRadius();
    engine::ListenerId resetListener_ = 0;
};

}  // namespace hideseek
