#pragma once
// One portal of a linked pair: a living character entering its trigger volume comes out at the
// linked portal, and both portals then cool down (0.25 s + portalCoolDownTimer) before the next
// use. The portal's look is its meshes' colours and a spinning animation object.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Ref.h"

namespace engine {
class CloneMap;
class MeshRenderer;
class Collider;
}  // namespace engine

namespace hideseek {

class Teleport : public engine::Component {
public:
    static constexpr float kTravelSpin = 0.5f;  // s per turn of the animation while in use
    static constexpr float kIdleSpin = 1.5f;    // s per turn while ready

    engine::Ref<engine::GameObject> teleportPosition;  // the linked portal (carries its own Teleport)
    engine::Ref<engine::GameObject> portalAnimation;
    std::vector<engine::Ref<engine::MeshRenderer>> portalMeshs;
    std::vector<engine::Vector4> portalOriginalMaterials;  // index-aligned with portalMeshs
    std::vector<engine::Vector4> portalChangeMaterials;
    float portalCoolDownTimer = 3.0f;  // s
    engine::Ref<engine::GameObject> portalParticle;  // shown when a character arrives here
    std::vector<engine::Ref<engine::GameObject>> portedObject;
    bool coolingDown = false;

    // The animation's state: seconds per turn, and whether it is held.
    float animationDuration = kIdleSpin;
    bool animationPaused = false;

    engine::GameObject* GetPortalAnimation() const { return portalAnimation.get(); }

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // A level copy's portals link to each other, not to the template's.
    void OnCloned(const engine::CloneMap& map) override;

private:
    void SetMaterials(const std::vector<engine::Vector4>& colors);
    void SetColliderEnabled(bool enabled);
    engine::Coroutine CoolDown(Teleport* linked);
};

}  // namespace hideseek
