/*
 * Leaves puffs behind a moving object on a timer that restarts with each activation. Each puff is
 * placed and tinted before it is shown, and nothing here keeps hold of it afterwards.
 */
#include "level/ThrownTrail.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "level/ItemsPooler.h"
#include "level/ThrowableObject.h"

namespace hideseek {

void ThrownTrail::OnEnable() { sincePuff_ = 0.0f; }

void ThrownTrail::Update() {
    sincePuff_ += engine::Time::deltaTime();
    if (sincePuff_ < interval) return;
    // Restarts from zero instead of carrying the remainder, so a long frame gives one puff, not a
    // burst.
    sincePuff_ = 0.0f;
    Puff();
}

void ThrownTrail::Puff() {
    if (!ItemsPooler::Instance) return;
    engine::GameObject* puff = ItemsPooler::Instance->AvailableItem(kPuffPoolSlot);
    if (!puff) return;  // every puff is out: the trail thins
    puff->transform().SetPosition(transform().position());
    const auto* thrown = gameObject().GetComponentInParent<ThrowableObject>();
    const int kind = thrown ? thrown->selectedThrowable : -1;
    if (auto* shape = puff->GetComponent<engine::MeshRenderer>(); shape && kind >= 0 && kind < static_cast<int>(tints.size())) {
        const engine::Vector4& tint = tints[static_cast<size_t>(kind)];
        // Replaces the colour but keeps the puff's own alpha.
        shape->color = {tint.x, tint.y, tint.z, shape->color.w};
    }
    puff->SetActive(true);
}

}  // namespace hideseek
