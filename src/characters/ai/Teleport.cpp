/*
 * Moves a living character from the portal it touches to the linked one and runs a shared cooldown
 * for the pair. OnTriggerEnter locks both portals, relocates the character with its pet, restarts
 * a computer character's behaviour and starts CoolDown. That coroutine runs on the entered portal
 * alone and later unlocks both, so whatever is set on the pair at entry has to be undone there.
 */
#include "characters/ai/Teleport.h"

#include <spdlog/spdlog.h>

#include "characters/MovementController.h"
#include "characters/ai/NpcController.h"
#include "engine/animation/Animator.h"
#include "engine/core/CloneMap.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace hideseek {

void Teleport::Update() {
    // Written as a negated comparison so that zero, negative and NaN durations all stop here,
    // before the division. The idle 1.5 s per turn gives 240 degrees per second, the travel 0.5 s
    // gives 720.
    if (!portalAnimation || animationPaused || !(animationDuration > 0.0f)) return;
    portalAnimation->transform().Rotate({0.0f, 360.0f / animationDuration * engine::Time::deltaTime(), 0.0f});
}

void Teleport::OnCloned(const engine::CloneMap& map) {
    map.RemapInPlace(teleportPosition);
    map.RemapInPlace(portalAnimation);
    map.RemapInPlace(portalParticle);
    for (auto& mesh : portalMeshs) map.RemapInPlace(mesh);
    portedObject.clear();
    coolingDown = false;
}

void Teleport::SetMaterials(const std::vector<engine::Vector4>& colors) {
    // Stops at the shorter list, so a mesh without a matching colour keeps the one it has.
    for (size_t i = 0; i < portalMeshs.size() && i < colors.size(); ++i)
        if (portalMeshs[i]) portalMeshs[i]->color = colors[i];
}

void Teleport::SetColliderEnabled(bool enabled) {
    for (engine::Collider* c : gameObject().GetComponents<engine::Collider>()) c->SetEnabled(enabled);
}

void Teleport::OnTriggerEnter(engine::Collider& other) {
    Teleport* linked = teleportPosition ? teleportPosition->GetComponent<Teleport>() : nullptr;
    if (!linked || coolingDown) return;
    MovementController* traveller = other.GetComponentInParent<MovementController>();
    if (!traveller || !traveller->CheckPlayerAlive()) return;

    // Both portals are locked before the character moves: arriving inside the exit's trigger would
    // otherwise send it straight back.
    coolingDown = true;
    linked->coolingDown = true;
    linked->SetColliderEnabled(false);
    SetColliderEnabled(false);

    portedObject.clear();
    if (traveller->playerModel)
        for (engine::Transform* child : traveller->playerModel->transform().children())
            portedObject.emplace_back(&child->gameObject());

    animationDuration = kTravelSpin;
    linked->animationDuration = kTravelSpin;

    auto* npc = dynamic_cast<NpcController*>(traveller);
    const bool computer = npc && npc->navMesh;
    if (computer) {
        npc->startedMoving = false;
        if (npc->myAnimator) npc->myAnimator->SetBool("AIRun", false);
        npc->navMesh->isStopped = true;
        // The agent is off while the position is set directly, and comes back on only once the
        // character stands at the exit.
        npc->navMesh->SetEnabled(false);
    }

    const engine::Vector3 exit = linked->transform().position();
    // Taken before the move, since afterwards it would be zero. The pet keeps its offset: a
    // character going from x = 2 to 10 shifts a pet at x = 1 to 9.
    const engine::Vector3 shift = exit - traveller->transform().position();
    traveller->transform().SetPosition(exit);
    if (traveller->currentPetGameObject)
        traveller->currentPetGameObject->transform().SetPosition(traveller->currentPetGameObject->transform().position() +
                                                                 shift);

    if (computer) {
        npc->startedMoving = true;
        npc->navMesh->SetEnabled(true);
        npc->navMesh->isStopped = false;
        if (npc->myAnimator) npc->myAnimator->SetBool("AIRun", true);
        if (npc->myBehavior == behavior::hider) npc->StartCoroutine(npc->StartHiding(0.5f));
        else npc->StartCoroutine(npc->StartSeeking(0.1f));
    }

    if (linked->portalParticle) linked->portalParticle->SetActive(true);
    SetMaterials(portalChangeMaterials);
    linked->SetMaterials(linked->portalChangeMaterials);
    StartCoroutine(CoolDown(linked));
}

engine::Coroutine Teleport::CoolDown(Teleport* linkedPortal) {
    // Held as a Ref across the waits and tested again after each, because the linked portal may be
    // gone by then.
    engine::Ref<Teleport> linked = linkedPortal;
    co_await engine::WaitForSeconds{0.25f};
    animationPaused = true;
    if (linked) linked->animationPaused = true;
    for (engine::Ref<engine::GameObject>& child : portedObject)
        if (child) child->SetActive(true);
    portedObject.clear();

    // The entered portal's timer governs both ends; with the default 3 s they reopen 3.25 s after
    // entry.
    co_await engine::WaitForSeconds{portalCoolDownTimer};
    animationDuration = kIdleSpin;
    animationPaused = false;
    SetMaterials(portalOriginalMaterials);
    SetColliderEnabled(true);
    coolingDown = false;
    if (linked) {
        linked->animationDuration = kIdleSpin;
        linked->animationPaused = false;
        linked->SetMaterials(linked->portalOriginalMaterials);
        linked->SetColliderEnabled(true);
        linked->coolingDown = false;
    }
}

}  // namespace hideseek
